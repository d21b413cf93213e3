#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace game {

/// Reads the pointer once per frame and publishes a steering value and a fire flag. The steering
/// follows the held finger as it slides (on touch platforms) or the pointer while the left button
/// is held (with a mouse). Holding anywhere fires. A press that ends within
/// the frame it began (a quick click or tap) steers and fires for that frame only. A press that
/// began over the UI (a button, a panel) is the UI's: it neither fires nor steers. With several
/// fingers down, the first one that went down off the UI counts until it lifts.
class InputManager : public engine::Component {
 public:
  bool isTouching = false;        // the steering finger is down and still held
  engine::Vec2 touchPosition{0};  // where the steering finger is, screen pixels
  bool isMouseDown = false;       // the left button is held at the end of this frame's events
  float screenCenterX = 0;        // screen pixels; half the current width, read every frame

  /// Steering in [-1, 1]: -1 full speed left, 1 full speed right.
  static float CurrentInput();
  /// The pointer is held, or was pressed during this frame.
  static bool Attack();

 protected:
  void Update() override;

 private:
  /// Whether the pointer counts as pressed this frame, updating the touch or mouse state.
  bool ReadTouch();
  bool ReadMouse();

  int touchFingerId = 0;  // the finger isTouching follows
};

}  // namespace game
