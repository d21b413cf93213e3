#pragma once

namespace engine {

/// Mix into a Component that closes on Escape (the phone's back key): at the UI step of a frame
/// in which Escape went down, the topmost enabled CancelHandler under a canvas (the last in draw
/// order) gets OnCancel. When it returns true the press is used up (InputState::UseKeyDown):
/// nothing that reads Escape later in the frame sees it, so one press closes one thing.
class CancelHandler {
 public:
  virtual ~CancelHandler() = default;
  virtual bool OnCancel() = 0;
};

}  // namespace engine
