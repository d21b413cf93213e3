/*
 * Checks how a controller file is turned into an AnimatorController: which mistakes are refused
 * and with what message, and what a good file resolves to. For the failures, a valid controller is
 * built from text fragments, one fragment is swapped for a bad one, the result is written as an
 * asset, and the LoadError must contain the file name or JSON path of the mistake. For the success
 * case, names must have become indices, missing weights must have their defaults, and an Animator
 * must start from the loaded values.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimatorController.hpp"
#include "engine/scene/LoadError.hpp"
#include "tests/engine/anim/AnimFixture.hpp"

using engine::AnimatorController;

namespace {

// A valid controller that each bad case changes in one place: "@P" is the parameter list,
// "@S" the Run state, "@T" the transition, "@L" further layer fields.
std::string Controller(const std::string& params, const std::string& run, const std::string& transition,
                       const std::string& layer = R"(, "defaultState": "Idle")") {
  std::string s = R"({"parameters": [@P], "layers": [{"name": "Base"@L,
    "states": [{"name": "Idle", "clip": "anims/idle.json"}, @S], "transitions": [@T]}]})";
  // Each key is found once and its two characters are replaced, so a fragment must not contain one
  // of the later placeholders itself. The map holds pointers to the arguments, which outlive the
  // loop.
  for (auto [key, value] : {std::pair{"@P", &params}, {"@S", &run}, {"@T", &transition}, {"@L", &layer}})
    s.replace(s.find(key), 2, *value);
  return s;
}

// One parameter of each type, so a condition can be given the wrong type simply by naming another
// entry. They take indices 0 to 2, which is why an appended duplicate is reported at
// /parameters/3.
const std::string kParams = R"({"name": "Speed", "type": "Float"}, {"name": "Attack", "type": "Bool"},
                               {"name": "Jump", "type": "Trigger"})";
// Run follows Idle in the state list, so errors in this fragment are reported under
// /layers/0/states/1.
const std::string kRun = R"({"name": "Run", "clip": "anims/idle.json", "speedParameter": "Speed"})";
// The valid transition for cases whose mistake lies elsewhere. It needs both a state named "Run"
// and a Float named "Speed", so a case that drops either must put its expected error at an earlier
// check.
const std::string kGo =
    R"({"from": "Idle", "to": "Run", "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 1}]})";

std::string WithTransition(const std::string& t) { return Controller(kParams, kRun, t); }
// Wraps a single condition in an otherwise valid transition, so its errors lie under
// /layers/0/transitions/0/conditions/0.
std::string WithCondition(const std::string& c) {
  return WithTransition(R"({"from": "Idle", "to": "Run", "conditions": [)" + c + "]}");
}

struct BadCase {
  std::string json;
  // Matched as a substring, so a row may leave out the file name or the end of the message where
  // those are not the point.
  std::string message;  // the error must contain this
};

class ControllerErrors : public animtest::AnimWorld, public ::testing::WithParamInterface<BadCase> {};

// The clip files are written for every row, though most rows do not name the broken ones; a broken
// clip matters only when a state refers to it. Loading the controller also loads its clips, so a
// mistake in a clip comes out of this same Load call.
TEST_P(ControllerErrors, NameTheFileAndTheJsonPath) {
  Write("anims/idle.json", animtest::HoldClip(1, "Arm", "position", "[1, 0, 0]"));
  // The event at 2 s lies beyond the clip's length of 1 s and could never be reached.
  Write("anims/badclip.json", R"({"length": 1, "events": [{"time": 2, "method": "Shoot"}]})");
  // The second key is earlier than the first, so the error has to point at key 1, the one that
  // breaks the order.
  Write("anims/unordered.json", R"({"length": 1, "curves": [{"path": "", "property": "scale",
      "keys": [{"time": 0.5, "value": [1, 1, 1]}, {"time": 0.2, "value": [2, 2, 2]}]}]})");
  Write("anims/nolength.json",
        R"({"curves": [{"path": "", "property": "scale", "keys": [{"time": 0, "value": [1, 1, 1]}]}]})");
  Write("anims/boolarg.json",
        R"({"length": 1, "events": [{"time": 0, "method": "Shoot", "argument": true}]})");
  // 4294967296 is 2^32, one more than a 32-bit unsigned integer can hold, so it must be reported
  // rather than wrapped round to 0.
  Write("anims/hugearg.json",
        R"({"length": 1, "events": [{"time": 0, "method": "Shoot", "argument": 4294967296}]})");
  Write("anims/c.json", GetParam().json);
  try {
    engine::Assets().Load<AnimatorController>("anims/c.json");
    // FAIL returns from the test body and is not itself a LoadError, so the handler below does not
    // swallow it. An exception of another type is not caught here and fails the test as well.
    FAIL() << "loaded without error";
  } catch (const engine::LoadError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
}

// Some rules are uneven and have rows of their own. "Any" may stand in "from" but not in "to", and
// no state may take it as its name. A Trigger works with If but not with IfNot. A clip that exists
// but is bad is reported under its own file and path, such as anims/badclip.json: /events/0/time,
// while a missing clip is reported at the state's clip field.
INSTANTIATE_TEST_SUITE_P(
    Table, ControllerErrors,
    ::testing::Values(
        BadCase{
            WithTransition(
                R"({"from": "Idle", "to": "Rnu", "conditions": [{"parameter": "Attack", "mode": "If"}]})"),
            "anims/c.json: /layers/0/transitions/0/to: unknown state \"Rnu\""},
        BadCase{WithTransition(R"({"from": "Idel", "to": "Run", "hasExitTime": true})"),
                "anims/c.json: /layers/0/transitions/0/from: unknown state \"Idel\""},
        BadCase{WithTransition(R"({"from": "Idle", "to": "Any", "hasExitTime": true})"),
                "/layers/0/transitions/0/to: unknown state \"Any\""},
        BadCase{Controller(kParams, kRun, kGo, R"(, "defaultState": "Walk")"),
                "anims/c.json: /layers/0/defaultState: unknown state \"Walk\""},
        BadCase{WithCondition(R"({"parameter": "Sped", "mode": "Greater"})"),
                "anims/c.json: /layers/0/transitions/0/conditions/0/parameter: unknown parameter \"Sped\""},
        BadCase{WithCondition(R"({"parameter": "Attack", "mode": "Greater", "threshold": 1})"),
                "/conditions/0/parameter: a comparison needs a Float parameter, \"Attack\" is a Bool"},
        BadCase{WithCondition(R"({"parameter": "Speed", "mode": "If"})"),
                "/conditions/0/parameter: mode If needs a Bool or Trigger parameter, \"Speed\" is a Float"},
        BadCase{WithCondition(R"({"parameter": "Jump", "mode": "IfNot"})"),
                "mode IfNot needs a Bool parameter, \"Jump\" is a Trigger"},
        BadCase{WithCondition(R"({"parameter": "Speed", "mode": "Above"})"),
                "/conditions/0/mode: unknown value \"Above\""},
        BadCase{WithTransition(R"({"from": "Idle", "to": "Run"})"),
                "/layers/0/transitions/0: a transition needs conditions or an exit time"},
        BadCase{WithTransition(R"({"from": "Idle", "to": "Run", "hasExitTime": true, "duration": -1})"),
                "/layers/0/transitions/0/duration: a crossfade cannot last less than 0 seconds"},
        BadCase{Controller(kParams, R"({"name": "Run", "speedParameter": "Attack"})", kGo),
                "/layers/0/states/1/speedParameter: speedParameter needs a Float parameter, \"Attack\" is a "
                "Bool"},
        BadCase{Controller(kParams, R"({"name": "Run", "speedParameter": "Tempo"})", kGo),
                "/layers/0/states/1/speedParameter: unknown parameter \"Tempo\""},
        BadCase{Controller(kParams, R"({"name": "Run", "speed": -1})", kGo),
                "/layers/0/states/1/speed: a state's speed must be 0 or more"},
        BadCase{Controller(kParams, R"({"name": "Idle"})", kGo),
                "/layers/0/states/1/name: state \"Idle\" is declared twice"},
        BadCase{Controller(kParams, R"({"name": "Any"})", kGo),
                "/layers/0/states/1/name: \"Any\" is reserved"},
        BadCase{Controller(kParams, R"({"name": "Run", "clipp": "anims/idle.json"})", kGo),
                "/layers/0/states/1/clipp: unknown field of AnimatorState"},
        BadCase{Controller(kParams, R"({"name": "Run", "clip": "anims/none.json"})", kGo),
                "/layers/0/states/1/clip: cannot load asset \"anims/none.json\""},
        BadCase{Controller(kParams, R"({"name": "Run", "clip": "anims/badclip.json"})", kGo),
                "anims/badclip.json: /events/0/time: event time 2.000000 is outside the clip"},
        BadCase{Controller(kParams, R"({"name": "Run", "clip": "anims/unordered.json"})", kGo),
                "anims/unordered.json: /curves/0/keys/1/time: keys must be in time order"},
        BadCase{Controller(kParams, R"({"name": "Run", "clip": "anims/nolength.json"})", kGo),
                "anims/nolength.json: /length: a clip needs a length of more than 0 seconds"},
        BadCase{Controller(kParams, R"({"name": "Run", "clip": "anims/boolarg.json"})", kGo),
                "anims/boolarg.json: /events/0/argument: expected a number or a string, got a boolean"},
        BadCase{Controller(kParams, R"({"name": "Run", "clip": "anims/hugearg.json"})", kGo),
                "anims/hugearg.json: /events/0/argument: 4294967296 is out of range for this field"},
        BadCase{Controller(kParams + R"(, {"name": "Speed", "type": "Bool"})", kRun, kGo),
                "/parameters/3/name: parameter \"Speed\" is declared twice"},
        BadCase{Controller(R"({"name": "Speed", "type": "Float", "default": true})", kRun, kGo),
                "/parameters/0/default: a Float parameter takes a number, got a boolean"},
        BadCase{Controller(R"({"name": "Attack", "type": "Bool", "default": 1})", kRun, kGo),
                "/parameters/0/default: a Bool parameter takes true or false, got an integer"},
        BadCase{Controller(R"({"name": "Speed", "type": "Integer"})", kRun, kGo),
                "/parameters/0/type: unknown value \"Integer\" (one of: Float, Bool, Trigger)"},
        BadCase{Controller(kParams, kRun, kGo, R"(, "weight": 1.5)"),
                "/layers/0/weight: a layer weight lies between 0 and 1"},
        BadCase{R"({"parameters": []})", "anims/c.json: /layers: a controller needs at least one layer"},
        BadCase{R"({"layers": [{"name": "Empty"}]})", "/layers/0/states: a layer needs at least one state"}));

// A fixture without parameters, because TEST_F cannot be used with the value-parameterized
// ControllerErrors.
class ControllerLoad : public animtest::AnimWorld {};

// The file mixes given and omitted fields on purpose, so that each default can be told from a
// value that was read. "Run" has no clip, which is allowed.
TEST_F(ControllerLoad, GoodFileResolvesNamesAndDefaultWeights) {
  Write("anims/idle.json", animtest::HoldClip(1, "Arm", "position", "[1, 0, 0]"));
  Write("anims/c.json", R"({"parameters": [{"name": "Speed", "type": "Float", "default": 0.5},
      {"name": "Attack", "type": "Bool", "default": true}],
    "layers": [
      {"name": "Base", "defaultState": "Run", "states": [{"name": "Idle", "clip": "anims/idle.json"}, {"name": "Run"}],
       "transitions": [{"from": "Any", "to": "Idle", "duration": 0.25,
                        "conditions": [{"parameter": "Speed", "mode": "Less", "threshold": 0.1}]}]},
      {"name": "Upper", "states": [{"name": "Empty"}]},
      {"name": "Half", "weight": 0.5, "states": [{"name": "Empty"}]}]})");
  auto c = engine::Assets().Load<AnimatorController>("anims/c.json");
  ASSERT_EQ(c->layers.size(), 3u);
  // The first layer gets weight 1 when none is given and a later layer gets 0, so an upper layer
  // stays out of the pose until code raises it. A given weight, such as 0.5 here, is kept.
  EXPECT_EQ(c->layers[0].weight, 1.0f);
  EXPECT_EQ(c->layers[1].weight, 0.0f);
  EXPECT_EQ(c->layers[2].weight, 0.5f);
  // "Run" is the second state, so index 1 shows that "defaultState" was looked up and not just
  // taken to be the first state.
  EXPECT_EQ(c->layers[0].defaultIndex, 1);
  // -1 stands for "Any", which is not a state and so has no index. Code that uses fromIndex to
  // index the states must handle it first.
  EXPECT_EQ(c->layers[0].transitions[0].fromIndex, -1);
  EXPECT_EQ(c->layers[0].transitions[0].toIndex, 0);
  EXPECT_EQ(c->layers[0].states[0].clip->length, 1.0f);
  // Both loads must give the same object, so a controller is shared between its users and a change
  // to it would be seen by them all.
  EXPECT_EQ(c, engine::Assets().Load<AnimatorController>("anims/c.json")) << "loaded once, shared";

  // The same file is now used through a scene, to check that the animator takes its starting
  // values from the controller.
  world->LoadSceneText(R"({"objects": [{"name": "Hero", "components": [
      {"type": "Animator", "controller": "anims/c.json"}], "children": [{"name": "Arm"}]}]})");
  engine::Animator& a = world->Get<engine::Animator>("Hero");
  EXPECT_EQ(a.GetFloat("Speed"), 0.5f);
  EXPECT_TRUE(a.GetBool("Attack"));
  // No step has run yet: the default state is current as soon as the scene is loaded.
  EXPECT_EQ(a.CurrentStateName(0), "Run");
  EXPECT_EQ(a.GetLayerWeight(2), 0.5f);
}

}  // namespace
