/*
 * Registers the parts of an animator controller as records whose fields are read from JSON, then
 * checks the rules that span several fields. Reading stores names and plain values only; Check,
 * queued through CheckAfterFields, later runs over the finished controller. It goes through the
 * parameters first, then each layer's states, default state and transitions, and writes the index
 * behind each name into the same objects. A broken rule ends the load through ctx.Fail, with a
 * path such as "/layers/0/states/2/name" to the offending value.
 */
#include "engine/anim/AnimatorController.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/scene/TypeRegistry.hpp"

namespace engine {

namespace {
// A parameter's default: its kind depends on "type", so it is checked with the whole controller.
void ReadDefault(void* parameter, const Json& j, LoadContext&, const std::string&) {
  AnimatorParameter& p = *static_cast<AnimatorParameter*>(parameter);
  // An explicit null counts as an absent default, so the empty kind later passes for every
  // parameter type.
  p.defaultKind = j.is_null() ? "" : JsonKind(j);
  // A number is kept, true becomes 1, and everything else becomes 0. A string therefore also gives
  // 0 here, but its recorded kind makes CheckParameters refuse it.
  p.defaultValue = j.is_number() ? j.get<float>() : j.is_boolean() && j.get<bool>() ? 1.0f : 0.0f;
}
}  // namespace

// The numbers equal the enumerators' values in the header, so both lists have to change together.
ENGINE_ENUM(AnimatorParameterType, {"Float", 0}, {"Bool", 1}, {"Trigger", 2});
ENGINE_ENUM(AnimatorConditionMode, {"If", 0}, {"IfNot", 1}, {"Greater", 2}, {"Less", 3}, {"Equals", 4},
            {"NotEqual", 5});

ENGINE_RECORD(AnimatorParameter) {
  Field("name", &AnimatorParameter::name);
  Field("type", &AnimatorParameter::type);
  // The reader does not look at "type", so the two keys may come in either order in the file.
  info_->fields.push_back({"default", &ReadDefault});
}

ENGINE_RECORD(AnimatorCondition) {
  Field("parameter", &AnimatorCondition::parameter);
  Field("mode", &AnimatorCondition::mode);
  Field("threshold", &AnimatorCondition::threshold);
}

// fromIndex and toIndex are not registered, so a file cannot set them; CheckTransition fills them
// in.
ENGINE_RECORD(AnimatorTransition) {
  Field("from", &AnimatorTransition::from);
  Field("to", &AnimatorTransition::to);
  Field("conditions", &AnimatorTransition::conditions);
  Field("hasExitTime", &AnimatorTransition::hasExitTime);
  Field("exitTime", &AnimatorTransition::exitTime);
  Field("duration", &AnimatorTransition::duration);
}

ENGINE_RECORD(AnimatorState) {
  Field("name", &AnimatorState::name);
  Field("clip", &AnimatorState::clip);
  Field("speed", &AnimatorState::speed);
  Field("speedParameter", &AnimatorState::speedParameter);
}

ENGINE_RECORD(AnimatorLayer) {
  Field("name", &AnimatorLayer::name);
  Field("weight", &AnimatorLayer::weight);
  Field("defaultState", &AnimatorLayer::defaultState);
  Field("states", &AnimatorLayer::states);
  Field("transitions", &AnimatorLayer::transitions);
}

ENGINE_RECORD(AnimatorController) {
  Field("parameters", &AnimatorController::parameters);
  Field("layers", &AnimatorController::layers);
  // Stays below the Field lines, because the check is hooked onto the field readers registered
  // before it.
  CheckAfterFields(&AnimatorController::Check);
}

const char* ParameterTypeName(AnimatorParameterType t) {
  switch (t) {
    case AnimatorParameterType::Float:
      return "Float";
    case AnimatorParameterType::Bool:
      return "Bool";
    default:
      return "Trigger";
  }
}

// Returns the first match, which CheckParameters relies on to spot duplicates.
int AnimatorController::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

namespace {

int FindState(const AnimatorLayer& layer, std::string_view name) {
  for (size_t i = 0; i < layer.states.size(); ++i)
    if (layer.states[i].name == name) return static_cast<int>(i);
  return -1;
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

void CheckParameters(const AnimatorController& c, const LoadContext& ctx) {
  for (size_t i = 0; i < c.parameters.size(); ++i) {
    const AnimatorParameter& p = c.parameters[i];
    const std::string at = "/parameters/" + std::to_string(i);
    if (p.name.empty()) ctx.Fail(at + "/name", "a parameter needs a name");
    // With the names "Speed", "Jump", "Speed", the search for index 2 returns 0, so the later
    // duplicate is the one reported.
    if (c.FindParameter(p.name) != static_cast<int>(i))
      ctx.Fail(at + "/name", "parameter " + Quoted(p.name) + " is declared twice");
    const std::string& d = p.defaultKind;
    // The literals must match the wording JsonKind returns, or valid defaults would be refused.
    const bool fits =
        d.empty() ||
        (p.type == AnimatorParameterType::Float ? d == "a number" || d == "an integer" : d == "a boolean");
    if (!fits)
      ctx.Fail(at + "/default", std::string("a ") + ParameterTypeName(p.type) + " parameter takes " +
                                    (p.type == AnimatorParameterType::Float ? "a number" : "true or false") +
                                    ", got " + d);
  }
}

// Resolves `name` to a parameter of the wanted kind; `floatOnly` otherwise means Bool or Trigger.
int ParameterOf(const AnimatorController& c, const std::string& name, bool floatOnly, bool triggerAllowed,
                const LoadContext& ctx, const std::string& at, const std::string& use) {
  const int i = c.FindParameter(name);
  // Fail has to throw here, as the next line would otherwise index the vector with -1.
  if (i < 0) ctx.Fail(at, "unknown parameter " + Quoted(name));
  const AnimatorParameterType t = c.parameters[static_cast<size_t>(i)].type;
  const bool ok =
      floatOnly ? t == AnimatorParameterType::Float
                : t == AnimatorParameterType::Bool || (triggerAllowed && t == AnimatorParameterType::Trigger);
  if (!ok)
    ctx.Fail(at, use + " needs " +
                     (floatOnly        ? "a Float"
                      : triggerAllowed ? "a Bool or Trigger"
                                       : "a Bool") +
                     " parameter, " + Quoted(name) + " is a " + ParameterTypeName(t));
  return i;
}

void CheckStates(const AnimatorController& c, AnimatorLayer& layer, const LoadContext& ctx,
                 const std::string& at) {
  if (layer.states.empty()) ctx.Fail(at + "/states", "a layer needs at least one state");
  for (size_t s = 0; s < layer.states.size(); ++s) {
    AnimatorState& st = layer.states[s];
    const std::string sat = at + "/states/" + std::to_string(s);
    if (st.name.empty()) ctx.Fail(sat + "/name", "a state needs a name");
    // CheckTransition reads this name as the wildcard before it searches the states, so a real
    // state called that could never be named as a source.
    if (st.name == kAnyState) ctx.Fail(sat + "/name", "\"Any\" is reserved for transitions from every state");
    if (st.speed < 0)
      ctx.Fail(sat + "/speed", "a state's speed must be 0 or more (clips do not play backwards)");
    if (FindState(layer, st.name) != static_cast<int>(s))
      ctx.Fail(sat + "/name", "state " + Quoted(st.name) + " is declared twice in the layer");
    st.speedParameterIndex =
        st.speedParameter.empty()
            ? -1
            : ParameterOf(c, st.speedParameter, true, false, ctx, sat + "/speedParameter", "speedParameter");
  }
}

void CheckConditions(const AnimatorController& c, AnimatorTransition& tr, const LoadContext& ctx,
                     const std::string& tat) {
  for (size_t k = 0; k < tr.conditions.size(); ++k) {
    AnimatorCondition& cond = tr.conditions[k];
    const std::string cat = tat + "/conditions/" + std::to_string(k) + "/parameter";
    // Splits the modes in two: If and IfNot read a flag, the other four compare a Float with the
    // threshold.
    const bool boolMode = cond.mode == AnimatorConditionMode::If || cond.mode == AnimatorConditionMode::IfNot;
    const std::string use =
        boolMode ? (cond.mode == AnimatorConditionMode::If ? "mode If" : "mode IfNot") : "a comparison";
    // Greater asks for a Float, If takes a Bool or Trigger, and IfNot takes a Bool only.
    cond.parameterIndex =
        ParameterOf(c, cond.parameter, !boolMode, cond.mode == AnimatorConditionMode::If, ctx, cat, use);
  }
}

void CheckTransition(const AnimatorController& c, const AnimatorLayer& layer, AnimatorTransition& tr,
                     const LoadContext& ctx, const std::string& tat) {
  // Here -1 can mean either the wildcard or a failed search, so the next line compares the name
  // again before it reports an unknown state.
  tr.fromIndex = tr.from == kAnyState ? -1 : FindState(layer, tr.from);
  if (tr.from != kAnyState && tr.fromIndex < 0) ctx.Fail(tat + "/from", "unknown state " + Quoted(tr.from));
  tr.toIndex = FindState(layer, tr.to);
  if (tr.toIndex < 0) ctx.Fail(tat + "/to", "unknown state " + Quoted(tr.to));
  if (tr.duration < 0) ctx.Fail(tat + "/duration", "a crossfade cannot last less than 0 seconds");
  // exitTime is checked only when it is in use; a negative value without hasExitTime is ignored.
  if (tr.hasExitTime && tr.exitTime < 0) ctx.Fail(tat + "/exitTime", "exit time must be 0 or more");
  // Such a transition would be taken on every frame.
  if (!tr.hasExitTime && tr.conditions.empty())
    ctx.Fail(tat, "a transition needs conditions or an exit time");
  CheckConditions(c, tr, ctx, tat);
}

void CheckLayer(const AnimatorController& c, AnimatorLayer& layer, const LoadContext& ctx,
                const std::string& at) {
  // Runs first: it guarantees at least one state, which makes default index 0 valid, and unique
  // names, which makes the lookups below unambiguous.
  CheckStates(c, layer, ctx, at);
  if (layer.defaultState.empty()) {
    layer.defaultIndex = 0;
  } else {
    layer.defaultIndex = FindState(layer, layer.defaultState);
    if (layer.defaultIndex < 0) ctx.Fail(at + "/defaultState", "unknown state " + Quoted(layer.defaultState));
  }
  for (size_t t = 0; t < layer.transitions.size(); ++t)
    CheckTransition(c, layer, layer.transitions[t], ctx, at + "/transitions/" + std::to_string(t));
}
}  // namespace

void AnimatorController::Check(AnimatorController& c, const LoadContext& ctx) {
  // Comes before the layers so that each parameter name they refer to stands for exactly one
  // index.
  CheckParameters(c, ctx);
  if (c.layers.empty()) ctx.Fail("/layers", "a controller needs at least one layer");
  for (size_t l = 0; l < c.layers.size(); ++l) {
    AnimatorLayer& layer = c.layers[l];
    const std::string at = "/layers/" + std::to_string(l);
    // Must precede the range test, since NaN compares false with both bounds and would slip
    // through. Three layers without weights get 1, 0 and 0.
    if (std::isnan(layer.weight)) layer.weight = l == 0 ? 1.0f : 0.0f;
    if (layer.weight < 0 || layer.weight > 1) ctx.Fail(at + "/weight", "a layer weight lies between 0 and 1");
    CheckLayer(c, layer, ctx, at);
  }
}

}  // namespace engine
