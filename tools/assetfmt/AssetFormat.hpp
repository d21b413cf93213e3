#pragma once
// The one written form of every JSON asset (scenes, prefabs, data, clips, controllers, materials).
#include <string>
#include <string_view>

namespace assetfmt {

/// Rewrites JSON text in the house form: two-space indent; arrays of plain values (numbers,
/// strings, bools) on one line when they fit in 100 columns; keys that say what an entry is
/// first ("name", "prefab", "type"), then its placement, then the other keys as written, and
/// nested lists ("components", "children", "objects") last. Values are never changed.
/// Throws std::runtime_error naming the line and column when the text is not JSON.
std::string Format(std::string_view json);

/// Whether a file name is in the house form: lower-case words and numbers joined by single
/// underscores, with a lower-case extension ("enemy_brute.json", not "EnemyBrute.json").
bool NameInForm(std::string_view fileName);

}  // namespace assetfmt
