#include "engine/ui/Image.hpp"

#include <algorithm>

#include "engine/scene/TypeRegistry.hpp"

namespace engine {

ENGINE_ENUM(ImageType, {"Simple", 0}, {"Filled", 1});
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
  Method("SetFillAmount", &Image::SetFillAmount);
}

void Image::SetFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }

Image::LinearPart Image::LinearFill(const Rect& rect) const {
  LinearPart part{rect, {0, 0, 1, 1}};
  if (type != ImageType::Filled || fillMethod == FillMethod::Radial360) return part;
  const float f = std::clamp(fillAmount, 0.0f, 1.0f);
  const bool fromFar = fillOrigin == 1;  // right or top
  if (fillMethod == FillMethod::Horizontal) {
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
  const float sweep = 360 * std::clamp(fillAmount, 0.0f, 1.0f);
  return fillClockwise ? -sweep : sweep;
}

}  // namespace engine
