/*
 * Dresses a character model by switching its parts on and off, slot by slot. On start it registers
 * with the customization screen, then reads the stored item index of each slot and passes it with
 * the slot's list to UpdateItems. The screen uses ListOf and IsDetachable to build its tiles, and
 * calls InitializeCustomization to go back to the stored outfit.
 */
#include "game/customization/CustomizationController.hpp"

#include <algorithm>

#include "engine/scene/TypeRegistry.hpp"
#include "game/customization/CustomizationManager.hpp"
#include "game/persistence/PrefsStore.hpp"

namespace game {

ENGINE_COMPONENT(CustomizationController) {
  Field("CapsList", &CustomizationController::CapsList);
  Field("HelmetsList", &CustomizationController::HelmetsList);
  Field("HeadsList", &CustomizationController::HeadsList);
  Field("MasksList", &CustomizationController::MasksList);
  Field("GogglesList", &CustomizationController::GogglesList);
  Field("ShirtList", &CustomizationController::ShirtList);
  Field("VestList", &CustomizationController::VestList);
  Field("PantList", &CustomizationController::PantList);
  Field("BootsList", &CustomizationController::BootsList);
  Field("GlovesList", &CustomizationController::GlovesList);
  Field("Detachables", &CustomizationController::Detachables);
  Method("InitializeCustomization", &CustomizationController::InitializeCustomization);
}

const std::vector<CustomizationItem>& CustomizationController::ListOf(ItemsTypes slot) const {
  static const std::vector<CustomizationItem> none;
  using List = std::vector<CustomizationItem> CustomizationController::*;
  // Indexed by the number of the slot, so the entries must stay in the order of ItemsTypes, from
  // Cap at 0 to Gloves at 9. The result is a reference into this component and is valid only as
  // long as the component is.
  static constexpr List lists[kItemsTypesCount] = {
      &CustomizationController::CapsList,    &CustomizationController::HelmetsList,
      &CustomizationController::HeadsList,   &CustomizationController::MasksList,
      &CustomizationController::GogglesList, &CustomizationController::ShirtList,
      &CustomizationController::VestList,    &CustomizationController::PantList,
      &CustomizationController::BootsList,   &CustomizationController::GlovesList};
  const int i = static_cast<int>(slot);
  return i >= 0 && i < kItemsTypesCount ? this->*lists[i] : none;
}

bool CustomizationController::IsDetachable(ItemsTypes slot) const {
  return std::find(Detachables.begin(), Detachables.end(), slot) != Detachables.end();
}

// The screen shows its tiles first, but the outfit comes from the stored choices either way, so a
// scene without the screen still dresses its model.
void CustomizationController::Start() {
  if (CustomizationManager* screen = CustomizationManager::Instance()) screen->SetController(*this);
  InitializeCustomization();
}

void CustomizationController::InitializeCustomization() {
  // Every choice is read before the model changes, in the order the slots are applied.
  constexpr ItemsTypes order[] = {ItemsTypes::Head, ItemsTypes::Shirt,  ItemsTypes::Pant, ItemsTypes::Boots,
                                  ItemsTypes::Cap,  ItemsTypes::Helmet, ItemsTypes::Mask, ItemsTypes::Goggles,
                                  ItemsTypes::Vest, ItemsTypes::Gloves};
  int chosen[std::size(order)];
  for (size_t i = 0; i < std::size(order); ++i)
    chosen[i] =
        PrefsStore::GetInt(CustomizationManager::GETKEY(order[i]), CustomizationManager::DefaultOf(order[i]));
  // The order matters when slots share a model part: the slot applied later decides whether it
  // shows, so a helmet has the last word over a cap.
  for (size_t i = 0; i < std::size(order); ++i) UpdateItems(ListOf(order[i]), chosen[i]);
}

void CustomizationController::UpdateItems(const std::vector<CustomizationItem>& itemList, int enabled) {
  if (itemList.empty()) return;
  // All items go off before one goes on. Switching them in a single pass could hide a part that
  // the chosen item shares with a later one.
  for (const CustomizationItem& item : itemList) item.Disable();
  if (enabled >= 0 && enabled < static_cast<int>(itemList.size()))
    itemList[static_cast<size_t>(enabled)].Enable();
}

}  // namespace game
