#include "game/persistence/FormatError.hpp"

namespace game {
namespace {

std::string Describe(const std::string_view* key, std::string_view text, std::string_view kind) {
  // Long texts are cut in the message only, so a log line stays readable; Text() keeps all of it.
  constexpr std::size_t kShown = 200;
  std::string message;
  if (key != nullptr) {
    message += "preference \"";
    message += *key;
    message += "\": ";
  }
  message += "cannot read \"";
  message += text.substr(0, kShown);
  if (text.size() > kShown) message += "...";
  message += "\" as ";
  message += kind;
  return message;
}

}  // namespace

FormatError::FormatError(std::string_view key, std::string_view text, std::string_view kind)
    : std::runtime_error(Describe(&key, text, kind)), key(key), text(text) {}

FormatError::FormatError(std::string_view text, std::string_view kind)
    : std::runtime_error(Describe(nullptr, text, kind)), text(text) {}

}  // namespace game
