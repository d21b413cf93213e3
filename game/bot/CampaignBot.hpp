#pragma once
#include <array>
#include <functional>
#include <string>

#include "engine/core/Engine.hpp"
#include "game/bot/AutoplayBot.hpp"

namespace game {

class Weapons;

/// One played mission: what happened and what the player held afterwards.
struct CampaignAttempt {
  int mission = 0;
  int attempt = 1;  // 1 for the first try, up to 1 + the retries
  bool won = false;
  int kills = 0;
  float time = 0;               // seconds of play
  int reward = 0;               // coins paid for a win
  int coins = 0, diamonds = 0;  // balances after the mission
  std::string gun;              // the gun the battle used
  std::array<int, 4> levels{};  // its upgrade levels, by UpgradeTypes

  /// "mission=3 attempt=1 Won kills=15 time=01:02 reward=450 coins=1210 diamonds=0 gun=RIFLE
  /// range=0 damage=2 rate=1 recoil=0"
  std::string Line() const;
};

/// Plays the campaign from the stored current mission to the last one, as a player who spends
/// sensibly: before each mission it opens the garage of the menu scene and buys, in this fixed
/// order, the guns of the catalogue one after the other (saving coins for the next coin gun; a
/// diamond gun is bought when the diamonds suffice), chooses the best unlocked gun, and once
/// every coin gun is owned buys upgrade levels for it in the order Damage, ShootingRate, Range,
/// Recoiling, round and round, while it can pay. A lost mission is retried up to `maxRetries` times.
class CampaignBot {
 public:
  /// `step` runs one engine frame (the caller's runner decides the frame time).
  CampaignBot(engine::Engine& engine, std::function<void()> step) : host(engine), step(std::move(step)) {}

  int maxRetries = 3;
  /// False plays with what the player owns and buys nothing (the campaign's fairness check).
  bool buys = true;
  float maxSecondsPerAttempt = 900;  // game time before an attempt counts as lost

  /// Plays to the end; `report` receives each attempt as it ends. False when a mission was
  /// still lost after its retries (the campaign stops there).
  bool Run(const std::function<void(const CampaignAttempt&)>& report);

 private:
  void Shop();
  Weapons* OpenGarage();
  CampaignAttempt Play(int mission, int attempt);
  void StepSeconds(float seconds);

  engine::Engine& host;
  std::function<void()> step;
  AutoplayBot bot;
};

}  // namespace game
