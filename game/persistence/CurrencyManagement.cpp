/*
 * Keeps the coin and diamond balances as integers in the preference store, under keys hashed from
 * the currency names. Get without a default seeds a missing balance before reading it, and Add,
 * Deduct, IsEnough and Purchase all read through it. Changes end in Set, which stores first and
 * then raises the shared event; seeding raises nothing. A scene's own starting amounts count only
 * if Awake runs before the first such read.
 */
#include "game/persistence/CurrencyManagement.hpp"

#include <cstdint>

#include "engine/core/Engine.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "game/persistence/PrefsStore.hpp"

namespace game {

ENGINE_ENUM(Currencies, {"Money", 0}, {"Diamonds", 1});
ENGINE_RECORD(CurrencyDefaultValue) {
  Field("id", &CurrencyDefaultValue::id);
  Field("Currency", &CurrencyDefaultValue::Currency);
  Field("DefaultAmount", &CurrencyDefaultValue::DefaultAmount).Min(0);
}
ENGINE_COMPONENT(CurrencyManagement) { Field("DefaultValues", &CurrencyManagement::DefaultValues); }

namespace {
const engine::StaticReset reset([] { CurrencyManagement::OnCurrencyChange().Clear(); });

// Callers compute in 64 bits, where two ints cannot overflow, and this keeps the low 32 bits:
// 2147483647 + 1 becomes -2147483648.
int Wrap(std::int64_t v) { return static_cast<int>(static_cast<std::uint32_t>(v)); }
}  // namespace

engine::Event<>& CurrencyManagement::OnCurrencyChange() {
  static engine::Event<> event;
  return event;
}

const char* CurrencyManagement::Name(Currencies c) { return c == Currencies::Money ? "Money" : "Diamonds"; }

// Even positions feed h1 and odd ones h2, in unsigned arithmetic that wraps; a zero unit ends the
// text. For "a", h1 is 177573 ^ 97 = 177604 and h2 stays 5381. Any change to the result moves the
// keys, so stored balances would no longer be found and would be seeded anew.
int CurrencyManagement::StringHash(const std::u16string& text) {
  std::uint32_t h1 = 5381, h2 = 5381;
  for (size_t i = 0; i < text.size(); i += 2) {
    if (text[i] == 0) break;
    h1 = (h1 * 33u) ^ text[i];
    if (i + 1 >= text.size() || text[i + 1] == 0) break;
    h2 = (h2 * 33u) ^ text[i + 1];
  }
  return static_cast<int>(h1 + h2 * 1566083941u);
}

std::string CurrencyManagement::COINS_PREFS_KEY(Currencies currency) {
  std::u16string name;
  for (const char* p = Name(currency); *p; ++p) name.push_back(static_cast<char16_t>(std::tolower(*p)));
  return std::to_string(StringHash(name));
}

int CurrencyManagement::StartingBalance(Currencies c) { return c == Currencies::Money ? 500 : 30; }

void CurrencyManagement::SetDefault(Currencies c, int value) {
  if (!PrefsStore::HasKey(COINS_PREFS_KEY(c))) PrefsStore::SetInt(COINS_PREFS_KEY(c), value);
}

// The presence of the balance is the mark that it was seeded: a marker of its own could disagree with
// the balance, and saves made before seeding moved here carry none.
void CurrencyManagement::Seed(Currencies c) { SetDefault(c, StartingBalance(c)); }

void CurrencyManagement::Set(Currencies c, int value) {
  PrefsStore::SetInt(COINS_PREFS_KEY(c), value);
  // The value is already stored here, so a listener that calls Get reads the new balance.
  if (OnCurrencyChange().Count() > 0) OnCurrencyChange().Invoke();
}

void CurrencyManagement::Add(Currencies c, int value) {
  // Get seeds first, so adding 50 to a Money balance never stored gives 550.
  Set(c, Wrap(static_cast<std::int64_t>(Get(c)) + value));
}
int CurrencyManagement::Get(Currencies c) {
  Seed(c);
  return PrefsStore::GetInt(COINS_PREFS_KEY(c));
}
int CurrencyManagement::Get(Currencies c, int defaultValue) {
  return PrefsStore::GetInt(COINS_PREFS_KEY(c), defaultValue);
}
bool CurrencyManagement::IsEnough(Currencies c, int required) { return Get(c) >= required; }

void CurrencyManagement::Deduct(Currencies c, int amount) {
  const int balance = Get(c);
  if (balance >= amount) Set(c, Wrap(static_cast<std::int64_t>(balance) - amount));
}

bool CurrencyManagement::Purchase(Currencies c, int price, const std::function<void()>& store) {
  if (!IsEnough(c, price)) return false;
  // A kill or a full disk between the payment and what it pays for would take the coins and give
  // nothing: both go in one group.
  PrefsStore::Transaction purchase;
  // Listeners hear of the payment here, before store has run and before the commit.
  Deduct(c, price);
  store();
  purchase.Commit();
  return true;
}

void CurrencyManagement::Awake() {
  // If a currency is listed twice the first entry wins, because SetDefault skips a key that
  // exists.
  for (const CurrencyDefaultValue& d : DefaultValues) SetDefault(d.Currency, d.DefaultAmount);
}

}  // namespace game
