/*
 * Runs a controller's layered state machines and writes the blended result to transforms. Ready
 * rebuilds the runtime state when the controller pointer changes, and the first step after that
 * binds each clip curve to a channel, one per transform and property. Each step takes every layer
 * in turn through its transitions, its clock and its events, and then writes one pose from all
 * layers. Parameters live as floats in one array that the setters fill and that conditions and
 * state speeds read. Events run other components' code, so a false result travels up from Send and
 * ends the step before the pose is written.
 */
#include "engine/anim/Animator.hpp"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.hpp"
#include "engine/core/ComponentType.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/TypeRegistry.hpp"

namespace engine {

ENGINE_COMPONENT(Animator) {
  Field("controller", &Animator::controller);
  Field("speed", &Animator::speed);
}

namespace {
// Stands in for the clip length in states without one, so dividing by StateSeconds is never a
// division by zero, and exit times in such states count seconds.
constexpr float kEmptyStateSeconds = 1;

float StateSeconds(const AnimatorState& s) {
  return s.clip && s.clip->length > 0 ? s.clip->length : kEmptyStateSeconds;
}

// The kind of an event's argument as methods name theirs: "" for none (events carry no bool).
std::string ArgKind(const MethodArgument& a) {
  // These strings are compared with MethodInfo::argKind, so both must use the same spelling.
  if (std::holds_alternative<int>(a)) return "int";
  if (std::holds_alternative<float>(a)) return "float";
  return std::holds_alternative<std::string>(a) ? "string" : "";
}

// A method without an argument ignores the event's; a missing argument is the kind's zero.
bool ArgumentFits(const MethodInfo& m, const MethodArgument& arg) {
  const std::string kind = ArgKind(arg);
  // An int widens to a float, but not the other way: 1 fits a float method, 1.5 does not fit an
  // int method. A bool method can only be called by an event without an argument, and then gets
  // false.
  return m.argKind.empty() || kind.empty() || kind == m.argKind || (m.argKind == "float" && kind == "int");
}

// The event's argument as `m` takes it.
MethodArgument ArgumentFor(const MethodInfo& m, const MethodArgument& arg) {
  // Expects a pair that ArgumentFits has accepted; kinds are not checked again here.
  if (m.argKind.empty()) return {};
  if (m.argKind == "float" && std::holds_alternative<int>(arg)) return static_cast<float>(std::get<int>(arg));
  if (!std::holds_alternative<std::monostate>(arg)) return arg;
  if (m.argKind == "string") return std::string();
  if (m.argKind == "bool") return false;
  if (m.argKind == "float") return 0.0f;
  return 0;
}

// The name getters return references, so the empty result must outlive the call.
const std::string kNone;
}  // namespace

void Animator::OnEnable() { Engine::Current().System<AnimationSystem>().Add(*this); }

void Animator::OnDisable() {
  if (AnimationSystem* s = Engine::Current().FindSystem<AnimationSystem>()) s->Remove(*this);
}

// Setup ----------------------------------------------------------------------------------------

bool Animator::Ready() {
  if (!controller) return false;
  // Called by the parameter and layer accessors as well as by the step, so a value set right after
  // assigning a controller lands in the new controller's parameters.
  if (built_ != controller.get()) Build();
  return true;
}

void Animator::Build() {
  // The new controller's rest pose is the pose before the old one animated it.
  for (const Channel& c : channels_)
    if (Transform* t = c.target.Get()) {
      if (c.property == AnimatedProperty::Position)
        t->SetLocalPosition(c.restVector);
      else if (c.property == AnimatedProperty::Scale)
        t->SetLocalScale(c.restVector);
      else
        t->SetLocalRotation(c.restRotation);
    }
  channels_.clear();
  curveChannels_.clear();
  // Binding waits for the next step, and the rest pose is captured then. The old rest pose must be
  // restored before that, or the old animation's last frame would become the new rest.
  bound_ = false;
  built_ = controller.get();
  // Indexed like the controller's parameters; conditions and state speeds use the same indices.
  values_.clear();
  for (const AnimatorParameter& p : built_->parameters) values_.push_back(p.defaultValue);
  layers_.assign(built_->layers.size(), {});
  for (size_t l = 0; l < layers_.size(); ++l) {
    const AnimatorLayer& layer = built_->layers[l];
    const int last = static_cast<int>(layer.states.size()) - 1;
    // A layer without states has a `last` of -1; the inner max keeps the upper bound from falling
    // below the lower, which std::clamp does not allow.
    layers_[l].state = std::clamp(layer.defaultIndex, 0, std::max(last, 0));
    // NaN is handled apart because clamp would let it through: layer 0 then starts at full weight
    // and the others at 0.
    layers_[l].weight =
        std::isnan(layer.weight) ? (l == 0 ? 1.0f : 0.0f) : std::clamp(layer.weight, 0.0f, 1.0f);
  }
}

namespace {
// The object at a slash-separated path of child names below `root`; the empty path is `root`.
Transform* FindAtPath(Transform& root, const std::string& path) {
  Transform* t = &root;
  for (size_t at = 0; t && at <= path.size();) {
    // For "Arm/Hand" the pieces are [0, 3) and [4, 8), then `at` is 9 and the loop ends. Empty
    // pieces are skipped, so the empty path stays at the root, and a name that is not found ends
    // the walk with null.
    const size_t slash = std::min(path.find('/', at), path.size());
    if (slash > at) t = t->Find(std::string_view(path).substr(at, slash - at));
    at = slash + 1;
  }
  return t;
}
}  // namespace

int Animator::ChannelFor(Transform& target, AnimatedProperty property) {
  // Curves from different states and layers that drive the same property share one channel; that
  // is what lets them blend.
  for (size_t c = 0; c < channels_.size(); ++c)
    if (channels_[c].target.Get() == &target && channels_[c].property == property) return static_cast<int>(c);
  Channel ch;
  ch.target = &target;
  ch.property = property;
  // For a rotation channel this holds the position, but WritePose only writes its rotation.
  ch.restVector = property == AnimatedProperty::Scale ? target.LocalScale() : target.LocalPosition();
  ch.restRotation = target.LocalRotation();
  channels_.push_back(ch);
  return static_cast<int>(channels_.size()) - 1;
}

void Animator::Bind() {
  bound_ = true;
  Transform& root = GetTransform();
  curveChannels_.resize(built_->layers.size());
  for (size_t l = 0; l < built_->layers.size(); ++l) {
    const auto& states = built_->layers[l].states;
    curveChannels_[l].resize(states.size());
    for (size_t s = 0; s < states.size(); ++s) {
      if (!states[s].clip) continue;
      for (const AnimationCurve& curve : states[s].clip->curves) {
        Transform* t = FindAtPath(root, curve.path);
        if (!t)
          Warn("path:" + curve.path, "Animator on " + Owner().Name() + ": no object at path \"" + curve.path +
                                         "\" for state \"" + states[s].name + "\"");
        // A missing object still gets an entry, -1, because SampleInto pairs entry i with curve i
        // of the clip.
        curveChannels_[l][s].push_back(t ? ChannelFor(*t, curve.property) : -1);
      }
    }
  }
}

void Animator::Warn(const std::string& key, const std::string& text) {
  // The list of keys is not cleared when the controller changes, so a key warns once in the
  // animator's lifetime.
  if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
  warned_.push_back(key);
  Log::Warning(text);
}

// Parameters and layers -----------------------------------------------------------------------

int Animator::Parameter(std::string_view name, AnimatorParameterType type) {
  // Returns the index into values_, or -1 after warning. All three failures use the bare name as
  // key, so only the first of them is logged for a name.
  const std::string n(name);
  if (!Ready()) {
    Warn(n, "Animator on " + Owner().Name() + " has no controller; parameter \"" + n + "\" ignored");
    return -1;
  }
  const int i = built_->FindParameter(name);
  if (i < 0) {
    Warn(n, "Animator on " + Owner().Name() + ": the controller has no parameter \"" + n + "\"");
    return -1;
  }
  const AnimatorParameterType has = built_->parameters[static_cast<size_t>(i)].type;
  if (has != type) {
    Warn(n, "Animator on " + Owner().Name() + ": parameter \"" + n + "\" is a " + ParameterTypeName(has) +
                ", not a " + ParameterTypeName(type));
    return -1;
  }
  return i;
}

void Animator::SetFloat(std::string_view name, float value) {
  if (int i = Parameter(name, AnimatorParameterType::Float); i >= 0) values_[static_cast<size_t>(i)] = value;
}
float Animator::GetFloat(std::string_view name) {
  const int i = Parameter(name, AnimatorParameterType::Float);
  return i < 0 ? 0.0f : values_[static_cast<size_t>(i)];
}
void Animator::SetBool(std::string_view name, bool value) {
  // Stored as 1 or 0 so that one float comparison serves all parameter types.
  if (int i = Parameter(name, AnimatorParameterType::Bool); i >= 0)
    values_[static_cast<size_t>(i)] = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(std::string_view name) {
  const int i = Parameter(name, AnimatorParameterType::Bool);
  return i >= 0 && values_[static_cast<size_t>(i)] != 0;
}
void Animator::SetTrigger(std::string_view name) {
  // Setting a trigger twice before a transition takes it counts once.
  if (int i = Parameter(name, AnimatorParameterType::Trigger); i >= 0) values_[static_cast<size_t>(i)] = 1;
}
void Animator::ResetTrigger(std::string_view name) {
  if (int i = Parameter(name, AnimatorParameterType::Trigger); i >= 0) values_[static_cast<size_t>(i)] = 0;
}

Animator::Layer* Animator::LayerAt(int layer, const char* use) {
  // Ready comes first because it may build layers_. The pointer returned holds only until the next
  // Build.
  if (Ready() && layer >= 0 && static_cast<size_t>(layer) < layers_.size())
    return &layers_[static_cast<size_t>(layer)];
  Warn("layer:" + std::to_string(layer),
       "Animator on " + Owner().Name() + ": no layer " + std::to_string(layer) + " (" + use + ")");
  return nullptr;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (Layer* l = LayerAt(layer, "SetLayerWeight")) l->weight = std::clamp(weight, 0.0f, 1.0f);
}
float Animator::GetLayerWeight(int layer) {
  const Layer* l = LayerAt(layer, "GetLayerWeight");
  return l ? l->weight : 0.0f;
}

const std::string& Animator::CurrentStateName(int layer) {
  const Layer* l = LayerAt(layer, "CurrentStateName");
  return l ? built_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(l->state)].name : kNone;
}
const std::string& Animator::NextStateName(int layer) {
  const Layer* l = LayerAt(layer, "NextStateName");
  if (!l || l->next < 0) return kNone;
  return built_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(l->next)].name;
}
bool Animator::IsInTransition(int layer) {
  const Layer* l = LayerAt(layer, "IsInTransition");
  return l && l->next >= 0;
}
float Animator::NormalizedTime(int layer) {
  const Layer* l = LayerAt(layer, "NormalizedTime");
  if (!l) return 0;
  const AnimatorState& s = built_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(l->state)];
  // Time is not wrapped or held at the end, so 5 seconds into a 2 second clip gives 2.5, for clips
  // that do not loop too.
  return static_cast<float>(l->time / StateSeconds(s));
}

