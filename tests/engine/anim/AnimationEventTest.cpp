/*
 * Steps animators whose clips carry timed events and checks how often, in what order and on which
 * receivers those events call methods. Clips and controllers are written as JSON assets, an object
 * is built from them, frames are run, and the object's EventProbe is read: shots counts Shoot
 * calls, said collects the strings given to Say, and total sums the numbers given to Add. An asset
 * has to be written before the controller or scene that names it is loaded. Some tests lengthen
 * the frame to 1/3 s so that several clip loops fall into one step.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "tests/engine/anim/AnimFixture.hpp"

using animtest::EventProbe;
using animtest::HoldClip;
using engine::Animator;

namespace {

// The player's set-up: an idle base layer, and layer 1 playing `attackClip` while "Attack",
// at the speed of "AttackSpeed".
std::string PlayerController(const std::string& attackClip) {
  // Layer 1 gives no "weight", so it starts at 0 and fires no events until a test raises it with
  // SetLayerWeight(1, ...). The transitions give no duration, so the layer follows the Bool by a
  // cut rather than a fade.
  return R"({"parameters": [{"name": "Attack", "type": "Bool"}, {"name": "AttackSpeed", "type": "Float", "default": 1}],
    "layers": [
      {"name": "Base", "states": [{"name": "Idle", "clip": "anims/idle.json"}]},
      {"name": "Attack", "defaultState": "Empty",
       "states": [{"name": "Empty", "clip": null},
                  {"name": "Attack", "clip": ")" +
         attackClip + R"(", "speedParameter": "AttackSpeed"}],
       "transitions": [
         {"from": "Empty", "to": "Attack", "conditions": [{"parameter": "Attack", "mode": "If"}]},
         {"from": "Attack", "to": "Empty", "conditions": [{"parameter": "Attack", "mode": "IfNot"}]}]}]})";
}

// One looping state playing `clip`.
std::string SingleState(const std::string& clip) {
  return R"({"layers": [{"name": "Base", "states": [{"name": "Play", "clip": ")" + clip + R"("}]}]})";
}

// Writes the clips that the tests share. A test adds its own controller on top, since that decides
// which clip plays and how.
class Events : public animtest::AnimWorld {
 protected:
  void SetUp() override {
    AnimWorld::SetUp();
    Write("anims/idle.json", HoldClip(1, "Arm", "position", "[1, 0, 0]"));
    // The event time falls between frame ends at the attack speeds used here: at 60 frames a
    // second, 0.3141 s is 18.8 frames at speed 1 and 9.4 at speed 2. A crossing therefore never
    // hangs on how a frame boundary rounds.
    Write("anims/attack.json",
          HoldClip(0.5f, "Arm", "position", "[0, 4, 0]", R"([{"time": 0.3141, "method": "Shoot"}])"));
    Write("anims/silent.json", HoldClip(0.5f, "Arm", "position", "[0, 4, 0]"));
    // The events stand out of time order on purpose, so the expected "ab" sequences also prove
    // that firing follows the event times and not the order in the file.
    Write("anims/tick.json", HoldClip(0.1f, "Arm", "position", "[0, 0, 1]", R"([
        {"time": 0.07, "method": "Say", "argument": "b"}, {"time": 0.02, "method": "Say", "argument": "a"},
        {"time": 0.05, "method": "Add", "argument": 2}])"));
  }
};

struct RateCase {
  const char* clip;
  float attackSpeed;
  int perSecond;
};

class FireRate : public Events, public ::testing::WithParamInterface<RateCase> {};

TEST_P(FireRate, AttackEventsFireOncePerLoopScaledByAttackSpeed) {
  Write("anims/player.json", PlayerController(GetParam().clip));
  Animator& a = Hero("anims/player.json");
  EventProbe& gun = Probe();
  a.SetFloat("AttackSpeed", GetParam().attackSpeed);
  // The layer weight is still 0 and "Attack" is false here, so this half second must pass without
  // a shot.
  animtest::AnimWorld::Seconds(0.5f);
  EXPECT_EQ(gun.shots, 0) << "shots before the fire flag";

  a.SetLayerWeight(1, 1);
  a.SetBool("Attack", true);
  // Each second is counted by itself, so a shot lost or doubled at a loop boundary shows up in the
  // second where it happens instead of cancelling out over five.
  for (int second = 1; second <= 5; ++second) {
    const int before = gun.shots;
    Seconds(1);
    EXPECT_EQ(gun.shots - before, GetParam().perSecond) << "in second " << second;
  }
  // Release undoes both switches: the weight mutes the layer, and the Bool sends it back to the
  // state without a clip.
  a.SetLayerWeight(1, 0);
  a.SetBool("Attack", false);
  const int held = gun.shots;
  Seconds(2);
  EXPECT_EQ(gun.shots, held) << "shots after release";
}

// The silent clip has the same length and pose as the attack clip but no events. Its row expects 0
// shots and so shows that looping alone does not call anything.
INSTANTIATE_TEST_SUITE_P(Table, FireRate,
                         ::testing::Values(RateCase{"anims/attack.json", 1, 2},
                                           RateCase{"anims/attack.json", 2, 4},
                                           RateCase{"anims/attack.json", 2.5f, 5},
                                           RateCase{"anims/attack.json", 3, 6},
                                           RateCase{"anims/silent.json", 2, 0}));

TEST_F(Events, ABigStepFiresEveryCrossingOfEveryLoopInTimeOrder) {
  Write("anims/tick-only.json", SingleState("anims/tick.json"));
  // The extra component is a second EventProbe on the same object; an event has to reach both of
  // them.
  Hero("anims/tick-only.json", R"(, {"type": "EventProbe"})");
  world->Runner().SetFrameSeconds(1.0f / 3);  // the longest frame: three loops and a bit
  world->Step();
  const auto& comps = world->Get("Hero").Components();
  // Index 0 is left out because the static_cast is unchecked and is valid only for the probes that
  // follow.
  for (size_t i = 1; i < comps.size(); ++i) {
    auto& p = static_cast<EventProbe&>(*comps[i]);
    EXPECT_EQ(p.said, "abababa") << "receiver " << i;
    EXPECT_EQ(p.total, 3 * 2) << "receiver " << i;
  }
  // The second step runs from 0.333 to 0.667 s. It starts with the "b" at 0.37 and ends with the
  // "a" at 0.62, because the next "b" at 0.67 is not reached yet. Four more Add events bring the
  // count to 7.
  world->Step();
  EXPECT_EQ(Probe().said,
            "abababa"
            "bababa");
  EXPECT_EQ(Probe().total, 7 * 2);
}

// Both ends of the clip are edge cases: an event at time 0 must fire in the first step although no
// time lies before it, and one at exactly the length must fire once while the finished clip goes
// on holding its last pose.
TEST_F(Events, ANonLoopingClipFiresEachEventOnceIncludingOneAtItsEnd) {
  Write("anims/once.json", HoldClip(0.5f, "Arm", "position", "[0, 0, 1]", R"([
      {"time": 0.5, "method": "Say", "argument": "end"}, {"time": 0, "method": "Say", "argument": "start"}])",
                                    false));
  Write("anims/once-only.json", SingleState("anims/once.json"));
  Hero("anims/once-only.json");
  world->Step();
  EXPECT_EQ(Probe().said, "start");
  Seconds(2);
  EXPECT_EQ(Probe().said, "startend");
}

TEST_F(Events, LayersAtWeightZeroFireNoEvents) {
  Write("anims/player.json", PlayerController("anims/attack.json"));
  Animator& a = Hero("anims/player.json");
  EventProbe& gun = Probe();
  a.SetFloat("AttackSpeed", 2);
  a.SetBool("Attack", true);
  Seconds(2);
  // The state machine of a layer runs on at weight 0; only its events and its share of the pose
  // are missing.
  EXPECT_EQ(a.CurrentStateName(1), "Attack");
  EXPECT_EQ(gun.shots, 0);
  // Any weight above 0 gives the full rate, so half weight still means 4 shots a second. The count
  // starts from 0, which shows that the events passed over while muted are not made up for.
  a.SetLayerWeight(1, 0.5f);
  Seconds(1);
  EXPECT_EQ(gun.shots, 4);

  // The base layer's own events stop as well when its weight is 0.
  Write("anims/tick-only.json", SingleState("anims/tick.json"));
  world->LoadSceneText(R"({"objects": [{"name": "Ticker", "components": [
      {"type": "Animator", "controller": "anims/tick-only.json"}, {"type": "EventProbe"}],
      "children": [{"name": "Arm"}]}]})");
  Animator& t = world->Get<Animator>("Ticker");
  t.SetLayerWeight(0, 0);
  Seconds(1);
  EXPECT_EQ(Probe("Ticker").said, "");
}

TEST_F(Events, TimeScaleZeroFreezesEventsAndTheirClock) {
  Write("anims/player.json", PlayerController("anims/attack.json"));
  Animator& a = Hero("anims/player.json");
  a.SetFloat("AttackSpeed", 2);
  a.SetLayerWeight(1, 1);
  a.SetBool("Attack", true);
  Seconds(1);
  ASSERT_EQ(Probe().shots, 4);
  // Compared with EXPECT_EQ below, not with a tolerance: the frozen steps must add no time at all,
  // not merely very little.
  const float at = a.NormalizedTime(1);
  engine::Time::SetTimeScale(0);
  Seconds(3);
  EXPECT_EQ(Probe().shots, 4);
  EXPECT_EQ(a.NormalizedTime(1), at);
  engine::Time::SetTimeScale(1);
  Seconds(1);
  EXPECT_EQ(Probe().shots, 8);
}

// The ways in which an event's receiver can stop the animator that is calling it at that moment.
enum class Act { DestroyObject, Deactivate, DisableAnimator, DestroyAnimator };

struct SelfStopCase {
  Act act;
  int shotsInThatFrame;  // Destroy waits for the end of the frame; the others stop at once
  bool objectRemains;
};

class SelfStop : public Events, public ::testing::WithParamInterface<SelfStopCase> {};

// The burst clip fires at 0.02 and 0.07 s of each 0.1 s loop, so one 1/3 s step holds 7 shots: six
// in three full loops and one at 0.32 s. The first shot makes the hero act on its own animator
// while the remaining six are still due in the same step.
TEST_P(SelfStop, AnEventThatStopsItsOwnAnimatorIsSafe) {
  Write("anims/burst.json", HoldClip(0.1f, "Arm", "position", "[0, 0, 1]", R"([
      {"time": 0.02, "method": "Shoot"}, {"time": 0.07, "method": "Shoot"}])"));
  Write("anims/burst-only.json", SingleState("anims/burst.json"));
  // The other animator comes after in the system's list, so the step must go on past the gap.
  world->LoadSceneText(R"({"objects": [
    {"name": "Hero", "components": [{"type": "Animator", "controller": "anims/burst-only.json"}, {"type": "EventProbe"}],
     "children": [{"name": "Arm"}]},
    {"name": "Other", "components": [{"type": "Animator", "controller": "anims/burst-only.json"}, {"type": "EventProbe"}],
     "children": [{"name": "Arm"}]}]})");
  EventProbe& hero = Probe("Hero");
  const Act act = GetParam().act;
  hero.onShoot = [act](EventProbe& p) {
    // shots already includes the current call, so the act runs on the first shot only. After a
    // Destroy the rest of the frame's shots still arrive here and must not repeat it.
    if (p.shots != 1) return;
    engine::GameObject& o = p.Owner();
    switch (act) {
      case Act::DestroyObject:
        engine::Destroy(o);
        break;
      case Act::Deactivate:
        o.SetActive(false);
        break;
      case Act::DisableAnimator:
        o.GetComponent<Animator>()->SetEnabled(false);
        break;
      case Act::DestroyAnimator:
        engine::Destroy(*o.GetComponent<Animator>());
        break;
    }
  };
  // The plain reference hero may dangle once the step has destroyed the object. The Ref turns
  // false in that case, so later reads go through it.
  engine::Ref<EventProbe> heroRef(hero);
  world->Runner().SetFrameSeconds(1.0f / 3);
  world->Step();
  ASSERT_EQ(static_cast<bool>(heroRef), GetParam().objectRemains);
  if (heroRef) {
    EXPECT_EQ(heroRef->shots, GetParam().shotsInThatFrame);
  }
  EventProbe& other = Probe("Other");
  EXPECT_EQ(other.shots, 7);
  // Three more steps bring the time to 4/3 s: 13 full loops give 26 shots and the one at 1.32 s
  // makes 27, which is 7 + 20.
  world->Step(3);
  if (heroRef) {
    EXPECT_EQ(heroRef->shots, GetParam().shotsInThatFrame) << "the stopped animator went on";
  }
  EXPECT_EQ(other.shots, 7 + 20);
  // Only the animator of "Other" is still registered. Disabling, deactivating and destroying must
  // each take the hero's animator out of the system.
  EXPECT_EQ(world->Engine().System<engine::AnimationSystem>().AnimatorCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Table, SelfStop,
                         ::testing::Values(SelfStopCase{Act::DestroyObject, 7, false},
                                           SelfStopCase{Act::Deactivate, 1, true},
                                           SelfStopCase{Act::DisableAnimator, 1, true},
                                           SelfStopCase{Act::DestroyAnimator, 7, true}));

// One second plays the 0.1 s clip ten times, so a faulty event comes up ten times but may be
// logged once. The two bad Add arguments, a string and a fraction, share a single warning because
// the check goes by method and not by event.
TEST_F(Events, EventsWithoutAReceiverOrWithAWrongArgumentWarnOnce) {
  engine::Log::SetEcho(false);
  engine::Log::Clear();
  Write("anims/odd.json", HoldClip(0.1f, "Arm", "position", "[0, 0, 1]", R"([
      {"time": 0.01, "method": "Reload"}, {"time": 0.02, "method": "Add", "argument": "two"},
      {"time": 0.03, "method": "Add", "argument": 1.5}, {"time": 0.04, "method": "Add", "argument": 3},
      {"time": 0.05, "method": "Say"}])"));
  Write("anims/odd-only.json", SingleState("anims/odd.json"));
  Hero("anims/odd-only.json");
  Seconds(1);
  EXPECT_EQ(Probe().total, 3 * 10) << "only the integer argument fits Add(int)";
  EXPECT_EQ(Probe().said, "") << "a missing string argument is the empty string";
  size_t reload = 0, add = 0;
  for (const engine::LogLine& l : engine::Log::Lines()) {
    // The comparison yields 0 or 1, so the sum is the number of log lines that contain the text.
    reload += l.text.find("\"Reload\"") != std::string::npos;
    add += l.text.find("EventProbe.Add takes a int") != std::string::npos;
  }
  EXPECT_EQ(reload, 1u);
  EXPECT_EQ(add, 1u);
  // The echo setting is global to the log, so it is switched back on for the tests that run
  // afterwards.
  engine::Log::SetEcho(true);
}

}  // namespace
