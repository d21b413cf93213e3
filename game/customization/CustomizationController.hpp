#pragma once
#include <vector>

#include "engine/core/Component.hpp"
#include "game/customization/CustomizationItem.hpp"

namespace game {

/// Sits on a character model that carries every outfit part it can wear as child objects, and
/// dresses it in the stored outfit on its first frame. The customization screen lists the
/// model's items and dresses it while the player tries items on.
class CustomizationController : public engine::Component {
 public:
  /// The model's items per slot; an item's position in its list is its item index.
  std::vector<CustomizationItem> CapsList, HelmetsList, HeadsList, MasksList, GogglesList, ShirtList,
      VestList, PantList, BootsList, GlovesList;
  /// Slots that may be left empty; the customization screen offers a remove tile for them.
  std::vector<ItemsTypes> Detachables;

  /// The list of `slot`; an empty list for NONE.
  const std::vector<CustomizationItem>& ListOf(ItemsTypes slot) const;
  bool IsDetachable(ItemsTypes slot) const;

  /// Wears the stored choice of every slot (gloves included) and takes off the rest.
  void InitializeCustomization();
  /// Takes off every item of `itemList`, then wears item `enabled`; an index outside the list
  /// (-1 among them) leaves the slot empty.
  static void UpdateItems(const std::vector<CustomizationItem>& itemList, int enabled);

 protected:
  /// Registers with the customization screen when there is one, then dresses the model.
  void Start() override;
};

}  // namespace game
