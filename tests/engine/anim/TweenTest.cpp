/*
 * Checks the easing curves by themselves and then Tween components as they move, turn and scale
 * objects in a running world. The Tweens fixture loads one object per call, holding a tween and an
 * EventProbe whose shots count the completions, and the tests step time and read the transform.
 * Much of it turns on when the start value is captured: it stays fixed through Restart, and
 * Recreate takes it again from the object's current value. Most moves go from 0 to 10 in one
 * second, so x reads as ten times the progress.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Tween.hpp"
#include "engine/scene/LoadError.hpp"
#include "tests/engine/anim/AnimFixture.hpp"

using engine::Ease;
using engine::Tween;
using engine::Vec3;

namespace {

struct EaseCase {
  Ease ease;
  const char* name;
  // May lie outside 0 to 1, since the Back and Elastic curves overshoot. An In curve and its Out
  // partner mirror each other, so their halves add up to 1: 0.292893 + 0.707107 for Sine,
  // -0.0876975 + 1.0876975 for Back.
  float half;  // the value at t = 0.5
};

class Easing : public ::testing::TestWithParam<EaseCase> {};

TEST_P(Easing, StartsAtZeroEndsAtOneWithoutJumpsAndPassesItsMidpoint) {
  const Ease e = GetParam().ease;
  EXPECT_EQ(Tween::Evaluate(e, 0), 0.0f);
  EXPECT_EQ(Tween::Evaluate(e, 1), 1.0f);
  // The ends are reached continuously, not only by clamping.
  EXPECT_NEAR(Tween::Evaluate(e, 0.001f), 0.0f, 0.02f);
  EXPECT_NEAR(Tween::Evaluate(e, 0.999f), 1.0f, 0.02f);
  EXPECT_NEAR(Tween::Evaluate(e, 0.5f), GetParam().half, 1e-4f);
  // Input outside 0 to 1 is clamped, so a frame that runs past the end of a tween cannot carry the
  // value beyond it.
  EXPECT_EQ(Tween::Evaluate(e, -1), 0.0f);
  EXPECT_EQ(Tween::Evaluate(e, 2), 1.0f);
}

// The name function makes a failing case show up by its curve instead of a number. GoogleTest
// accepts only letters, digits and underscores there, and the names must differ.
INSTANTIATE_TEST_SUITE_P(
    Table, Easing,
    ::testing::Values(
        EaseCase{Ease::Linear, "Linear", 0.5f}, EaseCase{Ease::InSine, "InSine", 0.292893f},
        EaseCase{Ease::OutSine, "OutSine", 0.707107f}, EaseCase{Ease::InOutSine, "InOutSine", 0.5f},
        EaseCase{Ease::InQuad, "InQuad", 0.25f}, EaseCase{Ease::OutQuad, "OutQuad", 0.75f},
        EaseCase{Ease::InOutQuad, "InOutQuad", 0.5f}, EaseCase{Ease::InCubic, "InCubic", 0.125f},
        EaseCase{Ease::OutCubic, "OutCubic", 0.875f}, EaseCase{Ease::InOutCubic, "InOutCubic", 0.5f},
        EaseCase{Ease::OutBack, "OutBack", 1.0876975f}, EaseCase{Ease::InBack, "InBack", -0.0876975f},
        EaseCase{Ease::OutBounce, "OutBounce", 0.765625f},
        EaseCase{Ease::OutElastic, "OutElastic", 1.015625f}),
    [](const auto& info) { return std::string(info.param.name); });

class Tweens : public animtest::AnimWorld {
 protected:
  /// A "Box" at `x` with a tween of `fields` whose onComplete calls the box's EventProbe.Shoot.
  Tween& Box(const std::string& fields, float x = 0, const std::string& name = "Box") {
    // The fields are pasted in after a comma and before another one, so they must be a non-empty
    // list without commas at its ends. Each call adds to the world, so boxes used side by side
    // need different names.
    world->LoadSceneText(R"({"objects": [{"name": ")" + name + R"(", "position": [)" + std::to_string(x) +
                         R"(, 0, 0], "components": [{"type": "Tween", )" + fields + R"(,
        "onComplete": [{"target": ".", "method": "EventProbe.Shoot"}]}, {"type": "EventProbe"}]}]})");
    return world->Get<Tween>(name);
  }
  float X(const std::string& name = "Box") { return T(name).LocalPosition().x; }
  int Completed(const std::string& name = "Box") { return Probe(name).shots; }
};

// Has no comma at its end; whatever is appended has to bring its own. Without an "ease" the move
// is linear, which the quarter-second checks of the Loops table rely on.
constexpr const char* kMove = R"("tweenType": "Move", "endValue": [10, 0, 0], "duration": 1)";

TEST_F(Tweens, MovesToTheEndValueAndCallsOnCompleteOnce) {
  Tween& t = Box(kMove);
  int listened = 0;
  // A listener added in code must be called as well as the one from the scene text, and just as
  // often.
  t.onComplete.AddListener([&] { ++listened; });
  EXPECT_TRUE(t.IsPlaying());
  Seconds(0.5f);
  EXPECT_NEAR(X(), 5, 1e-3f);
  EXPECT_EQ(Completed(), 0);
  Seconds(0.5f);
  // The end is compared exactly: the last frame must set the end value itself and not an
  // interpolation that comes close to it.
  EXPECT_EQ(X(), 10);
  EXPECT_TRUE(t.IsComplete());
  EXPECT_FALSE(t.IsPlaying());
  Seconds(2);
  EXPECT_EQ(Completed(), 1);
  EXPECT_EQ(listened, 1);
  EXPECT_EQ(X(), 10);
}

// The delay of 0.5 s is 30 steps, so the box has not moved after 29. After 60 steps it is half a
// second into the move, at 5.
TEST_F(Tweens, DelayHoldsTheFirstValue) {
  Box(std::string(kMove) + R"(, "delay": 0.5)");
  world->Step(29);
  EXPECT_EQ(X(), 0);
  world->Step(31);
  EXPECT_NEAR(X(), 5, 1e-3f);
  Seconds(0.5f);
  EXPECT_EQ(X(), 10);
}

// The checks must be in rising time order, because the test steps by the difference between one
// and the next. last is compared only when the tween completes.
struct LoopCase {
  const char* fields;
  std::vector<std::pair<float, float>> checks;  // (seconds since start, expected x)
  bool completes;
  float last;
};

class Loops : public Tweens, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(Loops, FollowTheLoopTypeAndCount) {
  Tween& t = Box(std::string(kMove) + ", " + GetParam().fields);
  float now = 0;
  for (auto [at, x] : GetParam().checks) {
    Seconds(at - now);
    now = at;
    EXPECT_NEAR(X(), x, 1e-3f) << "at " << at << " s";
  }
  // Twelve seconds is far beyond the 3 s of the longest finite row, so a tween that has not
  // completed by then is one that loops for ever.
  Seconds(12 - now);
  EXPECT_EQ(t.IsComplete(), GetParam().completes);
  EXPECT_EQ(Completed(), GetParam().completes ? 1 : 0);
  if (GetParam().completes) {
    EXPECT_EQ(X(), GetParam().last);
  }
}

// A Yoyo runs every second loop backwards, so an even count ends at the start, 0, and an odd one
// at 10. Going back mirrors the eased path: with InQuad at 1.5 s x is 10 * 0.5^2 = 2.5, where
// easing afresh from the far end would give 7.5.
INSTANTIATE_TEST_SUITE_P(
    Table, Loops,
    ::testing::Values(
        LoopCase{R"("loops": 2)", {{0.25f, 2.5f}, {1.25f, 2.5f}, {1.75f, 7.5f}}, true, 10},
        LoopCase{R"("loops": 2, "loopType": "Yoyo")", {{0.25f, 2.5f}, {1.25f, 7.5f}, {1.75f, 2.5f}}, true, 0},
        LoopCase{R"("loops": 3, "loopType": "Yoyo")", {{1.25f, 7.5f}, {2.25f, 2.5f}}, true, 10},
        LoopCase{R"("loops": 3, "loopType": "Yoyo", "ease": "InQuad")", {{1.5f, 2.5f}}, true, 10},
        LoopCase{R"("loops": -1, "loopType": "Yoyo")", {{0.25f, 2.5f}, {5.25f, 7.5f}, {8.5f, 5}}, false, 0},
        LoopCase{R"("loops": -1)", {{3.25f, 2.5f}, {10.75f, 7.5f}}, false, 0}));

// With the start at 1, "relative" makes the end 1 + 10 = 11, and "from" swaps the two ends. Both
// together run from 11 down to 1, with 6 in the middle.
struct EndsCase {
  const char* fields;
  float first, half, last;  // x of the box that starts at x = 1
};

class Ends : public Tweens, public ::testing::WithParamInterface<EndsCase> {};

TEST_P(Ends, RelativeAddsToTheStartAndFromPlaysBackwards) {
  Box(std::string(kMove) + GetParam().fields, 1);
  // Read before any step: a "from" tween must put the object at its far end on creation, or it
  // would show at the wrong place for a frame.
  EXPECT_EQ(X(), GetParam().first) << "at creation";
  Seconds(0.5f);
  EXPECT_NEAR(X(), GetParam().half, 1e-3f);
  Seconds(0.5f);
  EXPECT_EQ(X(), GetParam().last);
}

INSTANTIATE_TEST_SUITE_P(Table, Ends,
                         ::testing::Values(EndsCase{"", 1, 5.5f, 10},
                                           EndsCase{R"(, "relative": true)", 1, 6, 11},
                                           EndsCase{R"(, "from": true)", 10, 5.5f, 1},
                                           EndsCase{R"(, "relative": true, "from": true)", 11, 6, 1}));

TEST_F(Tweens, RestartKeepsTheCapturedStartWhileRecreateCapturesTheCurrentValue) {
  Tween& t =
      Box(R"("tweenType": "Move", "endValue": [10, 0, 0], "relative": true, "duration": 1, "delay": 0.25)");
  Seconds(1.25f);
  ASSERT_EQ(X(), 10);
  ASSERT_EQ(Completed(), 1);

  // The start captured at the beginning, 0, is kept, so the relative move runs from 0 to 10 again
  // and not from 10 to 20.
  t.Restart();
  EXPECT_EQ(X(), 0) << "Restart goes back to the first value at once";
  Seconds(0.2f);
  EXPECT_EQ(X(), 0) << "Restart waits for the delay again";
  Seconds(1.05f);
  EXPECT_EQ(X(), 10);
  EXPECT_EQ(Completed(), 2);

  t.Recreate();  // start captured now, at 10; plays because of autoPlay
  EXPECT_EQ(X(), 10);
  EXPECT_TRUE(t.IsPlaying());
  // 0.25 s of this is the delay, so the move is half done: 10 + 5 = 15.
  Seconds(0.75f);
  EXPECT_NEAR(X(), 15, 1e-3f);
  Seconds(0.5f);
  EXPECT_EQ(X(), 20);
  EXPECT_EQ(Completed(), 3);
}

TEST_F(Tweens, WithoutAutoPlayTheStartIsCapturedAtThePlayAndRecreateDoesNotPlay) {
  Tween& t = Box(
      R"("tweenType": "Move", "endValue": [10, 0, 0], "relative": true, "duration": 1, "autoPlay": false)");
  Seconds(1);
  EXPECT_FALSE(t.IsPlaying());
  T("Box").SetLocalPosition({5, 0, 0});  // the character moved before its victory pose
  // The relative end is taken from where the object stands at this call, 5 + 10 = 15, and not from
  // its place at load, which would give 10.
  t.Play();
  Seconds(1);
  EXPECT_EQ(X(), 15);
  T("Box").SetLocalPosition({-3, 0, 0});
  // Drops the start captured by the first Play. The next Play then runs from -3 to 7; with the old
  // start it would go back to 5.
  t.Recreate();
  EXPECT_FALSE(t.IsPlaying());
  Seconds(1);
  EXPECT_EQ(X(), -3);
  t.Play();
  Seconds(1);
  EXPECT_EQ(X(), 7);
  EXPECT_EQ(Completed(), 2);
}

TEST_F(Tweens, PauseHoldsAndPlayResumesOrStartsOverAfterCompleting) {
  Tween& t = Box(kMove);
  Seconds(0.5f);
  t.Pause();
  EXPECT_FALSE(t.IsPlaying());
  Seconds(1);
  EXPECT_NEAR(X(), 5, 1e-3f);
  t.Play();
  Seconds(0.25f);
  EXPECT_NEAR(X(), 7.5f, 1e-3f);
  Seconds(0.25f);
  EXPECT_TRUE(t.IsComplete());
  // Play goes on after a Pause but starts over once the tween is complete, and the first value is
  // applied at once, before a step.
  t.Play();
  EXPECT_EQ(X(), 0);
  Seconds(0.5f);
  EXPECT_NEAR(X(), 5, 1e-3f);
}

// At half time OutQuad gives 0.75, so the scale is (1 + 0.75 * 1, 1 + 0.75 * 2, 1) = (1.75, 2.5,
// 1).
TEST_F(Tweens, RotateAndScaleUseTheSameCurve) {
  Box(R"("tweenType": "Rotate", "endValue": [0, 90, 0], "duration": 1)", 0, "Spinner");
  Box(R"("tweenType": "Scale", "endValue": [2, 3, 1], "duration": 1, "ease": "OutQuad")", 0, "Grower");
  Seconds(0.5f);
  EXPECT_NEAR(T("Spinner").LocalEulerAngles().y, 45, 1e-2f);
  EXPECT_NEAR(glm::distance(T("Grower").LocalScale(), Vec3(1.75f, 2.5f, 1)), 0, 1e-3f);
  Seconds(0.5f);
  EXPECT_NEAR(T("Spinner").LocalEulerAngles().y, 90, 1e-2f);
  EXPECT_EQ(T("Grower").LocalScale(), Vec3(2, 3, 1));
}

// While the time scale is 0 the unscaled tween goes on from 0.25 to 0.75 s and the game-time one
// stays at 0.25 s. The last quarter second finishes the first and brings the other only to its
// middle.
TEST_F(Tweens, TimeScaleZeroFreezesGameTimeTweensButNotUnscaledOnes) {
  Box(kMove, 0, "Game");
  Box(std::string(kMove) + R"(, "unscaledTime": true)", 0, "Menu");
  Seconds(0.25f);
  engine::Time::SetTimeScale(0);
  Seconds(0.5f);
  EXPECT_NEAR(X("Game"), 2.5f, 1e-3f);
  EXPECT_NEAR(X("Menu"), 7.5f, 1e-3f);
  engine::Time::SetTimeScale(1);
  Seconds(0.25f);
  EXPECT_NEAR(X("Game"), 5, 1e-3f);
  EXPECT_EQ(X("Menu"), 10);
}

// Endless loops would normally keep a tween from completing. With no duration there is nothing to
// repeat, so it must complete in the first step and call onComplete once.
TEST_F(Tweens, ZeroDurationJumpsToTheEndAndCompletesOnce) {
  Tween& t = Box(R"("tweenType": "Move", "endValue": [10, 0, 0], "duration": 0, "loops": -1)");
  world->Step();
  EXPECT_EQ(X(), 10);
  EXPECT_TRUE(t.IsComplete());
  world->Step(5);
  EXPECT_EQ(Completed(), 1);
}

TEST_F(Tweens, BadFieldsAreRefusedAtLoad) {
  struct Row {
    const char* fields;
    const char* message;
  };
  for (const Row& r :
       {Row{R"("duration": -1)", "/objects/0/components/0/duration: must be 0 or more seconds"},
        Row{R"("delay": -0.5)", "/objects/0/components/0/delay: must be 0 or more seconds"},
        Row{R"("loops": 0)", "/objects/0/components/0/loops: must be 1 or more, or -1 for ever"},
        Row{R"("ease": "InOutBack")", "/objects/0/components/0/ease: unknown value \"InOutBack\""},
        Row{R"("loopType": "PingPong")", "/loopType: unknown value \"PingPong\""}}) {
    try {
      world->LoadSceneText(std::string(R"({"objects": [{"name": "Bad", "components": [{"type": "Tween", )") +
                           r.fields + "}]}]}");
      // ADD_FAILURE records the failure without leaving the test, so the remaining rows are still
      // tried.
      ADD_FAILURE() << r.fields << " loaded";
    } catch (const engine::LoadError& e) {
      EXPECT_NE(std::string(e.what()).find(r.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
