#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/UiFrame.hpp"

namespace engine {

/// The root of a screen-space UI. Its rect covers the screen's safe area (Platform::ScreenSize
/// less Platform::SafeAreaInsets), whatever its Transform says; its content is laid out in
/// reference units and scaled to that area by the log-average of the width and height ratios. Root canvases
/// draw in ascending `sortingOrder` (ties in the order they were enabled). A Canvas under another canvas has
/// no effect of its own: its object is laid out like any other element of the outer canvas.
class Canvas : public Component {
 public:
  Vec2 referenceResolution{1920, 1080};
  /// 0 follows the width ratio only, 1 the height ratio only.
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;

  /// Screen pixels per reference unit for the current safe area.
  float ScaleFactor() const;
  /// The frame whose rect is the safe area, in reference units.
  UiFrame RootFrame() const;
  /// True when no ancestor carries a Canvas.
  bool IsRootCanvas() const;

  /// The part of the screen the UI keeps to, in screen pixels; the whole screen without insets.
  static Rect SafeArea();
  /// Screen pixels per reference unit for a given screen.
  static float ScaleFactorFor(Vec2 screen, Vec2 reference, float match);

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
