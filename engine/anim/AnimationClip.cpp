/*
 * Declares how animation clips are read from JSON, checks a clip once its fields are in, and
 * samples its curves. Check runs after the fields and prepares what sampling relies on: keys in
 * time order, one quaternion per rotation key, and events sorted by time. Sampling then holds the
 * end keys or lets Span pick two neighbours to blend.
 */
#include "engine/anim/AnimationClip.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/scene/TypeRegistry.hpp"

namespace engine {

namespace {
// An event's argument: none, a number or a string, kept as written (an integer as an int) for
// whichever method takes the event; a number an int or a float cannot hold is refused.
void ReadEventArgument(void* event, const Json& j, LoadContext& ctx, const std::string& path) {
  MethodArgument& out = static_cast<AnimationEvent*>(event)->argument;
  // Integers are tested first because is_number is also true for them: 1 stays an int, 1.0 becomes
  // a float.
  if (j.is_number_integer()) {
    FieldCodec<int>::Read(out.emplace<int>(), j, ctx, path);
  } else if (j.is_number()) {
    FieldCodec<float>::Read(out.emplace<float>(), j, ctx, path);
  } else if (j.is_string()) {
    out = j.get<std::string>();
  } else if (j.is_null()) {
    out = {};
  } else {
    ctx.Fail(path, "expected a number or a string, got " + JsonKind(j));
  }
}
}  // namespace

// The numbers are the enumerators' values, so they must follow the order in AnimatedProperty.
ENGINE_ENUM(AnimatedProperty, {"position", 0}, {"rotation", 1}, {"scale", 2});

ENGINE_RECORD(AnimationKey) {
  Field("time", &AnimationKey::time);
  Field("value", &AnimationKey::value);
}

ENGINE_RECORD(AnimationCurve) {
  Field("path", &AnimationCurve::path);
  Field("property", &AnimationCurve::property);
  Field("keys", &AnimationCurve::keys);
}

ENGINE_RECORD(AnimationEvent) {
  Field("time", &AnimationEvent::time);
  Field("method", &AnimationEvent::method);
  // Added to the field list by hand, as the type to read depends on the JSON value.
  info_->fields.push_back({"argument", &ReadEventArgument});
}

ENGINE_RECORD(AnimationClip) {
  Field("length", &AnimationClip::length);
  Field("loop", &AnimationClip::loop);
  Field("curves", &AnimationClip::curves);
  Field("events", &AnimationClip::events);
  CheckAfterFields(&AnimationClip::Check);
}

namespace {
// Index of the key that starts the span holding `time`, and how far into the span it lies;
// the caller has ruled out times outside the keys.
size_t Span(const std::vector<AnimationKey>& keys, float time, float& t) {
  // upper_bound gives the first key after `time`; the one before it starts the span. With keys at
  // 0, 1 and 3 and time 2 it gives index 2, so i is 1 and t is (2 - 1) / (3 - 1) = 0.5.
  auto it = std::upper_bound(keys.begin(), keys.end(), time,
                             [](float v, const AnimationKey& k) { return v < k.time; });
  const size_t i = static_cast<size_t>(it - keys.begin()) - 1;
  const float span = keys[i + 1].time - keys[i].time;
  t = span > 0 ? (time - keys[i].time) / span : 1.0f;
  return i;
}
}  // namespace

Vec3 AnimationCurve::SampleVector(float time) const {
  if (keys.empty()) return Vec3(0);
  // These two tests also keep Span's precondition that a key lies on each side of `time`. A single
  // key is answered here.
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  float t;
  const size_t i = Span(keys, time, t);
  return glm::mix(keys[i].value, keys[i + 1].value, t);
}

Quat AnimationCurve::SampleRotation(float time) const {
  // Tests `rotations`, which Check fills in step with `keys`; a curve that has not been through
  // Check yields the identity.
  if (rotations.empty()) return QuatIdentity();
  if (time <= keys.front().time) return rotations.front();
  if (time >= keys.back().time) return rotations.back();
  float t;
  const size_t i = Span(keys, time, t);
  return glm::slerp(rotations[i], rotations[i + 1], t);
}

double AnimationClip::LocalTime(double stateTime) const {
  if (length <= 0) return 0;
  if (!loop) return std::min(stateTime, static_cast<double>(length));
  // With a length of 2, 5 seconds of playback gives 1, and exactly 4 gives 0, not 2.
  return std::fmod(stateTime, static_cast<double>(length));
}

void AnimationClip::Check(AnimationClip& clip, const LoadContext& ctx) {
  // Written as a negation so that NaN is refused too.
  if (!(clip.length > 0)) ctx.Fail("/length", "a clip needs a length of more than 0 seconds");
  for (size_t c = 0; c < clip.curves.size(); ++c) {
    AnimationCurve& curve = clip.curves[c];
    const std::string at = "/curves/" + std::to_string(c);
    if (curve.keys.empty()) ctx.Fail(at + "/keys", "a curve needs at least one key");
    for (size_t k = 0; k < curve.keys.size(); ++k) {
      const float t = curve.keys[k].time;
      const std::string key = at + "/keys/" + std::to_string(k) + "/time";
      if (t < 0 || t > clip.length) ctx.Fail(key, "key time " + std::to_string(t) + " is outside the clip");
      // Equal times pass, which lets a value jump at that instant.
      if (k > 0 && t < curve.keys[k - 1].time) ctx.Fail(key, "keys must be in time order");
    }
    // Cleared first so that checking a clip again does not append a second set.
    curve.rotations.clear();
    if (curve.property == AnimatedProperty::Rotation)
      for (const AnimationKey& k : curve.keys) curve.rotations.push_back(QuatFromEuler(k.value));
  }
  for (size_t e = 0; e < clip.events.size(); ++e) {
    const AnimationEvent& ev = clip.events[e];
    const std::string at = "/events/" + std::to_string(e);
    if (ev.time < 0 || ev.time > clip.length)
      ctx.Fail(at + "/time", "event time " + std::to_string(ev.time) + " is outside the clip");
    if (ev.method.empty()) ctx.Fail(at + "/method", "an event needs a method name");
  }
  // Sorted after the checks, so error paths still use the file's indices. The stable sort keeps
  // events with equal times in file order.
  std::stable_sort(clip.events.begin(), clip.events.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

}  // namespace engine
