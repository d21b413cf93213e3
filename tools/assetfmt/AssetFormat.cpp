#include "tools/assetfmt/AssetFormat.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

namespace assetfmt {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::size_t kLineWidth = 100;
// What an entry is, then where it sits; everything else keeps its written order.
constexpr std::array<std::string_view, 7> kHeadKeys = {"name",     "prefab",   "type", "active",
                                                       "position", "rotation", "scale"};
// Nested lists read best after the entry's own fields.
constexpr std::array<std::string_view, 4> kTailKeys = {"set", "components", "children", "objects"};

// Head keys rank from -7 ("name") to -1 ("scale"), tail keys from 1 ("set") to 4 ("objects"), and
// all others 0 between them.
int Rank(const std::string& key) {
  if (auto it = std::find(kHeadKeys.begin(), kHeadKeys.end(), key); it != kHeadKeys.end())
    return static_cast<int>(it - kHeadKeys.begin()) - static_cast<int>(kHeadKeys.size());
  if (auto it = std::find(kTailKeys.begin(), kTailKeys.end(), key); it != kTailKeys.end())
    return 1 + static_cast<int>(it - kTailKeys.begin());
  return 0;
}

bool IsPlain(const Json& v) { return !v.is_structured(); }

// The shortest text that reads back as `v` exactly, kept a decimal ("2.0", not "2") so that it
// stays a decimal to the loader.
template <class F>
std::string Shortest(F v) {
  std::array<char, 48> text;
  const auto written = std::to_chars(text.data(), text.data() + text.size(), v).ptr;
  std::string s(text.data(), written);
  if (s.find_first_of(".e") == std::string::npos) s += ".0";
  return s;
}

// The game reads every decimal as a float, so a shorter text that reads back as the same float
// (and is still within a float field's range) is the same value to it: 0.40249999999999997 is
// written 0.4025. Otherwise the double's own shortest form, so a number is never made longer
// and a designer's "950.62106" stays as written.
std::string Decimal(double v) {
  std::string exact = Shortest(v);
  constexpr double kFloatMax = std::numeric_limits<float>::max();
  if (std::abs(v) > kFloatMax) return exact;  // refused by every field: left as written
  const float game = static_cast<float>(v);
  std::string shorter = Shortest(game);
  double back = 0;
  std::from_chars(shorter.data(), shorter.data() + shorter.size(), back);
  const bool same =
      std::bit_cast<std::uint32_t>(static_cast<float>(back)) == std::bit_cast<std::uint32_t>(game) &&
      std::abs(back) <= kFloatMax;
  return same && shorter.size() < exact.size() ? shorter : exact;
}

std::string Scalar(const Json& v) {
  if (v.is_number_float()) return Decimal(v.get<double>());
  return v.dump(-1, ' ', false, Json::error_handler_t::strict);
}

// column: where the value starts on its line (after the key), for the one-line check.
void Write(const Json& v, int indent, std::size_t column, std::string& out);

void WriteArray(const Json& v, int indent, std::size_t column, std::string& out) {
  if (v.empty()) {
    out += "[]";
    return;
  }
  if (std::all_of(v.begin(), v.end(), IsPlain)) {
    // Tried on one line first, with one column kept for a comma: from column 20, up to 79
    // characters fit.
    std::string line = "[";
    for (std::size_t i = 0; i < v.size(); ++i) line += (i ? ", " : "") + Scalar(v[i]);
    line += "]";
    // A long list of plain values reads better one per line than wrapped at a column.
    if (column + line.size() + 1 <= kLineWidth) {
      out += line;
      return;
    }
  }
  const std::string pad(static_cast<std::size_t>(indent + 2), ' ');
  out += "[\n";
  for (std::size_t i = 0; i < v.size(); ++i) {
    out += pad;
    Write(v[i], indent + 2, pad.size(), out);
    out += i + 1 < v.size() ? ",\n" : "\n";
  }
  out += std::string(static_cast<std::size_t>(indent), ' ') + "]";
}

void WriteObject(const Json& v, int indent, std::string& out) {
  if (v.empty()) {
    out += "{}";
    return;
  }
  std::vector<const std::string*> keys;
  for (auto it = v.begin(); it != v.end(); ++it) keys.push_back(&it.key());
  // Must be stable: keys of rank 0 compare equal and would otherwise lose their written order.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const std::string* a, const std::string* b) { return Rank(*a) < Rank(*b); });
  const std::string pad(static_cast<std::size_t>(indent + 2), ' ');
  out += "{\n";
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::string key = pad + Scalar(Json(*keys[i])) + ": ";
    out += key;
    // The key's length includes the indent, so it is the column where the value starts.
    Write(v.at(*keys[i]), indent + 2, key.size(), out);
    out += i + 1 < keys.size() ? ",\n" : "\n";
  }
  out += std::string(static_cast<std::size_t>(indent), ' ') + "}";
}

void Write(const Json& v, int indent, std::size_t column, std::string& out) {
  if (v.is_object())
    WriteObject(v, indent, out);
  else if (v.is_array())
    WriteArray(v, indent, column, out);
  else
    out += Scalar(v);
}

}  // namespace

std::string Format(std::string_view json) {
  Json doc;
  try {
    doc = Json::parse(json.begin(), json.end());
  } catch (const Json::parse_error& e) {
    // Callers can catch a standard exception without knowing the JSON library.
    throw std::runtime_error(e.what());
  }
  std::string out;
  Write(doc, 0, 0, out);
  out += '\n';
  return out;
}

int FirstLineOutOfForm(std::string_view text, std::string_view formatted) {
  const auto [at, _] = std::mismatch(text.begin(), text.end(), formatted.begin(), formatted.end());
  if (text.size() == formatted.size() && at == text.end()) return 0;
  return 1 + static_cast<int>(std::count(text.begin(), at, '\n'));
}

bool NameInForm(std::string_view fileName) {
  const size_t dot = fileName.rfind('.');
  const std::string_view stem = fileName.substr(0, dot), extension = fileName.substr(dot + 1);
  const auto word = [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); };
  if (dot == std::string_view::npos || extension.empty() ||
      !std::all_of(extension.begin(), extension.end(), word))
    return false;
  // Words of one or more characters: no leading, trailing or doubled underscore.
  bool afterWord = false;
  for (char c : stem) {
    if (c == '_' && afterWord)
      afterWord = false;
    else if (word(c))
      afterWord = true;
    else
      return false;
  }
  return afterWord;
}

}  // namespace assetfmt
