#pragma once
// The one written form of every JSON asset (scenes, prefabs, data, clips, controllers, materials).
#include <string>
#include <string_view>

namespace assetfmt {

/// Rewrites JSON text in the house form: two-space indent; arrays of plain values (numbers,
/// strings, bools) on one line when they fit in 100 columns; keys that say what an entry is
/// first ("name", "prefab", "type"), then its placement, then the other keys as written, and
/// nested lists ("components", "children", "objects") last. Each number in its shortest form:
/// integers as written; a decimal as the shortest text that reads back as the same float (the
/// game reads every decimal as a float), unless no text shorter than the double's own shortest
/// form does, and always with a "." or an exponent. Everything else is kept exactly.
/// Throws std::runtime_error naming the line and column when the text is not JSON.
std::string Format(std::string_view json);

/// The line (from 1) where `text` first differs from `formatted`, its house form; 0 when they
/// are the same.
int FirstLineOutOfForm(std::string_view text, std::string_view formatted);

/// Whether a file name is in the house form: lower-case words and numbers joined by single
/// underscores, with a lower-case extension ("enemy_brute.json", not "EnemyBrute.json").
bool NameInForm(std::string_view fileName);

}  // namespace assetfmt
