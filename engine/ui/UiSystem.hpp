#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Ref.hpp"
#include "engine/render/Rect.hpp"
#include "engine/ui/PointerEvent.hpp"
#include "engine/ui/UiDrawable.hpp"
#include "engine/ui/UiFrame.hpp"

namespace engine {

class Canvas;
class Graphic;
struct RenderFrame;
class Image;
class Selectable;
class Text;

/// The UI event system (frame step 2) and the registry of canvases and controls.
///
/// Pointer: the mouse (left button) and, on a mobile platform, touch 0, one press at a time.
/// Each frame it raycasts the pointer: the topmost raycast target is the last enabled Graphic
/// with raycastTarget whose rect contains the point, in draw order (root canvases by
/// sortingOrder, then depth-first hierarchy order: children over parents, later siblings over
/// earlier ones); inactive objects are skipped. On a press, the first object from the hit up
/// through its ancestors with an enabled PointerDownHandler (every control is one) receives
/// OnPointerDown and owns the press; on release over an object whose first clicking control up
/// the chain is that same object, the control gets OnPointerClick, in the same frame. Drags
/// go to the first DragHandler up the chain from the press hit (see DragHandler); a drag that
/// starts on another object than the press owner cancels the click. A press and release queued
/// in the same frame count as one click. Hover (highlight) follows the mouse; on touch it lasts
/// while the finger is down.
///
/// Selection: a press on an interactable control selects it; a press on anything else clears
/// the selection. Handlers may destroy, deactivate or create objects while they run.
///
/// Every press that begins over a raycast target (any mouse button, any finger, a control or a
/// bare panel) is the UI's: before any handler runs, the input state marks it
/// (InputState::MouseButtonOnUi, Touch::onUi) so that gameplay input leaves it alone.
///
/// Also at this step: the mouse wheel goes to the first ScrollHandler up from the raycast target
/// under the mouse. Under a RectMask, graphics are drawn and hit only inside the mask's rect.
class UiSystem : public EngineSystem {
 public:
  /// The running engine's UI system, created on first use.
  static UiSystem& Get() { return Engine::Current().System<UiSystem>(); }

  void Ui() override;

  // Drawing -------------------------------------------------------------------------------
  /// Calls `fn` for every enabled graphic of an active object under an enabled root canvas, in
  /// draw order (back to front). `fn` must not change the hierarchy.
  void ForEachDrawable(const std::function<void(const UiDrawable&)>& fn);
  std::vector<UiDrawable> Drawables();
  /// Adds the UI to `frame` as the renderer draws it, in draw order: each image as its quads (its
  /// fill or slices worked out here), each text as its lines, with colour, tint and mask clip. A
  /// fully transparent graphic adds nothing. The render step calls it on every fill.
  void AddToFrame(RenderFrame& frame);
  /// The enabled root canvases in draw order.
  std::vector<Canvas*> RootCanvases() const;

  // Pointer -------------------------------------------------------------------------------
  /// The topmost raycast target's object at `screen` (pixels), or nullptr.
  GameObject* Raycast(Vec2 screen);
  /// Pixels the pointer must move from its press position before a drag begins.
  float dragThreshold = 10;

  // Selection -----------------------------------------------------------------------------
  /// The selected control's object; nullptr when none or after it was destroyed.
  GameObject* SelectedObject() const { return selected_.Get(); }
  void SetSelectedObject(GameObject* object) { selected_ = object; }

  // Registration, by the components themselves (OnEnable / OnDisable) ----------------------
  void Register(Canvas& canvas);
  void Unregister(Canvas& canvas);
  void Register(Selectable& selectable);
  void Unregister(Selectable& selectable);

 private:
  enum class Source { Mouse, Touch };
  struct Press {
    bool active = false;
    Source source = Source::Mouse;
    int pointerId = -1;
    Vec2 pressPosition{0}, lastPosition{0};
    Ref<GameObject> owner;  // got OnPointerDown; may be clicked
    Ref<GameObject> drag;   // carries the DragHandler
    bool dragging = false;
    bool clickable = true;
  };
  using Visit =
      std::function<void(GameObject&, const UiFrame&, const Canvas&, const std::optional<Rect>& clip)>;

  void CollectRoots(std::vector<Canvas*>& roots) const;
  void Walk(const Visit& visit);
  void WalkObject(GameObject& o, const UiFrame& frame, const Canvas& canvas, const std::optional<Rect>& clip,
                  const Visit& visit);
  void TakePressesOverUi();
  void Scroll(Vec2 position, Vec2 notches);
  void ReadMouse();
  void ReadTouch();
  void Hover(GameObject* hit);
  void Down(Vec2 position, Source source, int pointerId);
  void Move(Vec2 position);
  void Up(Vec2 position, bool canceled);
  PointerEvent MakeEvent(Vec2 position, GameObject* hit) const;

  std::vector<Canvas*> canvases_;         // in enabling order; null where unregistered
  std::vector<Canvas*> roots_;            // Walk's, kept for its room
  std::vector<Selectable*> selectables_;  // the same
  std::vector<Ref<Selectable>> hovered_;
  Ref<GameObject> selected_;
  Press press_;
  std::vector<int> fingers_;  // touches present at the end of the last UI step
};

}  // namespace engine
