#pragma once
#include <string>
#include <utility>

#include "engine/core/Engine.hpp"
#include "game/GameScenes.hpp"

namespace test {

/// Options for an engine that plays the shipped game: its scenes, and the saved game at `prefsPath`
/// (in memory unless named).
inline engine::EngineOptions GameOptions(std::string prefsPath = ":memory:") {
  engine::EngineOptions o;
  o.buildList = game::BuildList();
  o.prefsPath = std::move(prefsPath);
  return o;
}

}  // namespace test
