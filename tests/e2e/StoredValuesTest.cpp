// A returning player's saved game holding values the game cannot read or use (left by an old build or a
// hand edit), taken through the real menu's screens as a player goes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/prefs/Prefs.hpp"
#include "engine/ui/Button.hpp"
#include "game/customization/CustomizationManager.hpp"
#include "game/persistence/CurrencyManagement.hpp"
#include "tests/game/shell/MenuFixture.hpp"

namespace {

using game::Currencies;
using game::CurrencyManagement;
using game::PrefsStore;

class StoredValues : public menu::MenuScene {
 protected:
  void Visit(std::string_view button) {
    Click(button);
    world.StepSeconds(4);  // the missions screen lists its tiles over a few seconds
    Click("BackButton");
    world.Step();
  }
  engine::GameObject& DamageUpgrade() {
    engine::GameObject* panel = menu::Under(world.Get("Garage"), "UpgradeUI(Damage)");
    engine::GameObject* button = panel != nullptr ? menu::Under(*panel, "ButtonUpgrade") : nullptr;
    if (button == nullptr) ADD_FAILURE() << "no Damage upgrade button in the garage";
    return button != nullptr ? *button : world.Get("Garage");
  }
};

// Every screen opens; each bad value reads as its default and is replaced by it, with one warning naming
// it; and a level below 0 does not make an upgrade's price negative (which paid the player for it).
TEST_F(StoredValues, EveryScreenOpensAndEachValueItCannotUseReadsAsItsDefaultOnce) {
  struct Row {
    const char* key;
    std::function<void(const std::string&)> plant;
    const char* stored;  // what the key holds after the visit
  };
  const std::string coins = CurrencyManagement::COINS_PREFS_KEY(Currencies::Money);
  const Row rows[] = {
      {"sccfraw", [](const std::string& k) { PrefsStore::SetString(k, "loud"); }, "the float 1"},
      {"mission1", [](const std::string& k) { PrefsStore::SetString(k, "yes"); }, "the text \"true\""},
      {"mission2", [](const std::string& k) { PrefsStore::SetInt(k, 0); }, "the text \"true\""},
      {"SHOTGUN", [](const std::string& k) { PrefsStore::SetString(k, ""); }, "the text \"true\""},
      {"PISTOL_Damage", [](const std::string& k) { PrefsStore::SetInt(k, -1000); }, "the int 0"},
      {"PISTOL_Range", [](const std::string& k) { PrefsStore::SetFloat(k, 2.5f); }, "the int 0"},
      {"CAPSDA_purchased1", [](const std::string& k) { PrefsStore::SetString(k, "1"); },
       "the text \"false\""},
      {coins.c_str(), [](const std::string& k) { PrefsStore::SetString(k, "lots"); }, "the int 0"},
  };
  for (const Row& row : rows) row.plant(row.key);
  engine::Log::SetEcho(false);
  engine::Log::Clear();
  OpenAsReturningPlayer();
  Visit("PlayButton");
  Visit("GarageButton");
  Click("CustomizeButton");
  world.Step();
  game::CustomizationManager* outfits = world.Engine().FindObjectOfType<game::CustomizationManager>();
  ASSERT_TRUE(outfits && outfits->Cap);
  world.Click(outfits->Cap->Owner());  // the caps' tiles, with their purchase flags
  world.StepSeconds(1);
  Click("BackButton");
  world.Step();
  engine::Log::SetEcho(true);

  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    EXPECT_EQ(engine::Prefs().Describe(row.key), row.stored);
    int warnings = 0;
    for (const engine::LogLine& line : engine::Log::Lines())
      if (line.text.find(std::string("\"") + row.key + "\"") != std::string::npos) {
        EXPECT_EQ(line.level, engine::LogLevel::Warning) << line.text;
        ++warnings;
      }
    EXPECT_EQ(warnings, 1);
  }

  CurrencyManagement::Set(Currencies::Money, 1000);
  Click("GarageButton");
  world.StepSeconds(0.2f);
  world.Click(DamageUpgrade());
  world.Step();
  EXPECT_LT(CurrencyManagement::Get(Currencies::Money), 1000) << "the upgrade is paid for";
  EXPECT_EQ(PrefsStore::GetInt("PISTOL_Damage"), 1);
}

}  // namespace
