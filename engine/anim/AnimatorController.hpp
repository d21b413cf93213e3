#pragma once
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.hpp"

namespace engine {

class LoadContext;

/// Float holds any number; Bool true/false; Trigger is set until a transition consumes it.
enum class AnimatorParameterType { Float, Bool, Trigger };
/// "Float", "Bool" or "Trigger", as scene files and messages write them.
const char* ParameterTypeName(AnimatorParameterType type);
/// If / IfNot test a Bool (If also a Trigger); the others compare a Float with the threshold.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

/// A named animator input. Its JSON "default" is a number for Float, true/false for Bool and
/// Trigger, or absent (0 / false).
struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  /// The value it starts at: the number, or 1 for true and 0 for false.
  float defaultValue = 0;
  /// What the file gave as "default" ("" when absent, else "a number", "a boolean" ...), checked
  /// against `type` once the whole controller is read.
  std::string defaultKind;
};

/// One test of a transition on a parameter; `threshold` is used by the comparing modes only.
struct AnimatorCondition {
  std::string parameter;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0;
  /// Index into the controller's parameters, resolved at load.
  int parameterIndex = -1;
};

/// A move from state `from` (or from any state, "Any") to state `to`, taken when all conditions
/// hold and, with `hasExitTime`, once the source state's normalized time has reached `exitTime`
/// (in every loop for looping clips when exitTime < 1). `duration` seconds of crossfade, 0 = cut.
struct AnimatorTransition {
  std::string from;
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;
  float duration = 0;
  /// State indices in the layer, resolved at load; fromIndex -1 = any state.
  int fromIndex = -1;
  int toIndex = -1;
};

/// A state plays `clip` (null: an empty state, counted as one second long) at `speed` (0 or
/// more), times the Float parameter `speedParameter` when one is named (below 0 counts as 0).
struct AnimatorState {
  std::string name;
  std::shared_ptr<AnimationClip> clip;
  float speed = 1;
  std::string speedParameter;
  /// Index into the controller's parameters, or -1; resolved at load.
  int speedParameterIndex = -1;
};

/// One state machine. `weight` from 0 to 1; when not given, 1 for layer 0 and 0 for the others.
struct AnimatorLayer {
  std::string name;
  float weight = std::numeric_limits<float>::quiet_NaN();  // NaN until resolved at load
  std::string defaultState;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  /// Index of `defaultState` (the first state when not given), resolved at load.
  int defaultIndex = 0;
};

/// An animator's state machines and parameters, read from JSON:
/// {"parameters": [{"name": "Attack", "type": "Float"|"Bool"|"Trigger", "default": ...}],
///  "layers": [{"name", "weight", "defaultState",
///              "states": [{"name", "clip": "anims/x.json"|null, "speed", "speedParameter"}],
///              "transitions": [{"from": "Idle"|"Any", "to", "hasExitTime", "exitTime", "duration",
///                               "conditions": [{"parameter", "mode": "If"|"IfNot"|"Greater"|
///                                               "Less"|"Equals"|"NotEqual", "threshold"}]}]}]}
/// Names are checked at load. Shared by every animator that uses it; never changed after load.
class AnimatorController {
 public:
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;

  /// Index of the parameter named `name`, or -1.
  int FindParameter(std::string_view name) const;

  /// Load bookkeeping (see TypeBuilder::CheckAfterFields).
  bool checkQueued = false;
  /// Checks names and kinds across the file and resolves them to indices; throws LoadError.
  static void Check(AnimatorController& controller, const LoadContext& ctx);
};

/// "Any" in a transition's `from`: the transition may leave every state of the layer.
inline constexpr std::string_view kAnyState = "Any";

}  // namespace engine
