#pragma once
// A component that records its callbacks, for checking the order the engine calls them in.
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"

namespace test {

struct Probe : engine::Component {
  static inline std::vector<std::string> calls;
  std::string label = "p";
  std::function<void(Probe&)> onUpdate;  // lets a test act from inside Update

  void Record(const char* what) { calls.push_back(label + "." + what); }
  void Awake() override { Record("Awake"); }
  void OnEnable() override { Record("OnEnable"); }
  void Start() override { Record("Start"); }
  void Update() override {
    Record("Update");
    if (onUpdate) onUpdate(*this);
  }
  void OnDisable() override { Record("OnDisable"); }
  void OnDestroy() override { Record("OnDestroy"); }
};

}  // namespace test
