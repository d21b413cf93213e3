#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace game {

/// Reads the pointer once per frame and publishes a steering value and a fire flag. On touch
/// platforms the steering is fixed by where the first finger went down; with a mouse it follows
/// the pointer while the left button is held. Holding anywhere fires.
class InputManager : public engine::Component {
 public:
  bool isTouching = false;
  engine::Vec2 touchStartPosition{0};  // screen pixels
  bool isMouseDown = false;
  float screenCenterX = 0;  // screen pixels

  /// Steering in [-1, 1]: -1 full speed left, 1 full speed right.
  static float CurrentInput() { return currentInput; }
  /// The pointer is held.
  static bool Attack() { return attack; }

  void Start() override;
  void Update() override;

 private:
  static inline float currentInput = 0;
  static inline bool attack = false;
  friend struct InputManagerReset;
};

}  // namespace game
