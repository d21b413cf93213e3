#pragma once
#include <optional>

#include "engine/core/Math.hpp"
#include "engine/render/Rect.hpp"

namespace engine {

class Canvas;
class Graphic;
class Image;
class Text;

/// One graphic to draw, where and in what colour: what the UI adds to the frame is made from these.
/// Pointers are valid during the callback only (UiSystem::ForEachDrawable).
struct UiDrawable {
  const Graphic* graphic = nullptr;
  /// The graphic as an Image or a Text (both null for other kinds of Graphic).
  const Image* image = nullptr;
  const Text* text = nullptr;
  /// The graphic's rect in screen pixels, origin bottom-left.
  Rect rect;
  /// Screen pixels per reference unit here (canvas scale x the scales above): font pixels =
  /// text->fontSize x pixelScale, corner radius pixels = image->cornerRadius x pixelScale.
  float pixelScale = 1;
  /// graphic->color x the tint of the control that targets it.
  Color color;
  /// The root canvas the graphic belongs to.
  const Canvas* canvas = nullptr;
  /// Set under a RectMask: only the part of the graphic inside this rect (screen pixels) shows.
  std::optional<Rect> clip;
};

}  // namespace engine
