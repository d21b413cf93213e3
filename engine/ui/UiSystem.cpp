/*
 * Turns the canvas hierarchy into draw commands and routes pointer input to the objects under it.
 * Walk is the shared traversal: drawing and Raycast visit objects back to front with the same
 * frames and clips, so hit order follows draw order. Ui is the frame step: it compacts the
 * registries, claims new presses, feeds touch and mouse into Down, Move and Up, then handles
 * scrolling, hover and control updates. press_ carries a single gesture from Down to Up across
 * frames. Handlers can change objects mid-step, so unregistering nulls a slot instead of
 * shortening a list, and press targets are held as Ref.
 */
#include "engine/ui/UiSystem.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/render/RenderFrame.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/DragHandler.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/PointerDownHandler.hpp"
#include "engine/ui/RectMask.hpp"
#include "engine/ui/ScrollHandler.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"

namespace engine {
namespace {

// The UI is drawn over the scene in every frame the render step fills.
[[maybe_unused]] const bool uiInFrames = [] {
  // Registered during static initialisation. FindSystem may give null, and then the frame simply
  // gets no UI.
  RenderSystem::AddSource([](Engine& engine, RenderFrame& frame) {
    if (UiSystem* ui = engine.FindSystem<UiSystem>()) ui->AddToFrame(frame);
  });
  return true;
}();

// Fills one quad with what all parts share, then emits a copy per part with only rect and UVs
// changed. shape keeps the whole image rect even when rect covers just a slice or a partial fill.
void AddImage(const UiDrawable& d, RenderFrame& frame) {
  const Image& image = *d.image;
  RenderFrame::UiQuad q;
  q.picture = image.sprite.get();
  q.color = d.color;
  // A negative radius counts as square corners; a radius of 8 at a pixelScale of 1.5 becomes 12
  // pixels.
  q.radius = std::max(image.cornerRadius, 0.0f) * d.pixelScale;
  q.shape = d.rect;
  q.clip = d.clip;
  const auto add = [&](const Image::LinearPart& part) {
    q.rect = part.rect;
    q.uv0 = {part.uv.x, part.uv.y};
    q.uv1 = {part.uv.XMax(), part.uv.YMax()};
    frame.ui.emplace_back(q);
  };
  // A radial fill stays one full-size quad carrying its angles. The other fill methods go through
  // LinearFill below, which shrinks the rect instead.
  if (image.type == ImageType::Filled && image.fillMethod == FillMethod::Radial360) {
    if (image.fillAmount <= 0) return;
    q.rect = d.rect;
    q.radial = true;
    q.startDegrees = image.RadialStartDegrees();
    q.sweepDegrees = image.RadialSweepDegrees();
    frame.ui.emplace_back(q);
  } else if (image.type == ImageType::Sliced) {
    for (const Image::LinearPart& part : image.SlicedParts(d.rect, d.pixelScale)) add(part);
  } else if (const Image::LinearPart part = image.LinearFill(d.rect);
             part.rect.width > 0 && part.rect.height > 0) {
    add(part);
  }
}

void AddText(const UiDrawable& d, RenderFrame& frame) {
  const Text& t = *d.text;
  const float em = t.fontSize * d.pixelScale;
  // Text smaller than one pixel per em is dropped: fontSize 20 at a pixelScale of 0.04 gives 0.8.
  if (t.text.empty() || em < 1) return;
  RenderFrame::UiText run;
  // Lines of all texts share frame.uiLines, and a run refers to its own by index, which stays
  // valid as the vector grows. With 12 lines present and 3 added, firstLine is 12 and lineCount 3.
  run.firstLine = static_cast<std::uint32_t>(frame.uiLines.size());
  t.LayoutLines(d.rect.width, em, frame.uiLines);
  run.lineCount = static_cast<std::uint32_t>(frame.uiLines.size()) - run.firstLine;
  run.rect = d.rect;
  run.alignment = t.alignment;
  run.emPixels = em;
  run.lineSpacing = t.lineSpacing;
  run.bold = t.bold;
  run.color = d.color;
  run.clip = d.clip;
  frame.ui.emplace_back(run);
}

template <class H>
bool Has(const GameObject& o) {
  for (const auto& c : o.Components())
    if (c->IsActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
  return false;
}

bool HasClicker(const GameObject& o) {
  for (const auto& c : o.Components())
    if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->IsActiveAndEnabled() && s->HandlesClick())
      return true;
  return false;
}

// Calls `call` on every enabled handler of type H on `o`. By index, and only over the components
// present at the start: a handler may add components or disable others while it runs.
template <class H, class F>
void ForEach(GameObject& o, F call) {
  // n leaves out components added by a handler, and the second size test stops the loop if some
  // were removed.
  for (size_t i = 0, n = o.Components().size(); i < n && i < o.Components().size(); ++i) {
    Component* c = o.Components()[i].get();
    if (!c->IsActiveAndEnabled()) continue;
    if (H* h = dynamic_cast<H*>(c)) call(*h);
  }
}

// Tests `from` itself first, then each ancestor, and returns the nearest match. A null `from`
// gives null, so a missed raycast can be passed straight in.
template <class P>
GameObject* FindUp(GameObject* from, P matches) {
  for (Transform* t = from ? &from->GetTransform() : nullptr; t; t = t->Parent())
    if (matches(t->Owner())) return &t->Owner();
  return nullptr;
}

}  // namespace

// Registration -------------------------------------------------------------------------------

void UiSystem::Register(Canvas& canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
}
void UiSystem::Unregister(Canvas& canvas) {
  // Nulling keeps the other entries in place; Ui drops the nulls at its next start.
  std::replace(canvases_.begin(), canvases_.end(), &canvas, (Canvas*)nullptr);
}
// A control keeps its place in the list, so that joining and leaving take the same time with
// thousands of controls (a long strip of thumbnails) as with ten.
void UiSystem::Register(Selectable& s) {
  // uiSlot_ is the control's index in selectables_, or kUnlisted when it has none, so a repeated
  // Register or Unregister does nothing.
  if (s.uiSlot_ != Selectable::kUnlisted) return;
  s.uiSlot_ = selectables_.size();
  selectables_.push_back(&s);
}
void UiSystem::Unregister(Selectable& s) {
  if (s.uiSlot_ == Selectable::kUnlisted) return;
  selectables_[s.uiSlot_] = nullptr;
  s.uiSlot_ = Selectable::kUnlisted;
}

// Walking ------------------------------------------------------------------------------------

std::vector<Canvas*> UiSystem::RootCanvases() const {
  std::vector<Canvas*> roots;
  CollectRoots(roots);
  return roots;
}

void UiSystem::CollectRoots(std::vector<Canvas*>& roots) const {
  roots.clear();
  for (Canvas* c : canvases_)
    if (c && c->IsActiveAndEnabled() && c->IsRootCanvas()) roots.push_back(c);
  // By sortingOrder, ties in enabling order. In place (there are a handful): a stable sort would
  // take a buffer from the heap at every walk.
  for (size_t i = 1; i < roots.size(); ++i)
    for (size_t j = i; j > 0 && roots[j - 1]->sortingOrder > roots[j]->sortingOrder; --j)
      std::swap(roots[j - 1], roots[j]);
}

void UiSystem::Walk(const Visit& visit) {
  // The list kept from walk to walk for its room; a walk started inside this one makes its own.
  std::vector<Canvas*> roots = std::move(roots_);
  CollectRoots(roots);
  for (Canvas* c : roots) WalkObject(c->Owner(), c->RootFrame(), *c, std::nullopt, visit);
  roots_ = std::move(roots);
}

// Visits the object before its children, which makes later visits lie on top. An inactive child is
// skipped with its whole subtree.
void UiSystem::WalkObject(GameObject& o, const UiFrame& frame, const Canvas& canvas,
                          const std::optional<Rect>& clip, const Visit& visit) {
  visit(o, frame, canvas, clip);
  std::optional<Rect> inner = clip;
  // A mask clips its descendants, not graphics on its own object, which was visited with the outer
  // clip. Nested masks intersect: x ranges 0 to 100 and 50 to 150 leave 50 to 100.
  if (Has<RectMask>(o)) inner = clip ? clip->Intersect(frame.ScreenRect()) : frame.ScreenRect();
  const Transform& t = o.GetTransform();
  for (size_t i = 0; i < t.ChildCount(); ++i) {
    GameObject& child = t.Child(i).Owner();
    if (child.ActiveInHierarchy()) WalkObject(child, frame.Child(child), canvas, inner, visit);
  }
}

void UiSystem::ForEachDrawable(const std::function<void(const UiDrawable&)>& fn) {
  Walk([&](GameObject& o, const UiFrame& frame, const Canvas& canvas, const std::optional<Rect>& clip) {
    // Each enabled Graphic yields its own drawable, so an object with two of them is reported
    // twice, in component order.
    for (const auto& c : o.Components()) {
      const auto* g = dynamic_cast<const Graphic*>(c.get());
      if (!g || !g->IsActiveAndEnabled()) continue;
      UiDrawable d;
      d.graphic = g;
      d.image = dynamic_cast<const Image*>(g);
      d.text = dynamic_cast<const Text*>(g);
      d.rect = frame.ScreenRect();
      d.pixelScale = frame.PixelScale();
      d.color = g->DrawColor();
      d.canvas = &canvas;
      d.clip = clip;
      fn(d);
    }
  });
}

void UiSystem::AddToFrame(RenderFrame& frame) {
  ForEachDrawable([&frame](const UiDrawable& d) {
    if (d.color.a <= 0) return;
    if (d.image)
      AddImage(d, frame);
    else if (d.text)
      AddText(d, frame);
  });
}

// The copies hold plain pointers, so use them before any of the objects can go away.
std::vector<UiDrawable> UiSystem::Drawables() {
  std::vector<UiDrawable> all;
  ForEachDrawable([&](const UiDrawable& d) { all.push_back(d); });
  return all;
}

GameObject* UiSystem::Raycast(Vec2 screen) {
  GameObject* top = nullptr;
  Walk([&](GameObject& o, const UiFrame& frame, const Canvas&, const std::optional<Rect>& clip) {
    // Outside the mask the object cannot be hit, though the walk still goes on to its children
    // with their own clip.
    if (clip && !clip->Contains(screen)) return;
    for (const auto& c : o.Components()) {
      const auto* g = dynamic_cast<const Graphic*>(c.get());
      if (g && g->raycastTarget && g->IsActiveAndEnabled() && frame.ScreenRect().Contains(screen)) {
        top = &o;  // later in draw order is on top
        // Ends only this object's visit; the walk continues, and a later match replaces top.
        return;
      }
    }
  });
  return top;
}

// Frame step ---------------------------------------------------------------------------------

void UiSystem::Ui() {
  std::erase(canvases_, nullptr);
  std::erase(selectables_, nullptr);
  // Erasing shifts entries, so slots are renumbered before anything can unregister: with A, null,
  // C the control C moves from slot 2 to 1.
  for (size_t i = 0; i < selectables_.size(); ++i) selectables_[i]->uiSlot_ = i;
  Engine& engine = Engine::Current();
  const bool mobile = engine.GetPlatform().IsMobile();
  TakePressesOverUi();
  InputState& in = engine.System<InputState>();
  // Touch is read first, so a finger that starts a press keeps the mouse from starting one in this
  // step.
  if (mobile) ReadTouch();
  ReadMouse();
  if (in.MouseScrollDelta() != Vec2{0}) Scroll(in.MousePosition(), in.MouseScrollDelta());
  if (!mobile)
    Hover(Raycast(in.MousePosition()));
  else
    Hover(press_.active ? Raycast(press_.lastPosition) : nullptr);
  const float dt = engine.UnscaledDeltaTime();
  // By index with a null test, because an update may enable or disable controls. One registered
  // during the loop lands at the end and is still updated in this step.
  for (size_t i = 0; i < selectables_.size(); ++i)
    if (Selectable* s = selectables_[i]) s->UiUpdate(dt);
}

// Before the handlers: a click may close the panel it landed on, and the press is still the UI's.
// Also presses the event system does not follow (other buttons, further fingers).
void UiSystem::TakePressesOverUi() {
  InputState& in = Engine::Current().System<InputState>();
  for (int b = 0; b < 3; ++b)
    if (in.GetMouseButtonDown(b) && Raycast(in.MousePosition())) in.TakeMouseButtonForUi(b);
  for (int i = 0; i < in.TouchCount(); ++i)
    if (const Touch& t = in.GetTouch(i); t.began && Raycast(t.position)) in.TakeTouchForUi(t.fingerId);
}

void UiSystem::ReadMouse() {
  const InputState& in = Engine::Current().System<InputState>();
  const Vec2 p = in.MousePosition();
  const bool down = in.GetMouseButtonDown(0), up = in.GetMouseButtonUp(0), held = in.GetMouseButton(0);
  if (press_.active && press_.source == Source::Mouse) {
    // Moving before releasing lets a drag begin and end properly even when the last movement and
    // the release arrive together.
    Move(p);
    if (up) Up(p, false);
  }
  // Comes after the release above, so a release and a new press seen in one frame end the old
  // press and start the next.
  if (down && !press_.active) {
    Down(p, Source::Mouse, -1);
    // Pressed and released within this frame: a click.
    if (up && !held && press_.active && press_.source == Source::Mouse) Up(p, false);
  }
}

void UiSystem::ReadTouch() {
  const InputState& in = Engine::Current().System<InputState>();
  // Keeps a finger whose release is handled just below from being taken for a new quick tap
  // further down.
  int released = -1;
  if (press_.active && press_.source == Source::Touch) {
    const Touch* finger = nullptr;
    for (int i = 0; i < in.TouchCount(); ++i)
      if (in.GetTouch(i).fingerId == press_.pointerId) finger = &in.GetTouch(i);
    // The finger vanished without an ending phase, so the press is cancelled at its last position
    // and gives no click.
    if (!finger) {
      Up(press_.lastPosition, true);
    } else {
      Move(finger->position);
      if (finger->phase == TouchPhase::Ended || finger->phase == TouchPhase::Canceled) {
        released = finger->fingerId;
        Up(finger->position, finger->phase == TouchPhase::Canceled);
      }
    }
  }
  if (!press_.active && in.TouchCount() > 0) {
    // Only the first touch can start a press. An Ended touch that was already present last step is
    // not a tap, hence the lookup in fingers_.
    const Touch& t = in.GetTouch(0);
    const bool known = std::find(fingers_.begin(), fingers_.end(), t.fingerId) != fingers_.end();
    if (t.phase == TouchPhase::Began) {
      Down(t.position, Source::Touch, t.fingerId);
    } else if (t.phase == TouchPhase::Ended && !known && t.fingerId != released) {
      // Down and up within this frame: the touch never showed its Began phase.
      Down(t.position, Source::Touch, t.fingerId);
      Up(t.position, false);
    }
  }
  // Refreshed last, since the test above needs the previous step's touches.
  fingers_.clear();
  for (int i = 0; i < in.TouchCount(); ++i) fingers_.push_back(in.GetTouch(i).fingerId);
}

void UiSystem::Scroll(Vec2 position, Vec2 notches) {
  GameObject* hit = Raycast(position);
  GameObject* target = FindUp(hit, Has<ScrollHandler>);
  if (!target) return;
  PointerEvent e = MakeEvent(position, hit);
  e.scrollDelta = notches;
  ForEach<ScrollHandler>(*target, [&](ScrollHandler& h) { h.OnScroll(e); });
}

// Takes the press data from press_; without an active press these are the defaults, position 0 and
// id -1. Up cannot use it, having cleared press_ first.
PointerEvent UiSystem::MakeEvent(Vec2 position, GameObject* hit) const {
  PointerEvent e;
  e.position = position;
  e.pressPosition = press_.pressPosition;
  e.pointerId = press_.pointerId;
  e.hit = hit;
  return e;
}

void UiSystem::Hover(GameObject* hit) {
  std::vector<Ref<Selectable>> now;
  // Collects controls on the hit object and all its ancestors, so pointing at a label inside a
  // button also hovers the button. A null hit leaves the list empty and ends all hovering.
  for (Transform* t = hit ? &hit->GetTransform() : nullptr; t; t = t->Parent())
    for (const auto& c : t->Owner().Components())
      if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->IsActiveAndEnabled()) now.emplace_back(s);
  for (const Ref<Selectable>& s : hovered_)
    if (s && std::find(now.begin(), now.end(), s) == now.end()) s->SetPointerInside(false);
  for (const Ref<Selectable>& s : now) s->SetPointerInside(true);
  hovered_ = std::move(now);
}

