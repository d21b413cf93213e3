/*
 * Moves, rotates or scales an object's own transform along an easing curve, with delay, loops and
 * a completion event. Create captures the start value and Rewind puts the transform at the first
 * value; each Advance then adds time, works out the loop and the fraction within it, and hands
 * that fraction to Apply, which eases it and writes the transform. The flags `created_`,
 * `playing_` and `complete_` decide whether Play resumes, rewinds or creates.
 */
#include "engine/anim/Tween.hpp"

#include <cmath>
#include <numbers>

#include "engine/anim/AnimationSystem.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/scene/TypeRegistry.hpp"

namespace engine {

ENGINE_ENUM(TweenType, {"Move", 0}, {"Rotate", 1}, {"Scale", 2});
ENGINE_ENUM(Ease, {"Linear", 0}, {"InSine", 1}, {"OutSine", 2}, {"InOutSine", 3}, {"InQuad", 4},
            {"OutQuad", 5}, {"InOutQuad", 6}, {"InCubic", 7}, {"OutCubic", 8}, {"InOutCubic", 9},
            {"OutBack", 10}, {"InBack", 11}, {"OutBounce", 12}, {"OutElastic", 13});
ENGINE_ENUM(LoopType, {"Restart", 0}, {"Yoyo", 1});

namespace {
// A field whose value must satisfy `ok`, refused with `rule` otherwise.
template <class V>
void CheckedField(TypeInfo& info, const char* name, V Tween::*member, bool (*ok)(V), const char* rule) {
  // The value is read into a local and tested first, so the tween's member is written only once
  // the rule holds.
  info.fields.push_back(
      {name, [member, ok, rule](void* o, const Json& j, LoadContext& ctx, const std::string& path) {
         V v{};
         FieldCodec<V>::Read(v, j, ctx, path);
         if (!ok(v)) ctx.Fail(path, rule);
         static_cast<Tween*>(o)->*member = v;
       }});
}
}  // namespace

ENGINE_COMPONENT(Tween) {
  // "type" names the component in scene files.
  Field("tweenType", &Tween::type);
  Field("endValue", &Tween::endValue);
  Field("relative", &Tween::relative);
  Field("from", &Tween::from);
  CheckedField<float>(
      *info_, "duration", &Tween::duration, [](float v) { return v >= 0; }, "must be 0 or more seconds");
  CheckedField<float>(
      *info_, "delay", &Tween::delay, [](float v) { return v >= 0; }, "must be 0 or more seconds");
  Field("ease", &Tween::ease);
  CheckedField<int>(
      *info_, "loops", &Tween::loops, [](int v) { return v >= 1 || v == -1; },
      "must be 1 or more, or -1 for ever");
  Field("loopType", &Tween::loopType);
  Field("autoPlay", &Tween::autoPlay);
  Field("unscaledTime", &Tween::unscaledTime);
  Field("onComplete", &Tween::onComplete);
  Method("Play", &Tween::Play);
  Method("Pause", &Tween::Pause);
  Method("Restart", &Tween::Restart);
  Method("Recreate", &Tween::Recreate);
}

// Inputs at or beyond the ends return exactly 0 or 1, so a finished tween lands on its end value
// without rounding error, even on curves that overshoot in between.
float Tween::Evaluate(Ease ease, float t) {
  using std::numbers::pi_v;
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  constexpr float kBack = 1.70158f;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * pi_v<float> / 2);
    case Ease::OutSine:
      return std::sin(t * pi_v<float> / 2);
    case Ease::InOutSine:
      return -(std::cos(pi_v<float> * t) - 1) / 2;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
      // Two parabolas that meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 1 - 0.25 / 2 =
      // 0.875.
      return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic:
      return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::OutBack:
      // Passes 1 before settling: t = 0.5 already gives about 1.088. InBack mirrors it and dips to
      // about -0.088 there.
      return 1 + (kBack + 1) * std::pow(t - 1, 3.0f) + kBack * std::pow(t - 1, 2.0f);
    case Ease::InBack:
      return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBounce: {
      // Four parabola pieces. The first reaches 1 at t = 1 / d, because n equals d * d; the later
      // ones dip to 0.75, 0.9375 and 0.984375 and return to 1.
      constexpr float n = 7.5625f, d = 2.75f;
      if (t < 1 / d) return n * t * t;
      if (t < 2 / d) return n * (t - 1.5f / d) * (t - 1.5f / d) + 0.75f;
      if (t < 2.5f / d) return n * (t - 2.25f / d) * (t - 2.25f / d) + 0.9375f;
      return n * (t - 2.625f / d) * (t - 2.625f / d) + 0.984375f;
    }
    case Ease::OutElastic:
      // A sine wave around 1 whose swing shrinks by the power of two as t grows.
      return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * pi_v<float> / 3)) + 1;
  }
  return t;
}

