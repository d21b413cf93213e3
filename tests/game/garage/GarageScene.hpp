#pragma once
// A small menu-like scene around the garage: a camera, the currency seeding, the 3D preview and
// the garage screen and the no-money popup above it on a canvas, wired as the menu scene wires
// them.
#include <string>

namespace garage_test {

/// The scene's text; `data` replaces the garage's catalogue asset when not empty.
inline std::string GarageSceneText(const std::string& data = "") {
  const std::string set = data.empty() ? "" : ", \"Data\": \"" + data + "\"";
  return R"({"objects": [
    {"name": "Main Camera", "position": [0, 1.6, -6],
     "components": [{"type": "Camera", "main": true}, {"type": "AudioListener"}]},
    {"name": "Lighting", "components": [{"type": "SceneLighting"}]},
    {"name": "Currency", "components": [{"type": "CurrencyManagement",
      "DefaultValues": [{"Currency": "Money", "DefaultAmount": 0}, {"Currency": "Diamonds", "DefaultAmount": 0}]}]},
    {"prefab": "prefabs/garage/garage_preview.json", "name": "GaragePreview"},
    {"name": "MenuCanvas", "components": [{"type": "Canvas"}], "children": [
      {"prefab": "prefabs/garage/garage_screen.json", "name": "GarageScreen", "active": false,
       "set": {"Weapons": {"SpawnPoint": "/GaragePreview/SpawnPoint", "NoMoneyPopup": "/MenuCanvas/NoMoneyPopup")" +
         set + R"(}}},
      {"prefab": "prefabs/menu/no_money_popup.json", "name": "NoMoneyPopup", "active": false}
    ]}
  ]})";
}

}  // namespace garage_test
