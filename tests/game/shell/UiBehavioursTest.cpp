// The small reusable behaviours: tab strip, typewriter, delayed start event, show and hide events.
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Engine.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/shell/OnStartEvent.hpp"
#include "game/shell/TabsController.hpp"
#include "tests/support/World.hpp"

namespace {

/// Records designer-bound calls, in order.
struct CallLog : engine::Component {
  // Arguments are joined without a separator, so the string shows both order and number of calls
  // as long as each argument is one character.
  std::string calls;
  void Note(std::string what) { calls += what; }
};
// Registration lets the scene texts below create the component by its type name and bind events to
// "CallLog.Note".
ENGINE_COMPONENT(CallLog) { Method("Note", &CallLog::Note); }

engine::Color Colour(test::World& w, std::string_view name) { return w.Get<engine::Image>(name).color; }

// kActive and kNormal repeat ActiveColor and NormalColor from the scene text in SetUp and must
// change with them. kScene differs from both, so any recolouring by the strip is visible.
constexpr engine::Color kActive{1, 0.8f, 0.2f, 1}, kNormal{0.3f, 0.3f, 0.3f, 1}, kScene{0.5f, 0.5f, 0.5f, 1};

class Tabs : public ::testing::Test {
 protected:
  // Three tabs; the scene shows panel 0 and colours every button kScene.
  void SetUp() override {
    // The buttons are 200 wide and their centres 400 apart, so a click on one centre can't hit a
    // neighbour. ActiveOnStart names panel 0, the one panel the scene already shows.
    world.LoadSceneText(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Strip", "components": [{"type": "TabsController", "ActiveOnStart": 0,
        "ActiveColor": [1, 0.8, 0.2, 1], "NormalColor": [0.3, 0.3, 0.3, 1], "Tabs": [
          {"tabButton": "/Canvas/Tab0", "tabPanel": "/Canvas/Panel0"},
          {"tabButton": "/Canvas/Tab1", "tabPanel": "/Canvas/Panel1"},
          {"tabButton": "/Canvas/Tab2", "tabPanel": "/Canvas/Panel2"}]}]},
      {"name": "Tab0", "position": [-400, 300, 0], "components": [{"type": "RectTransform", "sizeDelta": [200, 100]}, {"type": "Image", "color": [0.5, 0.5, 0.5, 1]}, {"type": "Button"}]},
      {"name": "Tab1", "position": [0, 300, 0], "components": [{"type": "RectTransform", "sizeDelta": [200, 100]}, {"type": "Image", "color": [0.5, 0.5, 0.5, 1]}, {"type": "Button"}]},
      {"name": "Tab2", "position": [400, 300, 0], "components": [{"type": "RectTransform", "sizeDelta": [200, 100]}, {"type": "Image", "color": [0.5, 0.5, 0.5, 1]}, {"type": "Button"}]},
      {"name": "Panel0"}, {"name": "Panel1", "active": false}, {"name": "Panel2", "active": false}]}]})");
    world.Step();
  }
  bool Panel(int i) { return world.Get("Panel" + std::to_string(i)).ActiveSelf(); }
  test::World world;
};

TEST_F(Tabs, AStartTabAlreadyShownChangesNothing) {
  EXPECT_TRUE(Panel(0));
  EXPECT_FALSE(Panel(1));
  // Even Tab0 keeps its scene colour: the start tab's panel is already showing, so the strip
  // doesn't apply the active colour either.
  for (const char* tab : {"Tab0", "Tab1", "Tab2"}) EXPECT_EQ(Colour(world, tab), kScene) << tab;
}

TEST_F(Tabs, ClickingAnotherTabShowsItsPanelAndRecoloursAllButtons) {
  world.Click(world.Get("Tab2"));
  EXPECT_EQ(world.Get<game::TabsController>("Strip").CurrentActive, 2);
  EXPECT_FALSE(Panel(0));
  EXPECT_FALSE(Panel(1));
  EXPECT_TRUE(Panel(2));
  EXPECT_EQ(Colour(world, "Tab2"), kActive);
  EXPECT_EQ(Colour(world, "Tab0"), kNormal);
  EXPECT_EQ(Colour(world, "Tab1"), kNormal);

  // This and the next line disturb the state on purpose. If the second click on Tab2 applied the
  // selection again, Tab0 would turn kNormal and Panel1 would be hidden.
  world.Get<engine::Image>("Tab0").color = kScene;  // clicking the active tab again changes nothing
  world.Get("Panel1").SetActive(true);
  world.Click(world.Get("Tab2"));
  EXPECT_EQ(Colour(world, "Tab0"), kScene);
  EXPECT_TRUE(Panel(1));
}

class Typewriter : public ::testing::Test {
 protected:
  void Load(const std::string& text) {
    // The text is spliced into the JSON as it stands, so a quote or backslash in it must already
    // be escaped. The camera's position is the one the sound check expects.
    world.LoadSceneText(R"({"objects": [
      {"name": "Main Camera", "position": [0, 2, -5], "components": [{"type": "Camera", "main": true}, {"type": "AudioListener"}]},
      {"name": "Log", "components": [{"type": "CallLog"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Intro", "components": [{"type": "Text", "text": ")" +
                        text +
                        R"("}, {"type": "TypewriterText", "delay": 0.1, "audioClip": "sounds/click.wav",
          "OnComplete": [{"target": "/Log", "method": "CallLog.Note", "argument": "done"}]}]}]}]})");
  }
  std::string Shown() { return world.Get<engine::Text>("Intro").text; }
  std::string Calls() { return world.Get<CallLog>("Log").calls; }
  int Clicks() { return world.PlayCount("click"); }
  test::World world;
};

