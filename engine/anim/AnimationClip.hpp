#pragma once
#include <string>
#include <vector>

#include "engine/core/ComponentType.hpp"
#include "engine/core/Math.hpp"

namespace engine {

class LoadContext;

/// The transform property a curve drives; rotation keys are Euler angles in degrees.
enum class AnimatedProperty { Position, Rotation, Scale };

/// One key of a curve: the value at `time` seconds into the clip.
struct AnimationKey {
  /// Seconds from the clip's start.
  float time = 0;
  /// A position, a scale, or Euler angles in degrees.
  Vec3 value{0};
};

/// Key frames for one property of one object, linearly interpolated (rotations: slerp between
/// the keys' quaternions). Keys are in time order (checked at load).
struct AnimationCurve {
  /// Child path from the animated object: "" is the object itself, "Arm/Hand" nested children.
  std::string path;
  AnimatedProperty property = AnimatedProperty::Position;
  std::vector<AnimationKey> keys;
  /// The rotation keys as quaternions, filled at load.
  std::vector<Quat> rotations;

  /// The value at `time` seconds, holding the first and last keys outside them.
  Vec3 SampleVector(float time) const;
  Quat SampleRotation(float time) const;
};

/// A call made when the clip's playback crosses `time` seconds: the method named `method` on
/// every component of the animated object that has it, with `argument` (none, an int, a float
/// or a string, as written).
struct AnimationEvent {
  /// Seconds from the clip's start, within its length.
  float time = 0;
  std::string method;
  MethodArgument argument;
};

/// Key-framed transform animation with events, read from JSON:
/// {"length": s, "loop": bool,
///  "curves": [{"path": "Arm/Hand", "property": "position"|"rotation"|"scale",
///              "keys": [{"time": s, "value": [x, y, z]}]}],
///  "events": [{"time": s, "method": "Shoot", "argument": 1}]}
/// Shared and never changed after load.
class AnimationClip {
 public:
  /// Seconds; more than 0 for any clip file with content.
  float length = 0;
  bool loop = false;
  std::vector<AnimationCurve> curves;
  /// In time order after load.
  std::vector<AnimationEvent> events;

  /// Clip-local seconds for `stateTime` seconds of playback: wrapped when looping, else held at
  /// the end.
  double LocalTime(double stateTime) const;

  /// Load bookkeeping (see TypeBuilder::CheckAfterFields).
  bool checkQueued = false;
  /// Checks the rules across fields and prepares the rotation keys; throws LoadError via ctx.
  static void Check(AnimationClip& clip, const LoadContext& ctx);
};

}  // namespace engine