// Joins the system on every enable but starts by itself only on the first, so disabling and
// enabling again continues where the tween stood. `created_` is tested too, so a Play() made
// before the first enable is not undone.
void Tween::OnEnable() {
  Engine::Current().System<AnimationSystem>().Add(*this);
  if (enabledOnce_) return;
  enabledOnce_ = true;
  if (autoPlay && !created_) {
    Create();
    playing_ = true;
  }
}

void Tween::OnDisable() {
  // Uses the lookup that may give null, so disabling a tween does nothing when there is no
  // AnimationSystem.
  if (AnimationSystem* s = Engine::Current().FindSystem<AnimationSystem>()) s->Remove(*this);
}

Vec3 Tween::Current() const {
  const Transform& t = GetTransform();
  switch (type) {
    case TweenType::Move:
      return t.LocalPosition();
    case TweenType::Rotate:
      return t.LocalEulerAngles();
    default:
      return t.LocalScale();
  }
}

void Tween::Create() {
  created_ = true;
  // Read before Rewind, which writes the transform: for a `from` tween it would otherwise capture
  // the end value as the start.
  start_ = Current();
  Rewind();
}

void Tween::Rewind() {
  elapsed_ = 0;
  complete_ = false;
  Apply(0);
}

// A tween paused midway only gets its flag back and keeps its elapsed time; a completed one
// rewinds to the start value captured earlier, not to the transform's current value.
void Tween::Play() {
  if (!created_)
    Create();
  else if (complete_)
    Rewind();
  playing_ = true;
}

void Tween::Pause() { playing_ = false; }

void Tween::Restart() {
  if (!created_)
    Create();
  else
    Rewind();
  playing_ = true;
}

void Tween::Recreate() {
  Create();
  playing_ = autoPlay;
}

// With start 2 and endValue 5, a relative tween runs from 2 to 7, and `from` turns that into 7 to
// 2. The mix does not clamp, so overshooting curves pass beyond both ends.
void Tween::Apply(float fraction) {
  const Vec3 end = relative ? start_ + endValue : endValue;
  const Vec3 a = from ? end : start_;
  const Vec3 b = from ? start_ : end;
  const Vec3 v = glm::mix(a, b, Evaluate(ease, fraction));
  Transform& t = GetTransform();
  switch (type) {
    case TweenType::Move:
      t.SetLocalPosition(v);
      break;
    case TweenType::Rotate:
      t.SetLocalEulerAngles(v);
      break;
    case TweenType::Scale:
      t.SetLocalScale(v);
      break;
  }
}

void Tween::Advance(float deltaTime) {
  if (!playing_ || complete_) return;
  elapsed_ += deltaTime;
  const double played = elapsed_ - delay;
  // Still in the delay; the transform keeps the first value that Rewind applied.
  if (played < 0) return;
  const double total = static_cast<double>(duration) * loops;
  // A tween without duration ends at once, whatever its loops.
  if (duration <= 0 || (loops >= 0 && played >= total)) {
    // Yoyo with an even number of loops finishes on a returning loop, so it ends at its first
    // value: 2 loops go there and back.
    const bool backwards = loopType == LoopType::Yoyo && duration > 0 && loops % 2 == 0;
    Apply(backwards ? 0.0f : 1.0f);
    // The flags are set before the event so that a handler calling Play() or Restart() has the
    // last word.
    complete_ = true;
    playing_ = false;
    onComplete.Invoke();
    return;
  }
  // With duration 2 and 3.5 seconds played, loop is 1 and fraction 0.75; under Yoyo the odd loop
  // runs backwards, so 0.25 is applied. Zero durations have already returned above.
  const double loop = std::floor(played / duration);
  const float fraction = static_cast<float>(played / duration - loop);
  const bool backwards = loopType == LoopType::Yoyo && static_cast<long long>(loop) % 2 == 1;
  Apply(backwards ? 1 - fraction : fraction);
}

}  // namespace engine
