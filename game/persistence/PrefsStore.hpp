#pragma once
// The game's one gateway to persistent values: typed reads and writes on the active preference storage
// (engine::Prefs()), with text encodings for booleans, 64-bit integers, vectors, colours and lists.
//
// Stored texts, fixed on the device:
//   boolean  "true" / "false" (read back in any letter case, white space around ignored)
//   long     decimal digits, "-" first when negative
//   vector   x "-" y, e.g. (3, 4) -> "3-4", (1.5, 2) -> "1.5-2"
//   colour   a "-" r "-" g "-" b (alpha first), e.g. r=1 g=0.5 b=0 a=1 -> "1-1-0.5-0"
//   list     element i under key + i in decimal ("s0", "s1", ...); a list ends at the first absent key
// Numbers are written locale-independently: integers in plain decimal, floats in the shortest plain
// decimal form that reads back exactly (1.5 -> "1.5", 1 -> "1", 0.00001 -> "0.00001", never an exponent).
// Because "-" also separates vector and colour pieces, those pieces must not be negative: such text
// (and any unparsable text) fails to read with a FormatError.
//
// The reads with a default never fail on what is stored: a value they cannot give back (another kind,
// text that does not decode, a damaged row) reads as the default, which is stored in its place, with
// one warning in the log naming the key and what it held. Saved games outlive the builds that wrote
// them and can be edited by hand; a bad value must not keep the game from starting. Only the encoded
// reads without a default throw.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/prefs/PreferenceStorage.hpp"
#include "game/persistence/FormatError.hpp"

namespace game {

/// Static typed preference store; holds no state, every call goes to the active storage.
class PrefsStore {
 public:
  PrefsStore() = delete;

  /// Groups the writes made while it lives on the active storage: Commit stores them together, and
  /// a group left without Commit keeps none of them, in memory or on disk. For values that only make
  /// sense together, such as a win or a purchase.
  class Transaction {
   public:
    Transaction();
    /// True when the group is stored now. False when it was refused (nothing of it is kept) or when
    /// the file cannot take it now: the game then holds it and stores it as soon as it can (see
    /// engine::PreferenceStorage::Unsaved). The storage logs either.
    bool Commit();

   private:
    engine::PreferenceStorage::Transaction group;
  };

  /// True when a value of any kind is stored under `key`.
  static bool HasKey(const std::string& key);
  /// Removes every stored value.
  static void DeleteAll();
  /// Removes the value under `key`.
  static void DeleteKey(const std::string& key);

  /// Store the value as the storage's own kind, replacing whatever `key` held.
  static void SetString(const std::string& key, const std::string& value);
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);

  /// The stored text, or "" / the default when absent or stored as another kind (nothing is replaced:
  /// every value has a text form that other reads decode).
  static std::string GetString(const std::string& key);
  static std::string GetString(const std::string& key, const std::string& defaultValue);
  /// The stored value of that kind, or 0 / the default when absent; a value of another kind or beyond the
  /// kind's range is replaced by the default (see above).
  static int GetInt(const std::string& key);
  static int GetInt(const std::string& key, int defaultValue);
  /// As GetInt with a default, for a value the game can only use from `min` to `max` (a level, a
  /// position in a list): a stored int outside them is replaced by the default as well.
  static int GetInt(const std::string& key, int defaultValue, int min, int max);
  static float GetFloat(const std::string& key);
  static float GetFloat(const std::string& key, float defaultValue);

  /// Adds `value` to the int under `key` (0 when absent) and stores the sum, wrapping around at 32 bits.
  static void SetIntAdd(const std::string& key, int value);
  /// Adds `value` to the float under `key` (0 when absent) and stores the sum.
  static void SetFloatAdd(const std::string& key, float value);

  /// Stores "true" or "false".
  static void SetBool(const std::string& key, bool value);
  /// The stored boolean text; throws FormatError when absent or not a boolean.
  static bool GetBool(const std::string& key);
  /// `defaultValue` when absent (nothing is stored); otherwise the stored boolean, and a value that is not
  /// one is replaced by `defaultValue`.
  static bool GetBool(const std::string& key, bool defaultValue);

  /// Stores the 64-bit integer as decimal text.
  static void SetLong(const std::string& key, std::int64_t value);
  /// The stored decimal text; throws FormatError when absent or not a 64-bit integer.
  static std::int64_t GetLong(const std::string& key);
  /// `defaultValue` when absent; otherwise the stored integer, and a value that is not one is replaced.
  static std::int64_t GetLong(const std::string& key, std::int64_t defaultValue);

  /// Stores "x-y"; both are read back with GetVector2. Negative components make unreadable text.
  static void SetVector2(const std::string& key, int x, int y);
  static void SetVector2(const std::string& key, float x, float y);
  /// The stored vector; throws FormatError when absent or unparsable.
  static engine::Vec2 GetVector2(const std::string& key);
  /// As GetVector2, but an absent key reads `defaultValue` formatted and parsed back (so a negative
  /// default throws, unless a readable vector is stored), and an unreadable one is replaced by it.
  static engine::Vec2 GetVector2(const std::string& key, engine::Vec2 defaultValue);

  /// Stores "a-r-g-b". Negative components make unreadable text.
  static void SetColor(const std::string& key, engine::Color value);
  /// The stored colour; throws FormatError when absent or unparsable.
  static engine::Color GetColor(const std::string& key);
  /// As GetColor, but an absent key reads `defaultValue` formatted and parsed back, and an unreadable one
  /// is replaced by it.
  static engine::Color GetColor(const std::string& key, engine::Color defaultValue);

  /// Writes element i under key + i. Deletes nothing: elements beyond the list's end, left by an
  /// earlier longer list, stay stored.
  static void SetList(const std::string& key, const std::vector<std::string>& values);
  static void SetList(const std::string& key, const std::vector<int>& values);
  static void SetList(const std::string& key, const std::vector<float>& values);
  static void SetList(const std::string& key, const std::vector<bool>& values);

  /// Reads key + 0, key + 1, ... up to the first absent key (an absent key + "0" gives an empty list).
  /// GetListBools throws FormatError on an element that is not a boolean; GetListInts and GetListFloats
  /// replace an element of another kind by 0.
  static std::vector<std::string> GetListStrings(const std::string& key);
  static std::vector<int> GetListInts(const std::string& key);
  static std::vector<float> GetListFloats(const std::string& key);
  static std::vector<bool> GetListBools(const std::string& key);

  /// The text decoders behind the reads; each throws FormatError (without a key) on bad text.
  static bool ParseBool(std::string_view text);
  static std::int64_t ParseLong(std::string_view text);
  /// Splits at every "-": piece 0 is x, piece 1 is y, further pieces are ignored.
  static engine::Vec2 ParseVector2(std::string_view text);
  /// Splits at every "-": pieces 0 to 3 are a, r, g, b, further pieces are ignored.
  static engine::Color ParseColor(std::string_view text);

  /// The texts SetVector2 (float form) and SetColor store.
  static std::string FormatVector2(float x, float y);
  static std::string FormatColor(engine::Color value);
};

}  // namespace game
