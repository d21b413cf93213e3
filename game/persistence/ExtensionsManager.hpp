#pragma once
#include <cstdint>
#include <ctime>
#include <string_view>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

/// Small helpers on scene objects and numbers.
class ExtensionsManager {
 public:
  /// The first object of the subtree (the object itself first, then depth-first, inactive ones
  /// included) named exactly `name`; nullptr when none.
  static engine::Transform* FindX(engine::Transform& root, std::string_view name);
  /// The first text label, image or button on the object or its active descendants.
  static engine::Text* UIText(engine::Transform& t);
  static engine::Text* UIText(engine::GameObject& o);
  static engine::Image* UIImage(engine::Transform& t);
  static engine::Image* UIImage(engine::GameObject& o);
  static engine::Button* UIButton(engine::Transform& t);
  static engine::Button* UIButton(engine::GameObject& o);
  /// Nearest integer; halves go to the even neighbour (2.5 gives 2, 3.5 gives 4).
  static int ToInt(float value);
  static float ToFloat(int value);
  /// Seconds since 1970-01-01 00:00:00 UTC as a date and time in the device's time zone.
  static std::tm UnixTimeStampToDateTime(std::int64_t seconds);
};

}  // namespace game
