/*
 * Takes the label's text, blanks the label and lets a routine put the text back piece by piece.
 */
#include "game/shell/TypewriterText.hpp"

#include "engine/audio/Audio.hpp"
#include "engine/render/Camera.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "engine/ui/Text.hpp"

namespace game {

ENGINE_COMPONENT(TypewriterText) {
  Field("delay", &TypewriterText::delay);
  Field("audioClip", &TypewriterText::audioClip);
  Field("OnComplete", &TypewriterText::OnComplete);
}

namespace {
// Bytes of the UTF-8 character that starts with `lead`, so that a character is never split.
size_t CharLength(unsigned char lead) {
  // Tested from the highest range down: a lead of 0xE2 fails the first test and gives 3. ASCII
  // gives 1.
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}
}  // namespace

void TypewriterText::Start() {
  uiText = GetComponent<engine::Text>();
  if (!uiText) return;
  strs = uiText->text;
  uiText->SetText("");
  StartRoutine(typeWriting());
}

engine::Routine TypewriterText::typeWriting() {
  bool sound = true;
  for (size_t i = 0; i < strs.size();) {
    // The cap keeps a character cut off at the end of the text from counting past it; n is at
    // least 1, so the loop always advances.
    const size_t n = std::min(CharLength(static_cast<unsigned char>(strs[i])), strs.size() - i);
    finalStr.append(strs, i, n);
    i += n;
    if (sound) {
      sound = false;
      const engine::Camera* camera = engine::Camera::Main();
      if (audioClip && camera)
        engine::Audio::PlayClipAtPoint(audioClip, camera->GetTransform().Position(), 1);
    } else {
      sound = true;
    }
    // If the label goes away during a wait, typing carries on unseen and OnComplete still fires.
    if (engine::Text* text = uiText.Get()) text->SetText(finalStr);
    co_await engine::WaitSeconds(delay);
  }
  // Reached one delay after the last character, or without any wait when the text is empty.
  OnComplete.Invoke();
}

}  // namespace game