// Stepping ------------------------------------------------------------------------------------

void Animator::Advance(float deltaTime) {
  if (!Ready() || layers_.empty() || built_->layers.empty()) return;
  if (!bound_) Bind();
  // An event may swap the controller; this keeps the one being stepped alive until the end.
  const std::shared_ptr<AnimatorController> keep = controller;
  const float step = deltaTime * std::max(speed, 0.0f);
  // Layers run in order and share the parameters: a trigger consumed by layer 0 is already cleared
  // for layer 1, and a parameter set by an event on layer 0 is seen by layer 1 in the same step.
  for (size_t l = 0; l < layers_.size(); ++l) {
    // Transitions are judged on the time reached by the previous step, so an exit time crossed in
    // this step takes effect in the next.
    EvaluateTransitions(l);
    if (!AdvanceLayer(l, step)) return;
  }
  WritePose();
}

void Animator::EvaluateTransitions(size_t layer) {
  Layer& run = layers_[layer];
  // A crossfade runs to its end before the next transition is considered.
  if (run.next >= 0) return;
  const AnimatorLayer& def = built_->layers[layer];
  const AnimatorState& current = def.states[static_cast<size_t>(run.state)];
  auto passes = [&](const AnimatorTransition& t) {
    return (!t.hasExitTime || ExitReached(current, run.time, t.exitTime)) && ConditionsHold(t);
  };
  // Transitions from any state come first and never re-enter the state already playing.
  for (const AnimatorTransition& t : def.transitions)
    if (t.fromIndex < 0 && t.toIndex != run.state && passes(t)) return Take(run, t);
  // The first match in list order wins. Here a transition may lead back to its own state, which
  // plays it again from the start.
  for (const AnimatorTransition& t : def.transitions)
    if (t.fromIndex == run.state && passes(t)) return Take(run, t);
}

