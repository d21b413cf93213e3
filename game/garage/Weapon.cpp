/*
 * Registers a gun's catalogue details, derives its storage id and redraws the upgrade panels when
 * the gun is enabled.
 */
#include "game/garage/Weapon.hpp"

#include <cctype>

#include "engine/scene/TypeRegistry.hpp"
#include "engine/ui/Sprite.hpp"
#include "game/garage/UpgradesUI.hpp"

namespace game {

ENGINE_COMPONENT(Weapon) {
  Field("ModelName", &Weapon::ModelName);
  Field("Thumbnail", &Weapon::Thumbnail);
  Field("Currency", &Weapon::Currency);
  Field("Price", &Weapon::Price);
}

std::string ToUpper(std::string text) {
  // The cast matters: toupper is undefined for negative char values.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string Weapon::ID() const { return ToUpper(ModelName); }

void Weapon::OnEnable() {
  // Disabled panels are skipped, since Refresh would also subscribe them to the garage.
  for (UpgradesUI* panel : engine::Engine::Current().FindObjectsOfType<UpgradesUI>())
    if (panel->IsActiveAndEnabled()) panel->Refresh();
}

}  // namespace game
