#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

/// Plays a controller's state machines on its object and the children its clips name.
/// Advanced by the AnimationSystem at the animation step (game time x `speed`), while enabled.
/// Every frame each transform property that the controller's clips animate starts from the
/// value it had when the animator first played; layer 0 sets it and higher layers override by
/// their weight. During a crossfade both states advance, blend and fire their events; events
/// call the method of that name on every component of this object that has one. Parameters
/// and state survive disabling. Setting a parameter the controller
/// does not declare (or of another kind) logs one warning per name and does nothing.
class Animator : public Component {
 public:
  /// Asset path in scene files; shared with every other animator that uses it.
  std::shared_ptr<AnimatorController> controller;
  /// Playback speed factor; below 0 counts as 0.
  float speed = 1;

  /// Read at this frame's animation step; unknown names warn once.
  void SetFloat(std::string_view name, float value);
  /// 0 for an unknown name.
  float GetFloat(std::string_view name);
  /// Read at this frame's animation step; unknown names warn once.
  void SetBool(std::string_view name, bool value);
  /// false for an unknown name.
  bool GetBool(std::string_view name);
  /// Stays set until a transition that tests it is taken.
  void SetTrigger(std::string_view name);
  /// Clears a trigger that no transition has consumed yet.
  void ResetTrigger(std::string_view name);
  /// Clamped to [0, 1]; events of a layer fire only while its weight is above 0.
  void SetLayerWeight(int layer, float weight);
  /// 0 for a layer the controller does not have.
  float GetLayerWeight(int layer);
  /// The playback speed factor (`speed`).
  float Speed() const { return speed; }
  void SetSpeed(float s) { speed = s; }

  /// The state playing on `layer` (the source while crossfading); "" when there is none.
  const std::string& CurrentStateName(int layer = 0);
  /// The state being faded in on `layer`, or "".
  const std::string& NextStateName(int layer = 0);
  /// A crossfade is running on `layer`; it cannot be interrupted.
  bool IsInTransition(int layer = 0);
  /// Seconds of the current state's clip played, over its length (1 s for empty states); the
  /// whole part counts finished loops.
  float NormalizedTime(int layer = 0);

  /// Joins / leaves the AnimationSystem.
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AnimationSystem;

  /// One animation step of `deltaTime` game seconds.
  void Advance(float deltaTime);

  struct Layer {
    int state = 0;
    double time = 0;  // seconds of clip playback in `state`
    int next = -1;    // state faded in, or -1
    double nextTime = 0;
    float fade = 0, fadeDuration = 0;  // seconds
    float weight = 0;
  };
  struct Channel {
    Ref<Transform> target;
    AnimatedProperty property;
    Vec3 restVector{0}, vector{0};
    Quat restRotation = QuatIdentity(), rotation = QuatIdentity();
    // This layer's sample, how much of it applies and which pass wrote it.
    Vec3 layerVector{0};
    Quat layerRotation = QuatIdentity();
    float layerWeight = 0;
    std::uint32_t stamp = 0;
  };

  bool Ready();
  void Build();
  void Bind();
  /// The channel that drives `property` of `target`, added at its rest pose if new.
  int ChannelFor(Transform& target, AnimatedProperty property);
  int Parameter(std::string_view name, AnimatorParameterType type);
  void Warn(const std::string& key, const std::string& text);
  Layer* LayerAt(int layer, const char* use);
  void EvaluateTransitions(size_t layer);
  bool ExitReached(const AnimatorState& state, double time, float exitTime) const;
  bool ConditionsHold(const AnimatorTransition& t) const;
  void Take(Layer& run, const AnimatorTransition& t);
  bool AdvanceLayer(size_t layer, float deltaTime);
  bool AdvanceState(size_t layer, int state, double& time, float deltaTime);
  bool FireEvents(const AnimationClip& clip, double from, double to);
  bool Send(const AnimationEvent& event);
  void SampleInto(size_t layer, int state, double time, float weight, std::uint32_t stamp);
  void WritePose();

  const AnimatorController* built_ = nullptr;
  std::vector<float> values_;  // per parameter; bools and triggers as 0 / 1
  std::vector<Layer> layers_;
  bool bound_ = false;
  std::vector<Channel> channels_;
  // Per layer, per state, per curve of its clip: the channel it drives, or -1.
  std::vector<std::vector<std::vector<int>>> curveChannels_;
  std::vector<std::string> warned_;
  std::uint32_t passes_ = 0;  // layer sampling passes, to tell this pass's samples from older ones
  int slot_ = -1;             // place in the AnimationSystem's list
};

}  // namespace engine
