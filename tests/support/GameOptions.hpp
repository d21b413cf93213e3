#pragma once
#include "engine/core/Engine.hpp"
#include "game/GameScenes.hpp"

namespace test {

/// Options for an engine that plays the shipped game: its scenes. A World given a saved game's path
/// opens and hands in that save (`test::World world(test::GameOptions(), path)`).
inline engine::EngineOptions GameOptions() {
  engine::EngineOptions o;
  o.buildList = game::BuildList();
  return o;
}

}  // namespace test
