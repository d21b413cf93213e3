#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Button;
class Image;
class Sprite;
class Text;
class Tween;
}  // namespace engine

namespace game {

/// One mission on the selection screen, on the tile template: shows the mission's title,
/// description, icon, time badge and lock badge, and marks the selected tile. Keeps no state
/// of its own; every field is set on the template. Empty references are skipped.
class MissionUITile : public engine::Component {
 public:
  engine::Ref<engine::Text> Title;
  engine::Ref<engine::Text> Description;
  engine::Ref<engine::Image> Thumbnail;
  /// The time badge; shown only for a tile with a time text.
  engine::Ref<engine::GameObject> TimerUI;
  engine::Ref<engine::Text> TimeText;
  /// The selection frame, coloured SelectedColor or NormalColor.
  engine::Ref<engine::Image> Selection;
  engine::Color SelectedColor{1, 0.8f, 0.2f, 1};
  engine::Color NormalColor{1, 1, 1, 0};
  /// The lock badge.
  engine::Ref<engine::Image> LockUnlock;
  /// Element 0 locked, element 1 unlocked; the loader refuses fewer than two.
  std::vector<std::shared_ptr<engine::Sprite>> LockUnlockSprites;
  /// Element 0 locked, element 1 unlocked; the loader refuses fewer than two.
  std::vector<engine::Color> LockUnlockColors;
  /// The tile's own button; the selection screen binds its click.
  engine::Ref<engine::Button> button;
  /// Replayed when the title is set; optional.
  engine::Ref<engine::Tween> titleAmim;
  /// Replayed when the description is set; optional.
  engine::Ref<engine::Tween> descriptionAnim;

  /// Fills the tile; an empty `formatedTime` hides the time badge (its text is kept).
  void SetDetails(const std::string& title, const std::string& description,
                  std::shared_ptr<engine::Sprite> thumbnail, const std::string& formatedTime, bool isLocked);
  void Lock();
  void Unlock();
  void Select();
  void Deselect();

 private:
  void ShowLock(size_t look);
};

}  // namespace game
