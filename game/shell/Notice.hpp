#pragma once
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Text;
}

namespace game {

/// A short message over the menu that hides itself after a few seconds (a toast): Show puts the
/// text into `Label` and shows the notice's object; a new message replaces the one showing and
/// starts the time again. Lets clicks through to what lies below.
class Notice : public engine::Component {
 public:
  engine::Ref<engine::Text> Label;
  /// Seconds of real time the message stays (the menu may run at time scale 0).
  float seconds = 3;

  void Show(const std::string& message);

 protected:
  void Update() override;

 private:
  float shownFor = 0;
};

}  // namespace game