void UiSystem::Down(Vec2 position, Source source, int pointerId) {
  GameObject* hit = Raycast(position);
  // The selection survives only when the nearest control up from the hit is on the selected
  // object.
  if (FindUp(hit, Has<Selectable>) != selected_.Get()) selected_ = nullptr;
  press_ = Press{};
  press_.active = true;
  press_.source = source;
  press_.pointerId = pointerId;
  press_.pressPosition = press_.lastPosition = position;
  GameObject* owner = FindUp(hit, Has<PointerDownHandler>);
  press_.owner = owner;
  // Looked up separately from the owner: for a button inside a draggable list, the button owns the
  // press and the list receives the drag.
  press_.drag = FindUp(hit, Has<DragHandler>);
  // Touch had no hover before contact, so it is set here, ahead of OnPointerDown.
  if (source == Source::Touch) Hover(hit);
  if (!owner) return;
  const PointerEvent e = MakeEvent(position, hit);
  ForEach<PointerDownHandler>(*owner, [&](PointerDownHandler& h) { h.OnPointerDown(e); });
}

void UiSystem::Move(Vec2 position) {
  if (!press_.active || position == press_.lastPosition) return;
  PointerEvent e = MakeEvent(position, nullptr);
  e.delta = position - press_.lastPosition;
  // Updated even when nothing can be dragged, because touch hover and the next delta are taken
  // from it.
  press_.lastPosition = position;
  GameObject* drag = press_.drag.Get();
  if (!drag) return;
  e.hit = Raycast(position);
  if (!press_.dragging) {
    bool threshold = true;
    // One handler that declines the threshold is enough to start the drag at the first movement.
    ForEach<DragHandler>(*drag, [&](DragHandler& h) { threshold = threshold && h.UseDragThreshold(); });
    // With the default of 10, a press at (100, 100) moved to (106, 108) has travelled exactly 10
    // and starts the drag.
    if (threshold && glm::length(position - press_.pressPosition) < dragThreshold) return;
    press_.dragging = true;
    if (GameObject* owner = press_.owner.Get(); owner != drag) {
      // Dragging something other than what was pressed takes the press away: no click.
      press_.owner = nullptr;
      press_.clickable = false;
      // The pressed object's controls get their release now; with press_.owner cleared, Up will
      // not send a second one.
      if (owner) ForEach<Selectable>(*owner, [&](Selectable& s) { s.OnPointerUp(e); });
    }
    // The same movement also reaches OnDrag below, so a drag's first Move calls both handlers with
    // the same event.
    ForEach<DragHandler>(*drag, [&](DragHandler& h) { h.OnBeginDrag(e); });
  }
  // A begin-drag handler may have ended the press or removed the object.
  if (press_.active && press_.dragging && (drag = press_.drag.Get()))
    ForEach<DragHandler>(*drag, [&](DragHandler& h) { h.OnDrag(e); });
}

