#pragma once
#include "engine/core/Component.hpp"

namespace engine {

/// Cuts what the object's children draw to the object's rect, and lets the pointer hit them only
/// inside it: the window of a scroll view onto longer content. Masks inside masks cut to both.
class RectMask : public Component {};

}  // namespace engine
