/*
 * Maps the anchored position onto the Transform and computes an object's frame by collecting its
 * ancestors, then laying them out from the outside in. Frames are not cached here, so each query
 * walks the parent chain again.
 */
#include "engine/ui/RectTransform.hpp"

#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "engine/ui/Canvas.hpp"

namespace engine {

ENGINE_COMPONENT(RectTransform) {
  Field("anchorMin", &RectTransform::anchorMin);
  Field("anchorMax", &RectTransform::anchorMax);
  Field("pivot", &RectTransform::pivot);
  Field("sizeDelta", &RectTransform::sizeDelta);
}

Vec2 RectTransform::AnchoredPosition() const {
  const Vec3 p = GetTransform().LocalPosition();
  return {p.x, p.y};
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
  Transform& t = GetTransform();
  t.SetLocalPosition({position.x, position.y, t.LocalPosition().z});
}

Rect RectTransform::ScreenRect() const { return FrameOf(Owner()).ScreenRect(); }

UiFrame RectTransform::FrameOf(const GameObject& object) {
  std::vector<const GameObject*> chain;  // object first, outermost ancestor last
  size_t canvasAt = SIZE_MAX;
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
    chain.push_back(&t->Owner());
    // No break here: a later match overwrites an earlier one, so the outermost canvas wins.
    if (t->Owner().GetComponent<Canvas>()) canvasAt = chain.size() - 1;
  }
  UiFrame frame;
  size_t below;
  if (canvasAt != SIZE_MAX) {
    frame = chain[canvasAt]->GetComponent<Canvas>()->RootFrame();
    below = canvasAt;
  } else {
    frame.size = Engine::Current().GetPlatform().ScreenSize();
    below = chain.size();
  }
  // Each frame needs its parent's first. Starting below canvasAt leaves out the canvas, whose
  // frame RootFrame already gave; without a canvas the outermost ancestor is included.
  for (size_t i = below; i-- > 0;) frame = frame.Child(*chain[i]);
  return frame;
}

}  // namespace engine
