/*
 * Registers the image's fields and works out which part of a rect and sprite to draw: one cut
 * piece for linear fills, up to nine patches for sliced images, and a start angle with sweep for
 * radial fills. The geometry methods only read the fields, so a direct write counts from the next
 * call. Such a write skips SetFillAmount, which is why the fill methods clamp fillAmount again.
 */
#include "engine/ui/Image.hpp"

#include <algorithm>

#include "engine/scene/TypeRegistry.hpp"

namespace engine {

ENGINE_ENUM(ImageType, {"Simple", 0}, {"Filled", 1}, {"Sliced", 2});
ENGINE_ENUM(FillMethod, {"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2});

ENGINE_COMPONENT(Image) {
  Field("color", static_cast<Color Image::*>(&Image::color));
  Field("raycastTarget", static_cast<bool Image::*>(&Image::raycastTarget));
  Field("sprite", &Image::sprite);
  Field("imageType", &Image::type);  // "type" names the component in scene files
  Field("fillMethod", &Image::fillMethod);
  Field("fillOrigin", &Image::fillOrigin);
  Field("fillAmount", &Image::fillAmount);
  Field("fillClockwise", &Image::fillClockwise);
  Field("cornerRadius", &Image::cornerRadius);
  Field("sliceBorder", &Image::sliceBorder).Min(0);
  Method("SetFillAmount", &Image::SetFillAmount);
}

void Image::SetFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }

Image::LinearPart Image::LinearFill(const Rect& rect) const {
  LinearPart part{rect, {0, 0, 1, 1}};
  if (type != ImageType::Filled || fillMethod == FillMethod::Radial360) return part;
  const float f = std::clamp(fillAmount, 0.0f, 1.0f);
  const bool fromFar = fillOrigin == 1;  // right or top
  if (fillMethod == FillMethod::Horizontal) {
    // Rect and texture shrink by the same fraction, so the picture is cut, not squeezed. A 200
    // wide rect at 0.25 from the right draws the last 50 with uv.x 0.75 and uv.width 0.25.
    part.rect.width = rect.width * f;
    part.uv.width = f;
    if (fromFar) part.rect.x = rect.XMax() - part.rect.width, part.uv.x = 1 - f;
  } else {
    part.rect.height = rect.height * f;
    part.uv.height = f;
    if (fromFar) part.rect.y = rect.YMax() - part.rect.height, part.uv.y = 1 - f;
  }
  return part;
}

Image::SlicedPartList Image::SlicedParts(const Rect& rect, float pixelScale) const {
  SlicedPartList list;
  if (!sprite || sliceBorder <= 0 || sprite->Width() <= 0 || sprite->Height() <= 0) {
    list.Add({rect, {0, 0, 1, 1}});
    return list;
  }
  // One factor for both axes: a corner squeezed along one axis only would stop being round.
  const float wanted = sliceBorder * pixelScale;
  // Half of each side is the limit, so opposite corners meet but never cross: 30 wanted in a 100 x
  // 40 rect gives 20, and the empty middle row is skipped below.
  const float drawn = std::max(0.0f, std::min({wanted, rect.width / 2, rect.height / 2}));
  // Measured in sprite pixels whatever size is drawn: a border of 16 on a 64 pixel side gives
  // 0.25.
  const float u = std::min(sliceBorder / static_cast<float>(sprite->Width()), 0.5f);
  const float v = std::min(sliceBorder / static_cast<float>(sprite->Height()), 0.5f);
  const float xs[] = {rect.x, rect.x + drawn, rect.XMax() - drawn, rect.XMax()};
  const float ys[] = {rect.y, rect.y + drawn, rect.YMax() - drawn, rect.YMax()};
  const float us[] = {0, u, 1 - u, 1};
  const float vs[] = {0, v, 1 - v, 1};
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) {
      const Rect r{xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]};
      if (r.width > 0 && r.height > 0)
        list.Add({r, {us[column], vs[row], us[column + 1] - us[column], vs[row + 1] - vs[row]}});
    }
  return list;
}

float Image::RadialStartDegrees() const {
  switch (fillOrigin) {
    case 1:
      return 0;  // right
    case 2:
      return 90;  // top
    case 3:
      return 180;  // left
    default:
      return 270;  // bottom
  }
}

float Image::RadialSweepDegrees() const {
  // A quarter fill clockwise gives -90, so from the top (90) it ends at the right (0).
  const float sweep = 360 * std::clamp(fillAmount, 0.0f, 1.0f);
  return fillClockwise ? -sweep : sweep;
}

}  // namespace engine
