/*
 * Gathers the five picture groups into one list, in the order written here, moving each entry
 * instead of copying it.
 */
#include "tools/spritegen/Pictures.hpp"

namespace spritegen {

std::vector<Picture> GamePictures() {
  std::vector<Picture> all;
  for (auto group : {UiPictures, MissionPictures, GunPictures, OutfitPictures, ArtPictures}) {
    std::vector<Picture> some = group();
    all.insert(all.end(), std::make_move_iterator(some.begin()), std::make_move_iterator(some.end()));
  }
  return all;
}

}  // namespace spritegen
