#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "game/persistence/Currencies.hpp"

namespace game {

/// A designer's starting balance for one currency.
struct CurrencyDefaultValue {
  std::string id;  // label in the designer's list, "Money[500]"; never read by the game
  Currencies Currency = Currencies::Money;
  int DefaultAmount = 0;
};

/// Coin and diamond balances in the preference store. The static operations are the whole
/// currency API. A new game starts with the starting balances: the first operation on a balance
/// that was never stored stores its starting balance first, whichever scene runs it, so a balance
/// that was stored once (even one spent to 0) is never seeded again. A component in a scene may seed
/// other amounts at its creation, before anything uses them.
class CurrencyManagement : public engine::Component {
 public:
  /// Amounts this scene's component stores, at its creation, for balances never stored before.
  std::vector<CurrencyDefaultValue> DefaultValues;

  /// Raised once after every Set or Add (also by a successful Deduct); lives across scenes.
  static engine::Event<>& OnCurrencyChange();

  /// The balance's preference key: the lower-cased currency name through the 32-bit string
  /// hash below, in signed decimal ("1601797866" for Money, "597646743" for Diamonds).
  static std::string COINS_PREFS_KEY(Currencies currency);
  /// The 32-bit hash of a text's UTF-16 code units that the balance keys are built from.
  static int StringHash(const std::u16string& text);
  /// What a new game holds: 500 coins and 30 diamonds.
  static int StartingBalance(Currencies currency);
  /// Stores `defaultValue` when no balance is stored; no notification.
  static void SetDefault(Currencies currency, int defaultValue);
  static void Set(Currencies currency, int newValue);
  static void Add(Currencies currency, int value);
  static int Get(Currencies currency);
  /// The stored balance, or `defaultValue` while none is stored; the one operation that seeds nothing.
  static int Get(Currencies currency, int defaultValue);
  static bool IsEnough(Currencies currency, int requiredCoins);
  /// Pays `coinsToDeduct` when the balance covers it; otherwise changes nothing.
  static void Deduct(Currencies currency, int coinsToDeduct);

  /// One purchase as one group of writes: when the balance of `currency` covers `price`, pays it
  /// (Deduct) and runs `store`, the writes of what is bought, in one PrefsStore::Transaction, so
  /// that the payment is never stored without what it pays for, and yields true. A short balance writes
  /// nothing and yields false.
  static bool Purchase(Currencies currency, int price, const std::function<void()>& store);
  static const char* Name(Currencies currency);

 protected:
  void Awake() override;

 private:
  // Stores the starting balance when no balance is stored yet.
  static void Seed(Currencies currency);
};

}  // namespace game
