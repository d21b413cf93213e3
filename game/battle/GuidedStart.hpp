#pragma once
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "engine/render/Rect.hpp"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

/// A new player's first wave, taught by doing: the hint asks to hold to fire until the player
/// has held the fire for a moment, then, once an enemy comes off the character's line, asks to
/// slide to aim until the player has steered. Only in the first mission, only on a save that
/// has never finished or skipped it and never won a mission; the skip control or the time limit
/// ends it too, and a decided run takes it away. Once over it is stored under its own key, so
/// it never shows again. The hint only shows and never takes a press: the battle plays exactly
/// as without it. It keeps to free space, clear of every rect in `Hud`, as near the bottom
/// middle of the screen as they allow (hidden on a screen with no room for it).
class GuidedStart : public engine::Component {
 public:
  /// The saved-game key set once the guided start is over.
  static constexpr const char* SEEN_KEY = "guidedStartSeen";
  /// Waiting: the run has not yet said its mission; Fire and Aim: what is being taught; Over:
  /// done, skipped or not for this player.
  enum class Step { Waiting, Fire, Aim, Over };

  engine::Ref<engine::GameObject> Hint;  // the panel shown; a point-anchored child of a full-screen parent
  engine::Ref<engine::Text> Label;
  engine::Ref<engine::Button> SkipButton;
  std::vector<engine::Ref<engine::GameObject>> Hud;  // what the hint must leave uncovered
  std::string FireText = "Hold to fire";
  std::string AimText = "Slide to aim";
  float HoldSeconds = 0.6f;   // of held fire that teach firing
  float SteerSeconds = 0.3f;  // of steering that teach aiming
  float OffLine = 1;          // world x between an enemy and the character that counts as from the side
  float MaxSeconds = 30;      // of play after which it ends by itself
  float Gap = 24;             // reference units kept between the hint, the HUD and the screen's edges

  Step Current() const { return step; }
  /// Ends the guided start for good, as its skip control does.
  void Skip();

  /// The free spot for a `size` rect in `area` nearest its bottom middle, `gap` clear of every
  /// rect in `taken` and of the area's edges; none when there is no room.
  static std::optional<engine::Rect> FreeSpot(engine::Rect area, engine::Vec2 size,
                                              std::span<const engine::Rect> taken, float gap);

 protected:
  void Start() override;
  void Update() override;

 private:
  void Decide();
  bool EnemyOffLine() const;
  void Show(const std::string& text);
  void Place();
  void Finish();

  Step step = Step::Waiting;
  float heldFor = 0;   // seconds the current step's action has been done
  float shownFor = 0;  // seconds of play since the guided start began
  bool aimAsked = false;
  std::vector<engine::Rect> taken;
  engine::Subscription skipClick;
};

}  // namespace game
