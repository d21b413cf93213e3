#pragma once
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Button;
class ScrollRect;
class Text;
struct TextAsset;
}  // namespace engine

namespace game {

/// The in-game reader for the documents that ship with the game (the terms of use, the privacy
/// policy), so that they can be read offline on every platform: a panel over the menu with the
/// document's first line as its title, the rest in a scroll view (drag or wheel), and a close
/// button. Escape, the phone's back key, closes it first: that press reaches nothing else.
class DocumentPanel : public engine::Component {
 public:
  engine::Ref<engine::Text> Title;
  /// The text on the scroll view's content.
  engine::Ref<engine::Text> Body;
  engine::Ref<engine::ScrollRect> Scroll;
  engine::Ref<engine::Button> CloseButton;

  /// Shows the panel with `document`, scrolled to its top.
  void Show(const engine::TextAsset& document);
  void Close();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool bound = false;
  engine::Subscription backKey;  // held while the panel is open
};

}  // namespace game
