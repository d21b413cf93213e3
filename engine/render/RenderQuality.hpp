#pragma once
#include <string>
#include <vector>

namespace engine {

/// What one graphics quality level draws. The window's renderer looks up the current level each
/// frame; the headless backend draws nothing, so there the table is all there is.
struct RenderQuality {
  /// The name the settings screen shows for the level.
  const char* name;
  /// Side of the scene's drawing as a fraction of the window's; the scene is upscaled with
  /// linear filtering, the UI is always drawn at the window's own resolution.
  float renderScale;
  /// Multisample anti-aliasing samples of the scene's drawing; 0 is off.
  int msaaSamples;
  /// Lens flares glow; off, they are not drawn at all.
  bool flares;
  /// Bands of the sky's gradient from horizon to zenith; 0 is a smooth gradient.
  int skyBands;
  /// World labels whose line is shorter than this many pixels on screen are left out.
  float minLabelPixels;
  /// Window pixels per point at most, where the screen has more (a phone's browser at a device
  /// pixel ratio of 3): the window is drawn at the lower ratio and shown stretched.
  float maxPixelRatio;

  /// The row for `level`, clamped to 0..5.
  static const RenderQuality& ForLevel(int level);
  /// The row for Application's current quality level.
  static const RenderQuality& Current();
  /// The names of the levels 0 to 5, lowest first.
  static const std::vector<std::string>& Names();
};

}  // namespace engine
