#pragma once
#include "engine/core/Math.hpp"

namespace engine {

class InputQueue;
class Platform;

/// The page's events for the engine: the canvas's mouse, wheel and touches, the window's keys,
/// focus and the page being hidden. Positions become drawable pixels from the bottom-left.
class WebInput {
 public:
  /// Starts queueing into `input` and telling `platform` of focus and visibility; both outlive
  /// this object or Stop is called first.
  void Start(InputQueue& input, Platform& platform);
  /// Removes every callback Start set.
  void Stop();
  ~WebInput() { Stop(); }

  /// A point `css` pixels from the canvas's top-left, on a canvas shown at `cssSize` and drawn at
  /// `drawable`, in drawable pixels from the bottom-left (the centre of the point's pixel).
  static Vec2 ToPixels(Vec2 css, Vec2 cssSize, Vec2 drawable);

  InputQueue* input = nullptr;
  Platform* platform = nullptr;
};

}  // namespace engine
