/*
 * Plays the campaign unattended, mission after mission, and reports every attempt. Run loops over
 * missions and retries; before an attempt it may call Shop, which spends the saved currency
 * through the garage's own button handlers, and then Play fights the battle with the autoplay bot
 * and reads the result. The parts share the saved game: the mission index, gun and upgrades chosen
 * in one scene are picked up in the next. Time passes only through step(), so each scene change or
 * button press is followed by steps before its effect is relied on.
 */
#include "game/bot/CampaignBot.hpp"

#include <cstdio>

#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"
#include "engine/scene/AssetDatabase.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/garage/WeaponLoadout.hpp"
#include "game/garage/Weapons.hpp"
#include "game/missions/MissionsGamePlay.hpp"
#include "game/persistence/CurrencyManagement.hpp"
#include "game/persistence/PrefsStore.hpp"

namespace game {

namespace {
// The order of buying within one pass of Shop; when coins run short, the earlier kinds get them.
constexpr UpgradeTypes kUpgradeOrder[] = {UpgradeTypes::Damage, UpgradeTypes::ShootingRate,
                                          UpgradeTypes::Range, UpgradeTypes::Recoiling};
}  // namespace

// The four level labels follow the numeric order of UpgradeTypes, in which Play fills the array.
// Text beyond the buffer is cut off, not written past its end.
std::string CampaignAttempt::Line() const {
  char line[256];
  std::snprintf(line, sizeof line,
                "mission=%d attempt=%d %s kills=%d time=%s reward=%d coins=%d diamonds=%d gun=%s range=%d "
                "damage=%d rate=%d recoil=%d",
                mission, attempt, won ? "Won" : "Lost", kills, MissionsGamePlay::Formatedtime(time).c_str(),
                reward, coins, diamonds, gun.c_str(), levels[0], levels[1], levels[2], levels[3]);
  return line;
}

// Runs whole frames, so it can overshoot by part of one, and it relies on step() advancing game
// time.
void CampaignBot::StepSeconds(float seconds) {
  const double until = host.GameTime() + seconds;
  while (host.GameTime() < until) step();
}

// Starts from the saved mission and stops with false at the first one not won in 1 + maxRetries
// attempts: with maxRetries 2, that is after three losses. Shopping comes before retries too, so
// coins left by the last battle can help the next.
bool CampaignBot::Run(const std::function<void(const CampaignAttempt&)>& report) {
  const auto missions = engine::Assets().Load<MissionsList>("data/missions.json");
  const int count = static_cast<int>(missions->Missions.size());
  for (int mission = MissionsGamePlay::CurrentMissionIndex(); mission >= 0 && mission < count; ++mission) {
    bool won = false;
    for (int attempt = 1; attempt <= 1 + maxRetries && !won; ++attempt) {
      if (buys) Shop();
      const CampaignAttempt a = Play(mission, attempt);
      report(a);
      won = a.won;
    }
    if (!won) return false;
  }
  return true;
}

Weapons* CampaignBot::OpenGarage() {
  engine::SceneManager::LoadScene(0);
  step();
  // The menu scene holds the garage screen, hidden until opened.
  engine::GameObject* screen = host.Find("Garage", true);
  if (!screen || !screen->GetComponent<Weapons>()) {
    engine::Log::Error("CampaignBot: the menu scene has no garage screen; nothing is bought");
    return nullptr;
  }
  screen->SetActive(true);
  StepSeconds(0.2f);
  return screen->GetComponent<Weapons>();
}

// Buys in two stages, guns first and upgrades after, because a locked gun priced in coins that is
// still too dear holds back all upgrade spending.
void CampaignBot::Shop() {
  Weapons* garage = OpenGarage();
  if (!garage || garage->WeaponsList().empty()) return;
  const int guns = static_cast<int>(garage->WeaponsList().size());
  auto show = [&](int index) {
    while (garage->CurrentSelection() > index) garage->OnPreviousButton();
    while (garage->CurrentSelection() < index) garage->OnNextButton();
    StepSeconds(0.1f);  // the model swap tells the upgrades which gun is shown
  };
  bool savingForAGun = false;
  // Guns are tried in list order. With 500 coins and locked guns at 300 and 400 coins, the first
  // is bought, and the 200 left stop the scan at the second. A gun too dear in another currency is
  // passed over, since saving coins would not help to buy it.
  for (int i = 0; i < guns; ++i) {
    const WeaponObject& gun = garage->WeaponsList()[static_cast<size_t>(i)];
    if (!gun.IsLocked()) continue;
    if (CurrencyManagement::Get(gun.PriceType) >= gun.Price) {
      show(i);
      garage->OnPurchaseButton();
      StepSeconds(0.1f);
    } else if (gun.PriceType == Currencies::Money) {
      savingForAGun = true;  // nothing more until this one is bought
      break;
    }
  }
  // The last unlocked gun in the list counts as best; its figures are not compared.
  int best = -1;
  for (int i = 0; i < guns; ++i)
    if (!garage->WeaponsList()[static_cast<size_t>(i)].IsLocked()) best = i;
  if (best < 0) return;
  show(best);
  garage->OnSelectButton();
  // The best gun is selected even when saving, so the coming battle uses it.
  if (savingForAGun) return;
  // Passes repeat until one buys nothing, raising each kind by at most one press per pass, which
  // spreads the coins. Success is judged by the level having risen, so a refused press cannot keep
  // the loop going.
  for (bool bought = true; bought;) {
    bought = false;
    for (UpgradeTypes kind : kUpgradeOrder) {
      const int level = garage->GetLevel(kind);
      if (level >= UpgradeItem::MaxUpgradeLevel ||
          CurrencyManagement::Get(Currencies::Money) < garage->GetPrice(kind))
        continue;
      garage->UpgradeButtonPressed(kind);
      bought = bought || garage->GetLevel(kind) > level;
    }
  }
}

CampaignAttempt CampaignBot::Play(int mission, int attempt) {
  CampaignAttempt a;
  a.mission = mission;
  a.attempt = attempt;
  MissionsGamePlay::SetCurrentMissionIndex(mission);
  engine::SceneManager::LoadScene("Game");
  step();
  const double start = host.GameTime();
  double decided = -1;
  // The limit counts frames at 60 to the second, so 10 seconds allow 600 steps, and it still ends
  // the attempt if game time stands still.
  const int maxFrames = static_cast<int>(maxSecondsPerAttempt * 60);
  for (int frame = 0; frame < maxFrames; ++frame) {
    const MissionsGamePlay* run = MissionsGamePlay::INSTENCE.Get();
    const MissionOutcome outcome = run ? run->Outcome() : MissionOutcome{};
    // The time is taken when the outcome is decided, though the loop runs on until it is shown:
    // start 2, decided 42 and shown 45 give 40 seconds.
    if (decided < 0 && outcome.decided) decided = host.GameTime();
    if (outcome.shown) {
      a.won = outcome.won;
      a.kills = run->KillsCount;
      a.time = static_cast<float>(decided - start);
      a.reward = outcome.won ? run->Reward : 0;
      break;
    }
    bot.Drive(host);
    step();
  }
  // Let go of the fire button, so the next battle starts with a fresh press.
  engine::InputState& input = host.System<engine::InputState>();
  if (input.GetMouseButton(0)) {
    input.QueuePointerUp(input.MousePosition());
    step();
  }
  // Read after the battle from the scene still loaded: the loadout names the gun, and the saved
  // game holds its levels, 0 for a kind without an entry.
  if (const WeaponLoadout* loadout = host.FindObjectOfType<WeaponLoadout>()) {
    a.gun = loadout->GunId();
    for (int k = 0; k < 4; ++k)
      a.levels[static_cast<size_t>(k)] =
          PrefsStore::GetInt(UpgradeItem::UpgradeKey(a.gun, static_cast<UpgradeTypes>(k)), 0);
  }
  a.coins = CurrencyManagement::Get(Currencies::Money);
  a.diamonds = CurrencyManagement::Get(Currencies::Diamonds);
  return a;
}

}  // namespace game
