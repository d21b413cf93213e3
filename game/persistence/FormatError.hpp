#pragma once
// The failure of reading stored preference text as a boolean, integer, vector or colour.
#include <stdexcept>
#include <string>
#include <string_view>

namespace game {

/// Thrown when preference text does not parse as the kind asked for; the message names the key
/// (when there is one) and the text.
class FormatError : public std::runtime_error {
 public:
  /// Text read under `key`; `kind` names what was expected ("a boolean", "a 64-bit integer", ...).
  FormatError(std::string_view key, std::string_view text, std::string_view kind);
  /// Text parsed on its own, not read under a key.
  FormatError(std::string_view text, std::string_view kind);

  /// The key whose text failed; empty when the text was parsed on its own.
  const std::string& Key() const { return key; }
  /// The whole text that failed.
  const std::string& Text() const { return text; }

 private:
  std::string key;
  std::string text;
};

}  // namespace game