TEST_F(Typewriter, TypesOneCharacterPerDelayWithASoundOnEverySecond) {
  Load("Hello");
  world.Step();
  // The first sample is taken after a single frame, when "H" is already typed. Each further 0.1 s
  // adds one character, and the sixth sample shows that nothing follows the finished "Hello".
  std::vector<std::string> texts{Shown()};
  std::vector<int> clicks{Clicks()};
  for (int step = 0; step < 5; ++step) {
    world.StepSeconds(0.1f);
    texts.push_back(Shown());
    clicks.push_back(Clicks());
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"H", "He", "Hel", "Hell", "Hello", "Hello"}));
  EXPECT_EQ(clicks, (std::vector<int>{1, 1, 2, 2, 3, 3})) << "with characters 1, 3 and 5";
  EXPECT_EQ(Calls(), "done");
  const auto& plays = world.Recorder().plays;
  ASSERT_FALSE(plays.empty());
  EXPECT_EQ(plays[0].position.value(), (engine::Vec3{0, 2, -5})) << "at the main camera";
  EXPECT_FLOAT_EQ(plays[0].volume, 1);
  world.StepSeconds(1);
  EXPECT_EQ(Calls(), "done") << "once";
}

TEST_F(Typewriter, AnEmptyTextCompletesAtOnceInSilence) {
  // With nothing to type, OnComplete still fires, within the first frame and without waiting for a
  // delay.
  Load("");
  world.Step();
  EXPECT_EQ(Calls(), "done");
  EXPECT_EQ(Clicks(), 0);
}

TEST_F(Typewriter, CharactersOfSeveralBytesAreTypedWhole) {
  // In UTF-8 this is three characters in five bytes. Typing by bytes would show half of the first
  // character after one frame and would not be finished 0.2 s later.
  Load("\u00e9t\u00e9");
  world.Step();
  EXPECT_EQ(Shown(), "\u00e9");
  world.StepSeconds(0.2f);
  EXPECT_EQ(Shown(), "\u00e9t\u00e9");
}

class StartEvents : public ::testing::Test {
 protected:
  // Fires "x" after its delay; returns the game time of each firing.
  std::vector<double> FiringTimes(const std::string& fields, float seconds) {
    // The fields are pasted between two JSON members, so they must hold at least one member and no
    // comma at either end.
    world.LoadSceneText(
        R"({"objects": [{"name": "Log", "components": [{"type": "CallLog"}]},
      {"name": "Timer", "components": [{"type": "OnStartEvent", )" +
        fields + R"(, "OnStart": [{"target": "/Log", "method": "CallLog.Note", "argument": "x"}]}]}]})");
    std::vector<double> times;
    size_t seen = 0;
    for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
      world.Step();
      const std::string& calls = world.Get<CallLog>("Log").calls;
      // Each firing appends one "x", so every character beyond `seen` is a firing of the current
      // frame and gets its time. Two firings in one frame would give two equal times, and a longer
      // argument would break the count.
      for (; seen < calls.size(); ++seen) times.push_back(engine::Time::GameTime());
    }
    return times;
  }
  test::World world;
};

TEST_F(StartEvents, AFixedDelayIgnoresTheListOfDelays) {
  // The 4 s window also covers the 3 s in the list, so a firing taken from there would show up as
  // a wrong time or a second entry.
  const std::vector<double> t = FiringTimes(R"("Delay": 0.5, "Delays": [3])", 4);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_NEAR(t[0], 0.5 + 1.0 / 60, 1.5 / 60);
}

TEST_F(StartEvents, ARandomDelayIsOneOfTheList) {
  // Both entries are 0.25, which makes the random choice predictable, while the fixed delay of 3
  // still lies inside the window and would be noticed.
  const std::vector<double> t = FiringTimes(R"("RandomDelay": true, "Delay": 3, "Delays": [0.25, 0.25])", 4);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_NEAR(t[0], 0.25 + 1.0 / 60, 1.5 / 60);
}

TEST_F(StartEvents, ARandomDelayWithAnEmptyListNeverFires) {
  // The fixed delay of 0.1 would fire well within 2 s if the empty list fell back to it.
  EXPECT_TRUE(FiringTimes(R"("RandomDelay": true, "Delay": 0.1, "Delays": [])", 2).empty());
}

TEST(ShowHideEvents, FireOnEveryShowAndHide) {
  test::World world;
  world.LoadSceneText(R"({"objects": [{"name": "Log", "components": [{"type": "CallLog"}]},
    {"name": "Screen", "active": false, "components": [{"type": "EnableDisableEvents",
      "onEnableEvent": [{"target": "/Log", "method": "CallLog.Note", "argument": "+"}],
      "onDisableEvent": [{"target": "/Log", "method": "CallLog.Note", "argument": "-"}]}]},
    {"name": "Quiet", "components": [{"type": "EnableDisableEvents"}]}]})");
  // The screen starts inactive, so the first entry in the log comes from the first SetActive(true)
  // and not from loading.
  engine::GameObject& screen = world.Get("Screen");
  for (int i = 0; i < 2; ++i) {
    screen.SetActive(true);
    screen.SetActive(false);
  }
  // An object with no events bound can be hidden too, and adds nothing to the log.
  world.Get("Quiet").SetActive(false);
  EXPECT_EQ(world.Get<CallLog>("Log").calls, "+-+-");
}

}  // namespace