bool Animator::ExitReached(const AnimatorState& state, double time, float exitTime) const {
  const double n = time / StateSeconds(state);
  // In a looping clip an exit time below 1 is tested within each loop: with 0.75, n = 2.8 passes
  // but n = 3.1 has to wait until 3.75. From 1 up it counts loops in total, so 2.5 means two and a
  // half plays.
  if (state.clip && state.clip->loop && exitTime < 1) return n - std::floor(n) >= exitTime;
  return n >= exitTime;
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  // All conditions must hold; an empty list holds, leaving only the exit time, if there is one, to
  // delay the transition.
  for (const AnimatorCondition& c : t.conditions) {
    const float v = values_[static_cast<size_t>(c.parameterIndex)];
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::If:
        ok = v != 0;
        break;
      case AnimatorConditionMode::IfNot:
        ok = v == 0;
        break;
      case AnimatorConditionMode::Greater:
        ok = v > c.threshold;
        break;
      case AnimatorConditionMode::Less:
        ok = v < c.threshold;
        break;
      case AnimatorConditionMode::Equals:
        ok = v == c.threshold;
        break;
      case AnimatorConditionMode::NotEqual:
        ok = v != c.threshold;
        break;
    }
    if (!ok) return false;
  }
  return true;
}

void Animator::Take(Layer& run, const AnimatorTransition& t) {
  // Runs before the cut or fade is chosen, so both consume the triggers they tested. Bools and
  // numbers keep their values.
  for (const AnimatorCondition& c : t.conditions)
    if (built_->parameters[static_cast<size_t>(c.parameterIndex)].type == AnimatorParameterType::Trigger)
      values_[static_cast<size_t>(c.parameterIndex)] = 0;
  // A cut leaves `next` at -1, so a running fade always has a duration above 0 and WritePose can
  // divide by it.
  if (t.duration <= 0) {
    run.state = t.toIndex;
    run.time = 0;
    return;
  }
  run.next = t.toIndex;
  run.nextTime = 0;
  run.fade = 0;
  run.fadeDuration = t.duration;
}

