/*
 * Checks which listener is current as listeners are added, deactivated and destroyed. The order of
 * enabling decides, so one that is switched off and on again queues behind the other.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.hpp"
#include "engine/core/Log.hpp"
#include "tests/engine/audio/AudioWorld.hpp"

namespace {

using engine::AudioListener;
using Listener = test::AudioWorld;

TEST_F(Listener, FirstEnabledCountsAndASecondOneWarns) {
  EXPECT_EQ(Audio().Listener(), nullptr);
  auto& camera = world.Engine().CreateObject("Main Camera").AddComponent<AudioListener>();
  EXPECT_EQ(Audio().Listener(), &camera);
  engine::Log::SetEcho(false);
  // Cleared first, so the warning found below can only come from adding the second listener.
  engine::Log::Clear();
  auto& other = world.Engine().CreateObject("Other Camera").AddComponent<AudioListener>();
  engine::Log::SetEcho(true);
  EXPECT_TRUE(engine::Log::Contains("only the first enabled one is used"));
  EXPECT_EQ(Audio().Listener(), &camera);

  camera.Owner().SetActive(false);
  EXPECT_EQ(Audio().Listener(), &other);
  camera.Owner().SetActive(true);  // enabled again, but now the later one
  EXPECT_EQ(Audio().Listener(), &other);
  engine::Destroy(other.Owner());
  world.Step();
  EXPECT_EQ(Audio().Listener(), &camera);
}

}  // namespace
