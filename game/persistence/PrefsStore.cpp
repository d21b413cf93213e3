/*
 * Turns typed reads and writes into calls on engine::Prefs(). Strings, ints and floats are stored
 * as the storage's own kinds, while booleans, 64-bit integers, vectors and colours become text and
 * go through SetString. The Decode functions return an empty optional on bad text and leave the
 * reaction to their callers: OrThrow raises a FormatError, ReadText falls back to the default and
 * has Replace store it. Lists are single values under numbered keys, so their elements behave as
 * the single-value calls do.
 */
#include "game/persistence/PrefsStore.hpp"

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <type_traits>

#include "engine/core/Log.hpp"
#include "engine/prefs/Prefs.hpp"

namespace game {
namespace {

// These names finish the sentence "cannot read ... as ..." in errors and warnings, so each carries
// its own article.
constexpr std::string_view kBoolKind = "a boolean";
constexpr std::string_view kLongKind = "a 64-bit integer";
constexpr std::string_view kVectorKind = "a vector \"x-y\" of non-negative numbers";
constexpr std::string_view kColorKind = "a colour \"a-r-g-b\" of non-negative numbers";

std::string_view Trimmed(std::string_view text) {
  constexpr std::string_view kSpace = " \t\n\v\f\r";
  const std::size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  // A first non-blank character implies a last one, so the second search cannot fail. For " ab "
  // first is 1 and last is 2, which gives a length of 2.
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

bool EqualsIgnoringCase(std::string_view text, std::string_view lowerWord) {
  if (text.size() != lowerWord.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only `text` is folded, so `lowerWord` must already be in lower case. The folding covers A to
    // Z alone and does not depend on the locale.
    const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
    if (c != lowerWord[i]) return false;
  }
  return true;
}

std::optional<bool> DecodeBool(std::string_view text) {
  const std::string_view word = Trimmed(text);
  if (EqualsIgnoringCase(word, "true")) return true;
  if (EqualsIgnoringCase(word, "false")) return false;
  return std::nullopt;
}

// A whole number text of type T; anything left over, or a value out of range, is a failure.
template <class T>
std::optional<T> DecodeNumber(std::string_view text) {
  const std::string_view number = Trimmed(text);
  if (number.empty()) return std::nullopt;
  T value{};
  // from_chars skips no white space, hence the trimming, and accepts no leading plus sign, so "+5"
  // fails. It stops at the first character it cannot use: "12x" leaves `end` at the x, and the
  // comparison below refuses the text.
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (ec != std::errc() || end != number.data() + number.size()) return std::nullopt;
  return value;
}

// Reads the first `Count` pieces of text split at every "-" (empty pieces kept, later pieces ignored).
template <std::size_t Count>
std::optional<std::array<float, Count>> DecodePieces(std::string_view text) {
  std::array<float, Count> values{};
  for (std::size_t i = 0; i < Count; ++i) {
    const std::size_t dash = text.find('-');
    // Only the last piece may lack a dash after it. The text "3" read as a vector fails here at i
    // = 0, because a second piece has to follow.
    if (dash == std::string_view::npos && i + 1 < Count) return std::nullopt;
    const std::optional<float> value = DecodeNumber<float>(text.substr(0, dash));
    if (!value) return std::nullopt;
    values[i] = *value;
    // For "1.5-2" the first pass reads "1.5" and leaves "2"; the second finds no dash, reads "2"
    // and leaves nothing. A text such as "-3-4" starts with an empty piece, which DecodeNumber
    // refuses.
    text.remove_prefix(dash == std::string_view::npos ? text.size() : dash + 1);
  }
  return values;
}

std::optional<engine::Vec2> DecodeVector2(std::string_view text) {
  const auto pieces = DecodePieces<2>(text);
  if (!pieces) return std::nullopt;
  return engine::Vec2((*pieces)[0], (*pieces)[1]);
}

std::optional<engine::Color> DecodeColor(std::string_view text) {
  const auto pieces = DecodePieces<4>(text);
  if (!pieces) return std::nullopt;
  // Pieces arrive alpha first, but Color is built red first. "0.5-1-0-0" gives a=0.5, r=1, g=0,
  // b=0.
  const auto& [a, r, g, b] = *pieces;
  return engine::Color{r, g, b, a};
}

using Kind = engine::PreferenceStorage::Kind;

constexpr std::string_view kIntKind = "a 32-bit int";
constexpr std::string_view kFloatKind = "a 32-bit float";

template <class T>
T OrThrow(std::optional<T> value, std::string_view text, std::string_view kind) {
  // The form without a key serves the Parse functions; the four-argument one below serves the
  // keyed reads, so that the error can name the key.
  if (!value) throw FormatError(text, kind);
  return *value;
}

template <class T>
T OrThrow(std::optional<T> value, const std::string& key, std::string_view text, std::string_view kind) {
  if (!value) throw FormatError(key, text, kind);
  return *value;
}

// Numbers reach text through to_chars so they never depend on the process locale. Floats take the
// shortest fixed-point form that reads back exactly: an exponent such as "1e-05" would carry the
// piece separator "-" into vector and colour texts.
template <class T>
std::string NumberText(T value) {
  // Fixed form can be long: the largest float has 39 digits and the smallest non-zero one takes
  // about 47 characters. A double can need more than 300, so it would need a larger buffer.
  char buffer[64];
  std::to_chars_result result;
  if constexpr (std::is_floating_point_v<T>)
    result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  else
    result = std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars writes no terminating zero, so the string is built from the range up to result.ptr.
  return std::string(buffer, result.ptr);
}

// A stored value that its read cannot give back (another kind, text that does not parse, a damaged
// row) is replaced by the read's default: one bad row then costs one warning, not a game that cannot
// start, and the next read finds a sound value. `write` stores the default as the read's own kind.
template <class Write>
void Replace(const std::string& key, std::string_view kind, std::string_view shownDefault, Write write) {
  // The warning has to come before write(), because Describe reports what the key holds and the
  // write replaces it.
  engine::Log::Warning("preference \"" + key + "\": cannot read " + engine::Prefs().Describe(key) + " as " +
                       std::string(kind) + "; it reads as its default " + std::string(shownDefault) +
                       ", which is stored in its place");
  write();
}

// The read with a default of a value stored as text: the stored text when it decodes, otherwise the
// default's text decoded (so a default outside the format fails however the key stands), which also
// replaces a stored value that did not decode.
template <class Decode>
auto ReadText(const std::string& key, const std::string& defaultText, std::string_view kind, Decode decode) {
  engine::PreferenceStorage& storage = engine::Prefs();
  // Only a value stored as text is decoded. A key written by SetInt and read by GetLong with a
  // default therefore gives the default, which then replaces the int.
  if (storage.Holds(key, Kind::String))
    if (auto value = decode(storage.GetString(key, ""))) return *value;
  // Decoding the default before replacing anything means that a default outside the format throws
  // while the stored value is still untouched.
  const auto fallback = OrThrow(decode(defaultText), key, defaultText, kind);
  if (storage.HasKey(key))
    Replace(key, kind, '"' + defaultText + '"', [&] { PrefsStore::SetString(key, defaultText); });
  return fallback;
}

// The index follows the key without a separator: element 10 of list "s" is "s10", which is also
// element 0 of a list "s1". List keys must be chosen so that such names do not meet.
std::string ElementKey(const std::string& key, std::size_t index) { return key + std::to_string(index); }

template <class T, class Read>
std::vector<T> ReadList(const std::string& key, Read read) {
  std::vector<T> values;
  for (std::size_t i = 0;; ++i) {
    const std::string element = ElementKey(key, i);
    // HasKey accepts a value of any kind, so a wrongly typed element does not end the list; it
    // goes to `read`, which replaces it or throws.
    if (!PrefsStore::HasKey(element)) return values;
    values.push_back(read(element));
  }
}

}  // namespace

bool PrefsStore::HasKey(const std::string& key) { return engine::Prefs().HasKey(key); }

// A write the storage refuses, or cannot store now, is logged by the storage itself.
PrefsStore::Transaction::Transaction() : group(engine::Prefs()) {}

bool PrefsStore::Transaction::Commit() { return group.Commit(); }

void PrefsStore::DeleteAll() { engine::Prefs().DeleteAll(); }
void PrefsStore::DeleteKey(const std::string& key) { engine::Prefs().DeleteKey(key); }

void PrefsStore::SetString(const std::string& key, const std::string& value) {
  engine::Prefs().SetString(key, value);
}
void PrefsStore::SetInt(const std::string& key, int value) { engine::Prefs().SetInt(key, value); }
void PrefsStore::SetFloat(const std::string& key, float value) { engine::Prefs().SetFloat(key, value); }

std::string PrefsStore::GetString(const std::string& key) { return GetString(key, ""); }
std::string PrefsStore::GetString(const std::string& key, const std::string& defaultValue) {
  return engine::Prefs().GetString(key, defaultValue);
}
int PrefsStore::GetInt(const std::string& key) { return GetInt(key, 0); }
int PrefsStore::GetInt(const std::string& key, int defaultValue) {
  engine::PreferenceStorage& storage = engine::Prefs();
  if (storage.Holds(key, Kind::Int)) return storage.GetInt(key, defaultValue);
  // Without a readable int, an absent key gives the default and stays absent, while a present one
  // is overwritten. Nothing is converted: the stored text "12" reads as the default, not as 12.
  if (storage.HasKey(key))
    Replace(key, kIntKind, NumberText(defaultValue), [&] { SetInt(key, defaultValue); });
  return defaultValue;
}
int PrefsStore::GetInt(const std::string& key, int defaultValue, int min, int max) {
  // This read settles absent keys and other kinds first, so only an int that is really stored can
  // fail the range test below.
  const int value = GetInt(key, defaultValue);
  // An unreadable value has been replaced already, and a default outside the range stands for "none".
  if ((value >= min && value <= max) || value == defaultValue) return value;
  const std::string range = "an int from " + NumberText(min) + " to " + NumberText(max);
  // With a default of 1 and a range of 1 to 5, a stored 9 arrives here, and 1 is both stored and
  // returned.
  Replace(key, range, NumberText(defaultValue), [&] { SetInt(key, defaultValue); });
  return defaultValue;
}
float PrefsStore::GetFloat(const std::string& key) { return GetFloat(key, 0.0f); }
float PrefsStore::GetFloat(const std::string& key, float defaultValue) {
  engine::PreferenceStorage& storage = engine::Prefs();
  if (storage.Holds(key, Kind::Float)) return storage.GetFloat(key, defaultValue);
  // As in GetInt, kinds are not converted: a key written by SetInt(key, 3) does not read as 3.0
  // but is replaced by the default.
  if (storage.HasKey(key))
    Replace(key, kFloatKind, NumberText(defaultValue), [&] { SetFloat(key, defaultValue); });
  return defaultValue;
}

void PrefsStore::SetIntAdd(const std::string& key, int value) {
  // Unsigned addition wraps by definition; signed overflow would be undefined.
  const auto sum = static_cast<std::uint32_t>(GetInt(key, 0)) + static_cast<std::uint32_t>(value);
  // 2147483647 plus 1 becomes -2147483648. Negative values use the same wrap: 5 plus -1 is 5 +
  // 4294967295, which comes to 4.
  SetInt(key, static_cast<int>(sum));
}

void PrefsStore::SetFloatAdd(const std::string& key, float value) {
  // A value of another kind counts as 0: GetFloat first replaces it with a warning, then the sum
  // is stored over that.
  SetFloat(key, GetFloat(key, 0.0f) + value);
}

void PrefsStore::SetBool(const std::string& key, bool value) { SetString(key, value ? "true" : "false"); }
bool PrefsStore::GetBool(const std::string& key) {
  const std::string text = GetString(key);
  // Unlike the read with a default, this one leaves a bad text in place, so later reads throw too
  // until the key is rewritten or deleted.
  return OrThrow(DecodeBool(text), key, text, kBoolKind);
}
bool PrefsStore::GetBool(const std::string& key, bool defaultValue) {
  return ReadText(key, defaultValue ? "true" : "false", kBoolKind, DecodeBool);
}

void PrefsStore::SetLong(const std::string& key, std::int64_t value) { SetString(key, NumberText(value)); }
std::int64_t PrefsStore::GetLong(const std::string& key) {
  const std::string text = GetString(key);
  return OrThrow(DecodeNumber<std::int64_t>(text), key, text, kLongKind);
}
std::int64_t PrefsStore::GetLong(const std::string& key, std::int64_t defaultValue) {
  // Every 64-bit default has a text that decodes again, so the default itself cannot cause a
  // FormatError here, as a vector or colour default can.
  return ReadText(key, NumberText(defaultValue), kLongKind, DecodeNumber<std::int64_t>);
}

void PrefsStore::SetVector2(const std::string& key, int x, int y) {
  // GetVector2 reads floats, so large ints may come back rounded: 16777217 is stored exactly but
  // reads as 16777216.
  SetString(key, NumberText(x) + "-" + NumberText(y));
}
void PrefsStore::SetVector2(const std::string& key, float x, float y) { SetString(key, FormatVector2(x, y)); }
engine::Vec2 PrefsStore::GetVector2(const std::string& key) {
  const std::string text = GetString(key);
  return OrThrow(DecodeVector2(text), key, text, kVectorKind);
}
engine::Vec2 PrefsStore::GetVector2(const std::string& key, engine::Vec2 defaultValue) {
  // The default takes the same route through text as a stored value. (-1, 2) becomes "-1-2", whose
  // first piece is empty, so OrThrow raises the error.
  return ReadText(key, FormatVector2(defaultValue.x, defaultValue.y), kVectorKind, DecodeVector2);
}

void PrefsStore::SetColor(const std::string& key, engine::Color value) { SetString(key, FormatColor(value)); }
engine::Color PrefsStore::GetColor(const std::string& key) {
  const std::string text = GetString(key);
  return OrThrow(DecodeColor(text), key, text, kColorKind);
}
engine::Color PrefsStore::GetColor(const std::string& key, engine::Color defaultValue) {
  return ReadText(key, FormatColor(defaultValue), kColorKind, DecodeColor);
}

void PrefsStore::SetList(const std::string& key, const std::vector<std::string>& values) {
  // Each element is a separate write; a Transaction around the call stores them together. After a
  // list of three, storing two leaves "s2" in place, and a read still returns three elements. Code
  // that shortens a list has to delete the leftover keys.
  for (std::size_t i = 0; i < values.size(); ++i) SetString(ElementKey(key, i), values[i]);
}
void PrefsStore::SetList(const std::string& key, const std::vector<int>& values) {
  for (std::size_t i = 0; i < values.size(); ++i) SetInt(ElementKey(key, i), values[i]);
}
void PrefsStore::SetList(const std::string& key, const std::vector<float>& values) {
  for (std::size_t i = 0; i < values.size(); ++i) SetFloat(ElementKey(key, i), values[i]);
}
void PrefsStore::SetList(const std::string& key, const std::vector<bool>& values) {
  for (std::size_t i = 0; i < values.size(); ++i) SetBool(ElementKey(key, i), values[i]);
}

std::vector<std::string> PrefsStore::GetListStrings(const std::string& key) {
  // The getters are overloaded and cannot be passed by name alone; the lambda picks the form
  // without a default.
  return ReadList<std::string>(key, [](const std::string& element) { return GetString(element); });
}
std::vector<int> PrefsStore::GetListInts(const std::string& key) {
  return ReadList<int>(key, [](const std::string& element) { return GetInt(element); });
}
std::vector<float> PrefsStore::GetListFloats(const std::string& key) {
  return ReadList<float>(key, [](const std::string& element) { return GetFloat(element); });
}
std::vector<bool> PrefsStore::GetListBools(const std::string& key) {
  // One bad element throws out of the whole read, and the elements already collected are lost.
  return ReadList<bool>(key, [](const std::string& element) { return GetBool(element); });
}

bool PrefsStore::ParseBool(std::string_view text) { return OrThrow(DecodeBool(text), text, kBoolKind); }
std::int64_t PrefsStore::ParseLong(std::string_view text) {
  return OrThrow(DecodeNumber<std::int64_t>(text), text, kLongKind);
}
engine::Vec2 PrefsStore::ParseVector2(std::string_view text) {
  return OrThrow(DecodeVector2(text), text, kVectorKind);
}
engine::Color PrefsStore::ParseColor(std::string_view text) {
  return OrThrow(DecodeColor(text), text, kColorKind);
}

// SetVector2 stores this text and GetVector2 decodes its default from it, so the format and
// DecodeVector2 must change together.
std::string PrefsStore::FormatVector2(float x, float y) { return NumberText(x) + "-" + NumberText(y); }
std::string PrefsStore::FormatColor(engine::Color value) {
  // The order must match DecodeColor; changing it would swap the channels of colours already
  // saved.
  return NumberText(value.a) + "-" + NumberText(value.r) + "-" + NumberText(value.g) + "-" +
         NumberText(value.b);
}

}  // namespace game
