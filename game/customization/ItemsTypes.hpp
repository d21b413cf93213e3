#pragma once

namespace game {

/// An outfit slot; the numbers are part of the stored data (tab order, list order).
enum class ItemsTypes { Cap = 0, Helmet, Head, Mask, Goggles, Shirt, Vest, Pant, Boots, Gloves, NONE };

/// Number of real slots (Cap to Gloves).
inline constexpr int kItemsTypesCount = 10;

}  // namespace game
