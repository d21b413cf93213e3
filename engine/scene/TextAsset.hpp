#pragma once
#include <string>

namespace engine {

/// A plain text file among the assets ("docs/terms.txt" in scene fields), read whole. Loading
/// refuses a file that is not UTF-8 text, naming it and the first bad byte's offset.
struct TextAsset {
  /// UTF-8, lines ending in "\n" (a "\r" before it is dropped).
  std::string text;
};

}  // namespace engine