void UiSystem::Up(Vec2 position, bool canceled) {
  if (!press_.active) return;
  // Taken out first: handlers run below may press again (scripted input) or end the frame's UI.
  const Press press = press_;
  press_ = Press{};
  GameObject* hit = Raycast(position);
  PointerEvent e;
  e.position = position;
  e.pressPosition = press.pressPosition;
  e.delta = position - press.lastPosition;
  e.pointerId = press.pointerId;
  e.hit = hit;
  // Sent on cancellation too, so a control that saw the press also sees it end.
  if (GameObject* owner = press.owner.Get())
    ForEach<Selectable>(*owner, [&](Selectable& s) { s.OnPointerUp(e); });
  // A drag on the press owner itself leaves clickable set, so releasing over it still clicks. The
  // owner is fetched again because OnPointerUp may have destroyed it.
  if (!canceled && press.clickable) {
    GameObject* owner = press.owner.Get();
    // The nearest clicking control up from the release point must be on the owner: releasing over
    // a button's label counts, over a neighbouring button does not.
    if (owner && FindUp(hit, HasClicker) == owner)
      ForEach<Selectable>(*owner, [&](Selectable& s) {
        if (s.HandlesClick()) s.OnPointerClick(e);
      });
  }
  // OnEndDrag comes last, after any click, and also runs for a cancelled press.
  if (press.dragging)
    if (GameObject* drag = press.drag.Get())
      ForEach<DragHandler>(*drag, [&](DragHandler& h) { h.OnEndDrag(e); });
}

}  // namespace engine
