// The first seconds of the menu scene: default outfit, splash, consent.
#include "engine/core/Engine.hpp"
#include "engine/ui/Image.hpp"
#include "game/shell/SplashScreen.hpp"
#include "tests/game/shell/MenuFixture.hpp"

using game::PrefsStore;

namespace {

// Both helpers look objects up by name in the loaded scene and throw when the object or component
// is absent, so call them only after a scene has been loaded.
class MenuStart : public menu::MenuScene {
 protected:
  game::SplashScreen& Splash() { return world.Get<game::SplashScreen>("Splash"); }
  float FaderAlpha() { return world.Get<engine::Image>("Fader").color.a; }
};

// The outfit values expected on a first launch. They are only 0 and -1, so the fallback 99 that
// the test passes to GetInt can't be mistaken for a stored value.
constexpr std::pair<const char*, int> kDefaultOutfit[] = {{"HHDS", 0},   {"SHRKT", 0},   {"PNTK", 0},
                                                          {"BTSKK", 0},  {"CAPSDA", -1}, {"HELSNK", -1},
                                                          {"MKSTD", -1}, {"GGLS", -1},   {"VSKTH", -1}};

TEST_F(MenuStart, FirstLaunchStoresTheDefaultOutfitBeforeTheSplashStarts) {
  world.LoadSceneFile("scenes/menu.json");  // created and enabled; no frame yet
  std::vector<std::string> missingAtStart;
  // Added before the first Step, because OnStart fires in that frame. The listener compares the
  // preferences at the moment of the event and collects the keys that differ, which a check after
  // the Step could not tell from a late write.
  Splash().OnStart.AddListener([&] {
    for (const auto& [key, item] : kDefaultOutfit)
      if (PrefsStore::GetInt(key, 99) != item) missingAtStart.push_back(key);
  });
  for (const auto& [key, item] : kDefaultOutfit) EXPECT_EQ(PrefsStore::GetInt(key, 99), item) << key;
  world.Step();
  // The list of missing keys also stays empty if the listener is never called, so this check shows
  // that the splash did start.
  EXPECT_TRUE(Shown("Overlay")) << "the splash started";
  EXPECT_TRUE(missingAtStart.empty());
}

TEST_F(MenuStart, AStoredHeadChoiceKeepsTheOutfitAsItIs) {
  // Stored before the scene opens, and different from the default 0, so a reset of the outfit
  // would show.
  PrefsStore::SetInt("HHDS", 3);
  Open();
  EXPECT_EQ(PrefsStore::GetInt("HHDS"), 3);
  // HasKey tells a slot that was never written from one stored as 0, the default for this key.
  EXPECT_FALSE(PrefsStore::HasKey("SHRKT")) << "nothing is reset once the head slot is stored";
}

TEST_F(MenuStart, SplashFadesInStaysAndFadesOutWithTheDefaultTimings) {
  world.LoadSceneFile("scenes/menu.json");
  std::vector<double> starts, ends;
  Splash().OnStart.AddListener([&] { starts.push_back(engine::Time::GameTime()); });
  Splash().OnEnd.AddListener([&] {
    ends.push_back(engine::Time::GameTime());
    EXPECT_TRUE(Shown("Overlay")) << "OnEnd fires before the overlay is put away";
  });
  world.Step();
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_LE(starts[0], 1.0 / 60 + 1e-6) << "OnStart fires in the first frame";
  // The expected drop is 2.5 / 3600, about 0.0007, which leaves an alpha near 0.9993. A linear 2 s
  // fade would lose 1/120, about 0.0083, in its first frame, so this pins down the slow beginning
  // of the curve.
  EXPECT_NEAR(FaderAlpha(), 1.0f - (1.0f / 60) * (1.0f / 60) * 10 / 4, 1e-6)
      << "the first step of a 2 s fade";

  world.StepSeconds(2.1f);  // the first fade has ended
  EXPECT_FALSE(Splash().Fading());
  // The fade stops just short of its end value, so the test expects a small remainder instead of
  // exactly 0. The second fade likewise stays just below 1.
  EXPECT_GT(FaderAlpha(), 0.0f);
  EXPECT_LT(FaderAlpha(), 0.02f);

  // One frame, 2.1 s and 4.95 s add up to about 7.07 s, just past the latest end time accepted
  // below, 7 s plus two frames.
  world.StepSeconds(4.95f);  // past 7 s: the second fade has ended too
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_NEAR(ends[0], 7.0, 2.0 / 60);
  EXPECT_GT(FaderAlpha(), 0.98f);
  EXPECT_LT(FaderAlpha(), 1.0f);
  EXPECT_FALSE(world.Get("Splash").ActiveSelf()) << "the splash puts itself away";
  world.StepSeconds(3);
  EXPECT_EQ(ends.size(), 1u);
}

TEST_F(MenuStart, FirstLaunchAsksForConsentWithTheMenuHidden) {
  Open();
  EXPECT_TRUE(Shown("Popup"));
  EXPECT_FALSE(Shown("MainMenuScreen"));
  EXPECT_FALSE(Shown("TopNavBar"));
  world.StepSeconds(7.5f);  // the splash covers everything until it ends

  auto& policies = world.Get<game::PoliciesManager>("Policies");
  std::vector<std::string> seen;
  // Records what is visible at the moment of the event. Comparing the whole list with one entry
  // also proves that OnAccepted fired exactly once.
  policies.OnAccepted.AddListener([&] {
    seen.push_back(std::string("popup ") + (Shown("Popup") ? "shown" : "hidden") + ", menu " +
                   (Shown("MainMenuScreen") ? "shown" : "hidden"));
  });
  Click("AcceptButton");
  EXPECT_EQ(PrefsStore::GetString(game::PoliciesManager::ACCEPTED_KEY), "true");
  EXPECT_EQ(seen, std::vector<std::string>{"popup hidden, menu hidden"})
      << "stored and hidden, then OnAccepted";
  EXPECT_FALSE(Shown("Popup"));
  EXPECT_TRUE(Shown("MainMenuScreen"));
  EXPECT_TRUE(Shown("TopNavBar"));
  policies.Refresh();
  EXPECT_FALSE(Shown("Popup"));
}

TEST_F(MenuStart, TheConsentPopupsQuitButtonAsksWithoutClosingThePopup) {
  Open();
  world.StepSeconds(7.5f);
  Click("QuitButton");
  EXPECT_TRUE(Shown("QuitPopup"));
  Click("NoButton");
  EXPECT_FALSE(Shown("QuitPopup"));
  EXPECT_TRUE(Shown("Popup"));
  world.Get<game::PoliciesManager>("Policies").Refresh();
  EXPECT_TRUE(Shown("Popup")) << "still not accepted";
  Click("TermsButton");
  Click("PolicyButton");
  EXPECT_TRUE(world.Platform().openedUrls.empty()) << "\"#\" links open nothing";
}

// What Escape would open lies hidden under the splash until it ends.
TEST_F(MenuStart, EscapeDoesNothingUntilTheSplashIsGoneAndThenTogglesTheQuitPopup) {
  // With acceptance stored before opening, the consent popup stays away and Escape is tested on
  // the menu alone.
  PrefsStore::SetBool(game::PoliciesManager::ACCEPTED_KEY, true);
  Open();
  world.StepSeconds(1);
  ASSERT_TRUE(Shown("Overlay"));
  PressEscape();
  EXPECT_FALSE(Shown("QuitPopup"));
  // The limit of 600 frames, 10 s at 60 frames a second, leaves room for the 7 s splash and still
  // ends the loop if the overlay never goes.
  ASSERT_TRUE(world.Runner().StepUntil([&] { return !Shown("Overlay"); }, 10 * 60));
  EXPECT_FALSE(Shown("QuitPopup")) << "nothing was opened under the splash";
  PressEscape();
  EXPECT_TRUE(Shown("QuitPopup"));
  PressEscape();
  EXPECT_FALSE(Shown("QuitPopup"));
}

TEST_F(MenuStart, ASecondOpeningAfterTenSecondsSkipsTheSplashAndTheAcceptedConsent) {
  Open();
  world.StepSeconds(7.5f);
  Click("AcceptButton");
  world.StepSeconds(3);  // past 10 s since launch
  Open();
  auto& splash = world.Get<game::SplashScreen>("Splash");
  std::vector<double> ends;
  // Game time runs on across the second opening, so the end of the splash is measured from here.
  // It comes after about 0.5 s instead of 7 s, give or take one and a half frames.
  const double opened = engine::Time::GameTime();
  splash.OnEnd.AddListener([&] { ends.push_back(engine::Time::GameTime() - opened); });
  EXPECT_FALSE(Shown("Overlay"));
  EXPECT_FALSE(splash.Fading());
  EXPECT_FALSE(Shown("Popup"));
  EXPECT_TRUE(Shown("MainMenuScreen"));
  EXPECT_TRUE(Shown("TopNavBar"));
  world.StepSeconds(1);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_NEAR(ends[0], 0.5, 1.5 / 60);
  EXPECT_FALSE(Shown("Overlay")) << "the overlay is never shown";
}

}  // namespace