// Returns false when an event stopped this animator (disabled it or swapped its controller);
// the caller must then leave at once, as the layer list may have been rebuilt.
bool Animator::AdvanceLayer(size_t layer, float deltaTime) {
  Layer& run = layers_[layer];
  const int next = run.next;
  // After a false result `run` must not be touched, as it may refer to a list that has been
  // rebuilt.
  if (!AdvanceState(layer, run.state, run.time, deltaTime)) return false;
  if (next < 0) return true;
  if (!AdvanceState(layer, next, run.nextTime, deltaTime)) return false;
  // The fade follows the animator's speed but not the speeds of the two states.
  run.fade += deltaTime;
  if (run.fade >= run.fadeDuration) {
    // The new state keeps the time it has played during the fade, so its clip does not jump back.
    // With a duration of 0.25 and steps of 0.1, the third step ends the fade.
    run.state = run.next;
    run.time = run.nextTime;
    run.next = -1;
  }
  return true;
}

bool Animator::AdvanceState(size_t layer, int state, double& time, float deltaTime) {
  const AnimatorState& s = built_->layers[layer].states[static_cast<size_t>(state)];
  float rate = s.speed;
  if (s.speedParameterIndex >= 0) rate *= values_[static_cast<size_t>(s.speedParameterIndex)];
  const double from = time;
  // Written before the events fire, so a method called by one sees the time at the end of this
  // step. A negative rate counts as 0: speed 2 with a parameter of -0.5 stands still.
  time = from + static_cast<double>(deltaTime) * std::max(rate, 0.0f);
  // A layer without weight keeps its clock running, so raising the weight later joins the clip
  // where it has got to.
  if (!s.clip || layers_[layer].weight <= 0) return true;
  return FireEvents(*s.clip, from, time);
}

bool Animator::FireEvents(const AnimationClip& clip, double from, double to) {
  // A step that does not move time, such as a paused one, fires nothing. An event exactly at `to`
  // is left for the next step that moves.
  if (to <= from || clip.events.empty()) return true;
  // Each event fires once per crossing of its time in [from, to), in time order, loops included.
  const double length = clip.length;
  if (!clip.loop || length <= 0) {
    for (const AnimationEvent& e : clip.events)
      if (from <= e.time && e.time < to && !Send(e)) return false;
    return true;
  }
  // `base` is the start of each loop touched. With length 2, from 3.5 to 4.5 and an event at 0.25,
  // base 2 gives 2.25, which is past, and base 4 gives 4.25, which fires. A step longer than the
  // clip can fire one event several times.
  for (double base = std::floor(from / length) * length; base < to; base += length)
    for (const AnimationEvent& e : clip.events) {
      const double at = base + e.time;
      if (from <= at && at < to && !Send(e)) return false;
    }
  return true;
}

