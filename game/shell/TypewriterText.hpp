#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/scene/EventList.hpp"

namespace engine {
struct AudioClip;
class Text;
}  // namespace engine

namespace game {

/// Types its label's text out one character at a time from its first frame, with a click on
/// every second character (the 1st, 3rd, 5th ...), then fires OnComplete. Runs once.
class TypewriterText : public engine::Component {
 public:
  float delay = 0.01f;  // seconds after each character
  /// Played at the main camera at full volume, whatever the music settings; may be null.
  std::shared_ptr<engine::AudioClip> audioClip;
  engine::EventList OnComplete;

 protected:
  void Start() override;

 private:
  engine::Routine typeWriting();
  engine::Ref<engine::Text> uiText;
  std::string strs;
  std::string finalStr;
};

}  // namespace game
