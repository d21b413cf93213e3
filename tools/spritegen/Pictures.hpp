#pragma once
// The game's pictures: their names, sizes and the code that draws each one.
#include <functional>
#include <string>
#include <vector>

#include "tools/spritegen/Canvas.hpp"

namespace spritegen {

/// How a picture meets its border, which the self-check holds it to.
enum class Frame {
  Clear,   ///< an icon with a transparent outermost ring of pixels, so sampling never clamps into it
  Bleed,   ///< reaches the border (panels for 9-slicing, scenes with rounded corners)
  Opaque,  ///< every pixel fully opaque (backgrounds)
};

/// One picture, written to `<name>.png`.
struct Picture {
  std::string name;
  int width;
  int height;
  Frame frame;
  /// True when drawn in white (and greys) for the UI to tint at run time; false for full colour.
  bool white;
  std::function<void(Canvas&)> draw;
};

/// Panels, buttons, badges and icons of the menus and the HUD.
std::vector<Picture> UiPictures();
/// `mission_<place>`: one scene per environment of the gameplay scene, named after its prefab.
std::vector<Picture> MissionPictures();
/// Side views of the guns of the garage.
std::vector<Picture> GunPictures();
/// `outfit_<slot>_<n>`: the outfit items, three or four per slot.
std::vector<Picture> OutfitPictures();
/// The emblem and the splash background.
std::vector<Picture> ArtPictures();
/// Every picture above, in a fixed order; the same code always draws the same pixels.
std::vector<Picture> GamePictures();
/// The browser game's home-screen icons, apart from the game's pictures: the logo at 192 and 512
/// pixels, and at 512 and 180 (iOS) on a full square whose middle circle of 40 % of its width in
/// radius holds the logo, for launchers that cut the icon to their own shape.
std::vector<Picture> AppIcons();

}  // namespace spritegen