bool Animator::Send(const AnimationEvent& event) {
  // Tested again before each call and at the end, since a receiver may destroy this animator or a
  // later receiver.
  const Ref<Animator> self(this);
  // Receivers are picked first: a call may add or remove components of this object.
  std::vector<std::pair<Ref<Component>, const MethodInfo*>> calls;
  for (const auto& c : Owner().Components()) {
    const ComponentType* type = c->Type();
    const MethodInfo* m = type ? type->FindMethod(event.method) : nullptr;
    if (!m) continue;
    if (!ArgumentFits(*m, event.argument)) {
      Warn("arg:" + type->name + "." + event.method,
           "Animator on " + Owner().Name() + ": " + type->name + "." + event.method + " takes " +
               (m->argKind.empty() ? "no argument" : "a " + m->argKind) + ", the event gives a " +
               ArgKind(event.argument));
      // Only this component is skipped; others with a fitting method are still called. If none is
      // left, the warning below follows as well.
      continue;
    }
    calls.emplace_back(c.get(), m);
  }
  if (calls.empty())
    Warn("event:" + event.method,
         "Animator on " + Owner().Name() + ": no component takes the event \"" + event.method + "\"");
  for (auto& [target, method] : calls)
    if (Component* c = target.Get(); c && self) method->call(*c, ArgumentFor(*method, event.argument));
  // `self` is tested first because no member may be read once this object is gone.
  return self && IsActiveAndEnabled() && built_ == controller.get();
}

// Pose ----------------------------------------------------------------------------------------

void Animator::SampleInto(size_t layer, int state, double time, float weight, std::uint32_t stamp) {
  const AnimatorState& s = built_->layers[layer].states[static_cast<size_t>(state)];
  if (!s.clip) return;
  const float t = static_cast<float>(s.clip->LocalTime(time));
  const std::vector<int>& map = curveChannels_[layer][static_cast<size_t>(state)];
  for (size_t i = 0; i < map.size(); ++i) {
    if (map[i] < 0) continue;
    Channel& c = channels_[static_cast<size_t>(map[i])];
    const AnimationCurve& curve = s.clip->curves[i];
    // The first sample of a pass drops the weight left by an earlier one, so old values have no
    // share in the average.
    if (c.stamp != stamp) {
      c.stamp = stamp;
      c.layerWeight = 0;
    }
    // A weighted average of the states that animate this channel on this layer.
    const float total = c.layerWeight + weight;
    // A quarter into a crossfade the source enters with 0.75 and k = 1, then the target with 0.25
    // and k = 0.25. A channel that only the target animates gets k = 1 but a layerWeight of 0.25,
    // so WritePose applies it at a quarter over the layers below.
    const float k = total > 0 ? weight / total : 1.0f;
    if (curve.property == AnimatedProperty::Rotation)
      c.layerRotation =
          k >= 1 ? curve.SampleRotation(t) : glm::slerp(c.layerRotation, curve.SampleRotation(t), k);
    else
      c.layerVector = glm::mix(c.layerVector, curve.SampleVector(t), k);
    c.layerWeight = total;
  }
}

void Animator::WritePose() {
  // Starting from the rest pose instead of the transform's present value keeps partial weights
  // from adding up frame after frame. It also means that changes other code makes to an animated
  // property are overwritten.
  for (Channel& c : channels_) {
    c.vector = c.restVector;
    c.rotation = c.restRotation;
  }
  for (size_t l = 0; l < layers_.size(); ++l) {
    const Layer& run = layers_[l];
    if (run.weight <= 0) continue;
    // A fresh number for each layer's pass marks the channels this layer samples; the others keep
    // what lower layers gave them.
    const std::uint32_t stamp = ++passes_;
    const float f = run.next >= 0 ? std::clamp(run.fade / run.fadeDuration, 0.0f, 1.0f) : 0.0f;
    SampleInto(l, run.state, run.time, 1 - f, stamp);
    if (run.next >= 0) SampleInto(l, run.next, run.nextTime, f, stamp);
    for (Channel& c : channels_) {
      if (c.stamp != stamp) continue;
      // The cap absorbs rounding when the two fade weights are summed. A channel sampled at 0.25
      // on a layer of weight 0.5 moves 0.125 of the way to this layer's value.
      const float k = std::min(c.layerWeight, 1.0f) * run.weight;
      if (c.property == AnimatedProperty::Rotation)
        c.rotation = glm::slerp(c.rotation, c.layerRotation, k);
      else
        c.vector = glm::mix(c.vector, c.layerVector, k);
    }
  }
  for (const Channel& c : channels_) {
    Transform* t = c.target.Get();
    // The target may have gone since binding; its channel is then passed over. Rotations are
    // normalized below because repeated slerps can drift from unit length.
    if (!t) continue;
    if (c.property == AnimatedProperty::Position)
      t->SetLocalPosition(c.vector);
    else if (c.property == AnimatedProperty::Scale)
      t->SetLocalScale(c.vector);
    else
      t->SetLocalRotation(glm::normalize(c.rotation));
  }
}

}  // namespace engine
