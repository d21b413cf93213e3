#include <gtest/gtest.h>

#include <string>

#include "engine/input/BackKey.hpp"
#include "engine/input/Input.hpp"
#include "tests/support/World.hpp"

namespace engine {
namespace {

// Layers taking Escape as a splash, a popup and an open list would: the last one to take it and
// still open acts, alone, once per press.
TEST(BackKey, EachPressGoesToTheLatestLayerStillOpen) {
  test::World world;
  std::string acted;
  auto press = [&] {
    acted.clear();
    world.Engine().System<InputState>().QueueKeyDown(Key::Escape);
    world.Step();
    world.Engine().System<InputState>().QueueKeyUp(Key::Escape);
    world.Step();  // held and let go: no second press
    return acted;
  };
  EXPECT_EQ(press(), "") << "nobody takes it";
  Subscription menu = BackKey::Get().Take([&] { acted += "menu"; });
  EXPECT_EQ(press(), "menu");
  Subscription splash = BackKey::Get().Take({});  // swallows the key
  EXPECT_EQ(press(), "");
  Subscription list = BackKey::Get().Take([&] { acted += "list"; });
  EXPECT_EQ(press(), "list");
  splash.Reset();  // a layer under the top one closes: the top one keeps the key
  EXPECT_EQ(press(), "list");
  list.Reset();
  EXPECT_EQ(press(), "menu");
  // A taker that closes itself and opens another during its press: the new one waits for the next.
  Subscription popup;
  Subscription dialog = BackKey::Get().Take([&] {
    acted += "dialog";
    dialog.Reset();
    popup = BackKey::Get().Take([&] { acted += "popup"; });
  });
  EXPECT_EQ(press(), "dialog");
  EXPECT_EQ(press(), "popup");
}

}  // namespace
}  // namespace engine
