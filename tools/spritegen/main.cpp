// spritegen: draws the game's pictures into PNG files (8-bit RGBA, straight alpha).
// Usage: spritegen OUTPUT_FOLDER [NAME...]. With names, the pictures drawn must be exactly those
// (the build's list of outputs). spritegen --app-icons OUTPUT_FOLDER [NAME...] draws the browser
// game's home-screen icons instead. Prints one line per picture and fails, naming it, when a result is
// not fit to ship: nearly empty, hard-edged, off its frame, wrongly coloured, or not read back intact.
//
// White pictures, tinted by the UI at run time: panel, button, circle, glow, bar_fill,
// frame_select, lock, lock_open, clock, crosshair, check, heart, pause, play, restart, home, next,
// settings, music, star, back. Their greys are the shaded sides and keep the tint's hue.
// Full colour, shown untinted: coin, diamond, logo, splash_bg, mission_*, gun_*, outfit_*.
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tools/spritegen/PictureCheck.hpp"
#include "tools/spritegen/Pictures.hpp"
#include "tools/spritegen/PngFile.hpp"

namespace {

// Draws `pictures` into `folder`, checks each and reads it back; with `expected` not empty, the
// pictures must be exactly those. The exit status: 0 when all were written.
int DrawAll(const std::filesystem::path& folder, const std::vector<spritegen::Picture>& pictures,
            const std::set<std::string>& expected) {
  std::filesystem::create_directories(folder);
  std::set<std::string> drawn;
  for (const spritegen::Picture& picture : pictures) {
    if (!drawn.insert(picture.name).second) {
      std::fprintf(stderr, "spritegen: %s is drawn twice\n", picture.name.c_str());
      return 1;
    }
    if (!expected.empty() && !expected.contains(picture.name)) {
      std::fprintf(stderr, "spritegen: %s is drawn but missing from the build's list of pictures\n",
                   picture.name.c_str());
      return 1;
    }
    spritegen::Canvas canvas(picture.width, picture.height);
    picture.draw(canvas);
    spritegen::PngImage image{picture.width, picture.height, canvas.ToRgba8()};
    if (const std::string fault = spritegen::PictureFault(picture, image.rgba); !fault.empty()) {
      std::fprintf(stderr, "spritegen: %s %s\n", picture.name.c_str(), fault.c_str());
      return 1;
    }
    const std::filesystem::path path = folder / (picture.name + ".png");
    spritegen::SavePng(path, image);
    const spritegen::PngImage back = spritegen::LoadPng(path);
    if (back.width != image.width || back.height != image.height || back.rgba != image.rgba) {
      std::fprintf(stderr, "spritegen: %s does not read back as the %d x %d pixels written\n",
                   picture.name.c_str(), image.width, image.height);
      return 1;
    }
    std::printf("%-18s %4d x %-4d %-6s %5.1f %% covered\n", picture.name.c_str(), picture.width,
                picture.height, picture.white ? "white" : "colour",
                100.0 * spritegen::MeanOpacity(image.rgba));
  }
  for (const std::string& name : expected) {
    if (!drawn.contains(name)) {
      std::fprintf(stderr, "spritegen: %s is listed for the build but no picture draws it\n", name.c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool icons = argc > 1 && std::string(argv[1]) == "--app-icons";
  const int folder = icons ? 2 : 1;
  if (argc <= folder) {
    std::fprintf(stderr, "usage: spritegen [--app-icons] OUTPUT_FOLDER [NAME...]\n");
    return 2;
  }
  try {
    return DrawAll(argv[folder], icons ? spritegen::AppIcons() : spritegen::GamePictures(),
                   std::set<std::string>(argv + folder + 1, argv + argc));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "spritegen: %s\n", e.what());
    return 1;
  }
}
