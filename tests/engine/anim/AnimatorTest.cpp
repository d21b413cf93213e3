/*
 * Drives an Animator through one two-layer controller and checks its state machine, crossfades,
 * layer blending, key interpolation and time scaling. Setters such as SetFloat and SetTrigger only
 * record a value; transitions are taken in the next world step, so a test sets, steps and then
 * reads. Each shared clip holds the arm at a position of its own, which lets the arm's position
 * tell which state is playing and how far a blend has come. Sixty steps make one second.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "tests/engine/anim/AnimFixture.hpp"

using animtest::HoldClip;
using engine::Animator;
using engine::Vec3;

namespace {

// Base layer: Idle <-> Run on the float "Speed" (crossfade in, cut out), Jump from any state on
// the trigger "Jump", back to Idle at its end. Layer 1 plays Attack over the arm while "Attack".
constexpr const char* kHero = R"({
  "parameters": [{"name": "Speed", "type": "Float"}, {"name": "Attack", "type": "Bool"},
                 {"name": "AttackSpeed", "type": "Float", "default": 1}, {"name": "Jump", "type": "Trigger"}],
  "layers": [
    {"name": "Base", "defaultState": "Idle",
     "states": [{"name": "Idle", "clip": "anims/idle.json"}, {"name": "Run", "clip": "anims/run.json"},
                {"name": "Jump", "clip": "anims/jump.json"}],
     "transitions": [
       {"from": "Idle", "to": "Run", "duration": 0.5,
        "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 0.5}]},
       {"from": "Run", "to": "Idle", "conditions": [{"parameter": "Speed", "mode": "Less", "threshold": 0.5}]},
       {"from": "Any", "to": "Jump", "conditions": [{"parameter": "Jump", "mode": "If"}]},
       {"from": "Jump", "to": "Idle", "hasExitTime": true, "exitTime": 1}]},
    {"name": "Attack",
     "states": [{"name": "Empty", "clip": null},
                {"name": "Attack", "clip": "anims/attack.json", "speedParameter": "AttackSpeed"}],
     "transitions": [
       {"from": "Empty", "to": "Attack", "conditions": [{"parameter": "Attack", "mode": "If"}]},
       {"from": "Attack", "to": "Empty", "conditions": [{"parameter": "Attack", "mode": "IfNot"}]}]}]})";

// The arm positions act as fingerprints: Idle is x = 1, Run x = 3, Jump y = 2 and Attack y = 4.
// Keep them distinct, since the expected blend values are computed from them.
class AnimatorFixture : public animtest::AnimWorld {
 protected:
  void SetUp() override {
    AnimWorld::SetUp();
    Write("anims/idle.json", HoldClip(1, "Arm", "position", "[1, 0, 0]"));
    Write("anims/run.json", HoldClip(1, "Arm", "position", "[3, 0, 0]"));
    // Jump is the one clip here that does not loop. At 0.2 s it lasts 12 steps, and the step
    // counts of the trigger tests rest on that.
    Write("anims/jump.json", HoldClip(0.2f, "Arm", "position", "[0, 2, 0]", "[]", false));
    // The attack clip also turns the hand, which no base layer clip touches. That lets a test see
    // what an upper layer blends with when the base has no curve for a property.
    Write("anims/attack.json", R"({"length": 0.5, "loop": true, "curves": [
        {"path": "Arm", "property": "position", "keys": [{"time": 0, "value": [0, 4, 0]}]},
        {"path": "Arm/Hand", "property": "rotation", "keys": [{"time": 0, "value": [0, 90, 0]}]}]})");
    Write("anims/hero.json", kHero);
  }
  Vec3 Arm() { return T("Arm").LocalPosition(); }
};

// Both comparisons are strict: at exactly 0.5 neither Greater nor Less holds, so the layer stays
// where it is.
TEST_F(AnimatorFixture, FloatConditionsMoveBetweenStatesBothWays) {
  Animator& a = Hero("anims/hero.json");
  world->Step();
  EXPECT_EQ(a.CurrentStateName(0), "Idle");
  EXPECT_EQ(Arm(), Vec3(1, 0, 0));
  a.SetFloat("Speed", 0.5f);  // not greater than the threshold
  world->Step(5);
  EXPECT_EQ(a.CurrentStateName(0), "Idle");
  EXPECT_FALSE(a.IsInTransition(0));
  a.SetFloat("Speed", 0.6f);
  // 40 steps are 0.67 s, enough to get past the 0.5 s crossfade into Run.
  world->Step(40);
  EXPECT_EQ(a.CurrentStateName(0), "Run");
  EXPECT_EQ(Arm(), Vec3(3, 0, 0));
  a.SetFloat("Speed", 0.4f);
  world->Step();  // Run -> Idle is a cut
  EXPECT_EQ(a.CurrentStateName(0), "Idle");
  EXPECT_EQ(Arm(), Vec3(1, 0, 0));
}

// The arm's x is 1 + 2 * (time / 0.5). After 15 steps, 0.25 s, that is 2.0; after 24 steps, 0.4 s,
// it is 2.6. While the fade runs, the source remains the current state and the destination is
// reported as the next one.
TEST_F(AnimatorFixture, CrossfadeBlendsSourceAndDestinationOverItsDuration) {
  Animator& a = Hero("anims/hero.json");
  world->Step();
  a.SetFloat("Speed", 1);
  world->Step(15);  // a quarter second of the half-second fade
  EXPECT_TRUE(a.IsInTransition(0));
  EXPECT_EQ(a.CurrentStateName(0), "Idle");
  EXPECT_EQ(a.NextStateName(0), "Run");
  EXPECT_NEAR(Arm().x, 2.0f, 1e-3f);
  world->Step(9);  // 0.4 s: 80 % Run
  EXPECT_NEAR(Arm().x, 2.6f, 1e-3f);
  // This makes 31 steps, one more than the 30 of the fade, so the result does not depend on how
  // thirty added frame times round against 0.5.
  world->Step(7);
  EXPECT_FALSE(a.IsInTransition(0));
  EXPECT_EQ(a.CurrentStateName(0), "Run");
  EXPECT_EQ(Arm(), Vec3(3, 0, 0));
  // The destination played during the fade, so its time did not restart.
  EXPECT_NEAR(a.NormalizedTime(0), 31 / 60.0f, 1e-3f);
}

TEST_F(AnimatorFixture, TriggerIsConsumedByTheTransitionThatUsesItOnce) {
  Animator& a = Hero("anims/hero.json");
  world->Step();
  a.SetTrigger("Jump");
  world->Step();
  EXPECT_EQ(a.CurrentStateName(0), "Jump");
  EXPECT_EQ(Arm(), Vec3(0, 2, 0));
  world->Step(13);  // past the 0.2 s clip: exit time reached, back to Idle
  EXPECT_EQ(a.CurrentStateName(0), "Idle");
  // Half a second more is long enough for a trigger that was left set to show itself as another
  // jump.
  world->Step(30);
  EXPECT_EQ(a.CurrentStateName(0), "Idle") << "the trigger fired a second jump";
}

// Setting a trigger leaves it pending until some transition uses it. The second one is set while
// Jump plays, waits through the rest of the 12-step clip, and is taken when the layer leaves Jump.
TEST_F(AnimatorFixture, TriggerStaysSetUntilATransitionCanTakeIt) {
  Animator& a = Hero("anims/hero.json");
  world->Step();
  a.SetTrigger("Jump");
  world->Step();
  a.SetTrigger("Jump");  // already jumping: "Any" never re-enters the playing state
  world->Step(5);
  EXPECT_EQ(a.CurrentStateName(0), "Jump");
  // 15 steps have passed since the second trigger was set, so the first jump is over. Without the
  // waiting trigger the state would be Idle here.
  world->Step(10);  // the jump ends; the waiting trigger starts the next one at once
  EXPECT_EQ(a.CurrentStateName(0), "Jump");
  world->Step(15);
  EXPECT_EQ(a.CurrentStateName(0), "Idle");

  // No step lies between the two calls, so no transition gets to see the trigger.
  a.SetTrigger("Jump");
  a.ResetTrigger("Jump");
  world->Step(5);
  EXPECT_EQ(a.CurrentStateName(0), "Idle");
}

// The weight of layer 1 is left at its default of 0: the states change with the Bool even though
// the layer does not show in the pose.
TEST_F(AnimatorFixture, BoolConditionsDriveTheUpperLayer) {
  Animator& a = Hero("anims/hero.json");
  world->Step();
  EXPECT_EQ(a.CurrentStateName(1), "Empty");
  a.SetBool("Attack", true);
  world->Step();
  EXPECT_EQ(a.CurrentStateName(1), "Attack");
  EXPECT_TRUE(a.GetBool("Attack"));
  a.SetBool("Attack", false);
  world->Step();
  EXPECT_EQ(a.CurrentStateName(1), "Empty");
}

// Each row is a linear mix. At weight 0.25 the arm is 0.75 * (1, 0, 0) + 0.25 * (0, 4, 0) = (0.75,
// 1, 0) and the hand is turned by 0.25 * 90 = 22.5 degrees.
TEST_F(AnimatorFixture, UpperLayerOverridesTheBaseByItsWeight) {
  Animator& a = Hero("anims/hero.json");
  EXPECT_EQ(a.GetLayerWeight(0), 1.0f);
  EXPECT_EQ(a.GetLayerWeight(1), 0.0f);  // not given in the file
  a.SetBool("Attack", true);
  struct Row {
    float weight;
    Vec3 arm;     // between Idle's (1, 0, 0) and Attack's (0, 4, 0)
    float handY;  // between the rest pose's 0 and Attack's 90 degrees
  };
  // The last row goes back to weight 0 after full weight. The hand must return to its rest
  // rotation then, so a blend may not start from the pose that the previous frame left behind.
  for (const Row& r : {Row{0, {1, 0, 0}, 0}, Row{0.25f, {0.75f, 1, 0}, 22.5f}, Row{0.5f, {0.5f, 2, 0}, 45},
                       Row{1, {0, 4, 0}, 90}, Row{0, {1, 0, 0}, 0}}) {
    a.SetLayerWeight(1, r.weight);
    world->Step();
    EXPECT_NEAR(glm::distance(Arm(), r.arm), 0, 1e-4f) << "weight " << r.weight;
    EXPECT_NEAR(T("Hand").LocalEulerAngles().y, r.handY, 1e-2f) << "weight " << r.weight;
  }
  // A weight above the range is clamped to 1, not refused.
  a.SetLayerWeight(1, 7);
  EXPECT_EQ(a.GetLayerWeight(1), 1.0f);
}

// The yaw keys 350 and 10 are 20 degrees apart the short way, so the arm passes -5, 0 and 5 at
// quarter seconds. The long way round would give 180 at half a second instead of 0.
TEST_F(AnimatorFixture, KeysInterpolateLinearlyAndRotationsTakeTheShortWay) {
  Write("anims/wave.json", R"({"length": 2, "loop": false, "curves": [
      {"path": "", "property": "scale", "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 2, "value": [3, 1, 1]}]},
      {"path": "Arm/Hand", "property": "position",
       "keys": [{"time": 0.5, "value": [0, 0, 0]}, {"time": 1, "value": [4, 0, 0]}, {"time": 1.5, "value": [4, 8, 0]}]},
      {"path": "Arm", "property": "rotation",
       "keys": [{"time": 0, "value": [0, 350, 0]}, {"time": 1, "value": [0, 10, 0]}]}]})");
  Write("anims/one.json",
        R"({"layers": [{"name": "Base", "states": [{"name": "Wave", "clip": "anims/wave.json"}]}]})");
  Hero("anims/one.json");
  // Quarter-second frames end exactly on the key times 0.5, 1 and 1.5 and halfway between them, so
  // the expected values are whole keys or plain midpoints.
  world->Runner().SetFrameSeconds(0.25f);
  struct Row {
    float scaleX;
    Vec3 hand;
    float armYaw;
  };
  // Frame k ends at k/4 s; before the first key the first value holds, after the last the last.
  const Row rows[] = {{1.25f, {0, 0, 0}, -5}, {1.5f, {0, 0, 0}, 0},   {1.75f, {2, 0, 0}, 5},
                      {2, {4, 0, 0}, 10},     {2.25f, {4, 4, 0}, 10}, {2.5f, {4, 8, 0}, 10},
                      {2.75f, {4, 8, 0}, 10}, {3, {4, 8, 0}, 10},     {3, {4, 8, 0}, 10}};
  for (size_t k = 0; k < std::size(rows); ++k) {
    world->Step();
    EXPECT_NEAR(T("Hero").LocalScale().x, rows[k].scaleX, 1e-4f) << "frame " << k + 1;
    EXPECT_NEAR(glm::distance(T("Hand").LocalPosition(), rows[k].hand), 0, 1e-4f) << "frame " << k + 1;
    EXPECT_NEAR(T("Arm").LocalEulerAngles().y, rows[k].armYaw, 1e-2f) << "frame " << k + 1;
  }
}

// 30 steps at speed 0.5 play 0.25 s of the 1 s Idle clip. The freeze is then tried in the middle
// of a crossfade with a trigger pending, where time, pose and fade must all stand still.
TEST_F(AnimatorFixture, SpeedScalesStateTimeAndTimeScaleZeroFreezesEverything) {
  Animator& a = Hero("anims/hero.json");
  a.SetSpeed(0.5f);
  world->Step(30);
  EXPECT_NEAR(a.NormalizedTime(0), 0.25f, 1e-4f);
  a.SetSpeed(1);
  // "Speed" is a controller parameter that transitions compare with a threshold. It has nothing to
  // do with the playback speed that SetSpeed changes.
  a.SetFloat("Speed", 1);
  world->Step(15);
  const float x = Arm().x;
  const float t = a.NormalizedTime(0);
  engine::Time::SetTimeScale(0);
  a.SetTrigger("Jump");
  world->Step(60);
  EXPECT_EQ(a.NormalizedTime(0), t);
  EXPECT_EQ(Arm().x, x);
  EXPECT_EQ(a.NextStateName(0), "Run");
  engine::Time::SetTimeScale(1);
  // Half of the 0.5 s fade was left, which takes 15 of the 20 steps. The jump then has about 5
  // steps behind it, fewer than its 12, so it is still the current state.
  world->Step(20);  // the fade ends (it cannot be cut short), then the waiting trigger jumps
  EXPECT_EQ(a.CurrentStateName(0), "Jump");
}

TEST_F(AnimatorFixture, UnknownParametersWarnOncePerNameAndChangeNothing) {
  engine::Log::SetEcho(false);
  engine::Log::Clear();
  Animator& a = Hero("anims/hero.json");
  // The calls are repeated to show that one mistake gives one line and not one line per call,
  // which matters for code that sets parameters every frame.
  for (int i = 0; i < 3; ++i) {
    a.SetFloat("Sped", 2);
    a.SetTrigger("Speed");  // a Float, not a Trigger
    a.SetLayerWeight(4, 1);
  }
  // Reading an unknown name gives 0. It happens before the lines are counted, so it may not add a
  // second warning for "Sped" either.
  EXPECT_EQ(a.GetFloat("Sped"), 0.0f);
  EXPECT_EQ(a.GetFloat("Speed"), 0.0f);
  world->Step();
  EXPECT_EQ(a.CurrentStateName(0), "Idle");
  size_t sped = 0, speed = 0, layer = 0;
  for (const engine::LogLine& l : engine::Log::Lines()) {
    EXPECT_EQ(l.level, engine::LogLevel::Warning) << l.text;
    sped += l.text.find("\"Sped\"") != std::string::npos;
    speed += l.text.find("\"Speed\" is a Float, not a Trigger") != std::string::npos;
    layer += l.text.find("no layer 4") != std::string::npos;
  }
  EXPECT_EQ(sped, 1u);
  EXPECT_EQ(speed, 1u);
  EXPECT_EQ(layer, 1u);
  engine::Log::SetEcho(true);
}

// A disabled animator leaves the system's list and so gets no steps, but it still accepts and
// keeps parameters.
TEST_F(AnimatorFixture, ParametersSurviveDisablingAndStepsResumeOnEnable) {
  Animator& a = Hero("anims/hero.json");
  auto& system = world->Engine().System<engine::AnimationSystem>();
  EXPECT_EQ(system.AnimatorCount(), 1u);
  world->Step(6);
  a.SetEnabled(false);
  EXPECT_EQ(system.AnimatorCount(), 0u);
  a.SetFloat("Speed", 1);
  const float t = a.NormalizedTime(0);
  world->Step(10);
  EXPECT_EQ(a.NormalizedTime(0), t);
  a.SetEnabled(true);
  world->Step();
  // One step only begins the half-second fade, so Run shows up as the next state and not yet as
  // the current one.
  EXPECT_EQ(a.NextStateName(0), "Run");
  EXPECT_EQ(a.GetFloat("Speed"), 1.0f);
}

}  // namespace
