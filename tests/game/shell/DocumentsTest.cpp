// The terms of use and the privacy policy can be read in the game on every platform: their links
// open the shipped documents in a scrollable panel; Rate Us and More Games say so where no store
// can open them.
#include <string>

#include "engine/input/Input.hpp"
#include "engine/scene/AssetDatabase.hpp"
#include "engine/scene/TextAsset.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/shell/MainMenu.hpp"
#include "tests/game/shell/MenuFixture.hpp"

namespace {

// Adds input helpers that queue raw pointer, wheel and key events and then step the world, so the
// panel is driven through the same input path as in play.
class Documents : public menu::MenuScene {
 protected:
  engine::InputState& In() { return world.Engine().System<engine::InputState>(); }
  engine::ScrollRect& Scroll() {
    return *menu::Under(world.Get("DocumentPanel"), "Viewport")->GetComponent<engine::ScrollRect>();
  }
  engine::Vec2 ViewCentre() { return engine::RectTransform::ScreenRectOf(Scroll().Owner()).Center(); }
  std::string PanelText(const char* name) {
    return menu::Under(world.Get("DocumentPanel"), name)->GetComponent<engine::Text>()->text;
  }
  // Loaded through the asset database, so the panel is compared with the shipped text and not with
  // a copy kept in the test.
  std::string Shipped(const std::string& path) {
    return engine::Assets().Load<engine::TextAsset>(path)->text;
  }
  // A finger's drag over the document by `dy` pixels, in steps as a real one moves.
  void Drag(float dy) {
    // Taken once, so that every move is measured from the same starting point.
    const engine::Vec2 from = ViewCentre();
    In().QueuePointerDown(from);
    world.Step();
    // A drag of 150 visits 37.5, 75, 112.5 and 150, with a step after each, so the scroll area
    // sees a movement over several frames and not one jump.
    for (int i = 1; i <= 4; ++i) {
      In().QueuePointerMove(from + engine::Vec2{0, dy * static_cast<float>(i) / 4});
      world.Step();
    }
    In().QueuePointerUp(from + engine::Vec2{0, dy});
    world.Step();
  }
  void Wheel(float notches) {
    // The pointer is moved over the document first, because the wheel is meant for what lies under
    // it.
    In().QueuePointerMove(ViewCentre());
    In().QueueScroll({0, notches});
    world.Step();
  }
  void PressEscape() {
    In().QueueKeyDown(engine::Key::Escape);
    world.Step();
    // The key is released in a frame of its own, so a second call counts as a new press.
    In().QueueKeyUp(engine::Key::Escape);
    world.Step();
  }
};

struct Link {
  const char* name;
  bool accepted;         // the consent popup (false) or the settings screen (true)
  const char* button;    // the link the player taps
  const char* document;  // what it shows
};

class DocumentLinks : public Documents, public ::testing::WithParamInterface<Link> {};

TEST_P(DocumentLinks, ShowTheShippedDocumentScrollableAndClosable) {
  const Link& link = GetParam();
  if (link.accepted) {
    OpenAsReturningPlayer();
    Click("SettingsButton");
  } else {
    Open();
    // Long enough for the splash to end, after which the consent popup can be used.
    world.StepSeconds(7.5f);  // the splash
  }
  Click(link.button);
  ASSERT_TRUE(Shown("DocumentPanel"));
  const std::string shipped = Shipped(link.document);
  // The panel shows the first line apart from the rest. Joining both with the blank line between
  // them must give back the whole file, so no text is lost.
  EXPECT_EQ(PanelText("Title") + "\n\n" + PanelText("Content"), shipped) << "title line, then the rest";
  EXPECT_TRUE(world.Platform().openedUrls.empty()) << "\"#\" addresses are not handed on";

  // The document is longer than its window: a drag up shows more, the wheel goes back, and
  // neither goes past an end.
  engine::ScrollRect& scroll = Scroll();
  // Without room to scroll, the checks below would prove nothing.
  ASSERT_GT(scroll.MaxOffset(), 0);
  EXPECT_EQ(scroll.Offset(), 0);
  Drag(150);
  const float dragged = scroll.Offset();
  EXPECT_GT(dragged, 0) << "dragging up moves the text up";
  Wheel(1);
  EXPECT_LT(scroll.Offset(), dragged) << "the wheel turned away scrolls back up";
  // Far more notches than the document is long, so the offset has to be held at its maximum.
  Wheel(-1000);
  EXPECT_FLOAT_EQ(scroll.Offset(), scroll.MaxOffset()) << "stops at the last line";
  // Pulls the text down by much more than its length; the offset must stop at 0 and not turn
  // negative.
  Drag(-100000);
  EXPECT_EQ(scroll.Offset(), 0) << "stops at the top";

  // What scrolls out of the window is cut away.
  const engine::Rect window = engine::RectTransform::ScreenRectOf(scroll.Owner());
  // Makes sure the loop found the body text; otherwise a body that is not drawn at all would pass
  // without a check.
  bool bodyDrawn = false;
  for (const engine::UiDrawable& d : engine::UiSystem::Get().Drawables())
    if (d.text && d.text->text == PanelText("Content")) {
      bodyDrawn = true;
      ASSERT_TRUE(d.clip.has_value());
      EXPECT_EQ(*d.clip, window);
    }
  EXPECT_TRUE(bodyDrawn);

  world.Click(*menu::Under(world.Get("DocumentPanel"), "CloseButton"));
  EXPECT_FALSE(Shown("DocumentPanel"));
  // Closing the document must return to the screen it was opened from: the consent popup or the
  // settings.
  EXPECT_EQ(Shown("Popup"), !link.accepted) << "the consent popup is still there to accept";
  EXPECT_EQ(Shown("Settings"), link.accepted);
}

INSTANTIATE_TEST_SUITE_P(Menu, DocumentLinks,
                         ::testing::Values(Link{"ConsentTerms", false, "TermsButton", "docs/terms.txt"},
                                           Link{"ConsentPolicy", false, "PolicyButton", "docs/privacy.txt"},
                                           Link{"SettingsTerms", true, "TermsLink", "docs/terms.txt"},
                                           Link{"SettingsPolicy", true, "PolicyLink", "docs/privacy.txt"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The popup, the document and the quit question could all react to Escape, so the test presses
// twice and checks that the first press is used up by the document.
TEST_F(Documents, EscapeClosesTheDocumentBeforeTheQuitPopupHearsIt) {
  Open();
  world.StepSeconds(7.5f);
  Click("TermsButton");
  ASSERT_TRUE(Shown("DocumentPanel"));
  PressEscape();
  EXPECT_FALSE(Shown("DocumentPanel"));
  EXPECT_FALSE(Shown("QuitPopup")) << "one press closes one thing";
  PressEscape();
  EXPECT_TRUE(Shown("QuitPopup")) << "with nothing else open, Escape asks to quit as before";
}

TEST_F(Documents, ARealAddressOpensWhereTheBrowserCanAndTheShippedCopyOtherwise) {
  Open();
  world.StepSeconds(7.5f);
  auto& policies = world.Get<game::PoliciesManager>("Policies");
  // Replaces the "#" placeholder with a full address, the kind that may be handed to a browser.
  policies.TermsLink = "https://gatehold.example/terms";
  Click("TermsButton");
  EXPECT_TRUE(Shown("DocumentPanel")) << "no browser here";
  world.Click(*menu::Under(world.Get("DocumentPanel"), "CloseButton"));
  world.Platform().hasBrowser = true;
  Click("TermsButton");
  EXPECT_FALSE(Shown("DocumentPanel"));
  // Exactly one address is expected, which also shows that the first click, made without a
  // browser, handed none on.
  EXPECT_EQ(world.Platform().openedUrls, std::vector<std::string>{"https://gatehold.example/terms"});
}

struct StoreLink {
  const char* button;
  const char* notice;
};

TEST_F(Documents, RateUsAndMoreGamesSayWhenNoStoreCanOpen) {
  OpenAsReturningPlayer();
  for (const StoreLink& row : {StoreLink{"RateUsButton", "Rating needs the app store"},
                               StoreLink{"MoreGamesButton", "More games are in the app store"}}) {
    SCOPED_TRACE(row.button);
    Click(row.button);
    ASSERT_TRUE(Shown("LinkNotice"));
    EXPECT_NE(
        menu::Under(world.Get("LinkNotice"), "Label")->GetComponent<engine::Text>()->text.find(row.notice),
        std::string::npos);
    // Waits until the notice has gone, so that in the second row a visible notice must come from
    // the second button.
    world.StepSeconds(3.5f);
    EXPECT_FALSE(Shown("LinkNotice")) << "a notice goes by itself";
  }
}

}  // namespace
