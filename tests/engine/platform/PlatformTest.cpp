#include <gtest/gtest.h>

#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Platform.hpp"

namespace {

// An engine made without a backend runs on the contract's defaults: tools and benchmarks rely on it.
TEST(PlainPlatform, AnEngineWithoutABackendHasAFixedScreenNoBrowserAndAQuitFlag) {
  engine::Log::SetEcho(false);
  engine::Log::Clear();
  engine::Engine engine;
  EXPECT_EQ(engine::Screen::Width(), 1920);
  EXPECT_EQ(engine::Screen::Height(), 1080);
  EXPECT_FALSE(engine::Application::IsMobilePlatform());
  EXPECT_FALSE(engine::Application::OpenURL("https://example.org/a"));
  EXPECT_FALSE(engine::Application::OpenURL("https://example.org/b"));
  int warnings = 0;
  for (const engine::LogLine& line : engine::Log::Lines())
    warnings += line.level == engine::LogLevel::Warning;
  EXPECT_EQ(warnings, 1);  // once, not once per link
  EXPECT_TRUE(engine::Log::Contains("https://example.org/a"));
  EXPECT_FALSE(engine.GetPlatform().QuitRequested());
  engine::Application::Quit();
  EXPECT_TRUE(engine.GetPlatform().QuitRequested());
  engine::Log::Clear();
  engine::Log::SetEcho(true);
}

}  // namespace
