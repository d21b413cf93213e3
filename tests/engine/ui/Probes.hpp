#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/input/BackKey.hpp"
#include "engine/ui/DragHandler.hpp"
#include "engine/ui/PointerDownHandler.hpp"

namespace test {

/// Counts designer-bound calls.
struct Counter : engine::Component {
  int hits = 0;
  std::string said;
  void Hit() { ++hits; }
  void Say(std::string s) { said += s; }
};

/// Records pointer-down and drag events as text, e.g. "down 100,200", "drag 25,0".
struct PointerProbe : engine::Component, engine::PointerDownHandler, engine::DragHandler {
  std::vector<std::string> calls;
  static std::string Xy(engine::Vec2 v) {
    return std::to_string(static_cast<int>(v.x)) + "," + std::to_string(static_cast<int>(v.y));
  }
  void OnPointerDown(const engine::PointerEvent& e) override { calls.push_back("down " + Xy(e.position)); }
  void OnBeginDrag(const engine::PointerEvent& e) override { calls.push_back("begin " + Xy(e.delta)); }
  void OnDrag(const engine::PointerEvent& e) override { calls.push_back("drag " + Xy(e.delta)); }
  void OnEndDrag(const engine::PointerEvent& e) override { calls.push_back("end " + Xy(e.position)); }
};

/// A layer under everything else that counts the Escape presses it is handed.
struct KeyProbe : engine::Component {
  int escapes = 0;
  engine::Subscription backKey;
  void OnEnable() override {
    backKey = engine::BackKey::Get().Take([this] { ++escapes; });
  }
  void OnDisable() override { backKey.Reset(); }
};

/// Hears only pointer-down.
struct DownProbe : engine::Component, engine::PointerDownHandler {
  std::vector<engine::Vec2> downs;
  void OnPointerDown(const engine::PointerEvent& e) override { downs.push_back(e.position); }
};

}  // namespace test
