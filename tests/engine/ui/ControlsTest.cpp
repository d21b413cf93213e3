/*
 * Exercises a toggle, a toggle group, a slider and a dropdown by two routes: setters called from
 * code, and pointer or key input. Changes are watched by listeners that a test adds and by calls
 * wired in the scene text, which append a letter to the Counter, so a missing or doubled
 * notification shows up as a wrong list or string. The later tests open the dropdown's list and
 * compare its rectangles with the dropdown's own in screen pixels, where y grows upwards. Input
 * and setters may act at once, but first-frame work and the removal of a closed list need a world
 * step before they are checked.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/ui/Dropdown.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"
#include "engine/ui/ToggleGroup.hpp"
#include "tests/engine/ui/Probes.hpp"
#include "tests/engine/ui/UiWorld.hpp"
#include "tests/support/Contrast.hpp"

using engine::Dropdown;
using engine::Slider;
using engine::Toggle;
using engine::Vec2;

namespace {

// A settings-like screen: an audio toggle with a check mark, a volume slider with a fill and a
// handle, a quality dropdown with its caption, and a button behind where the list opens.
constexpr const char* kSettings = R"({"objects": [
  {"name": "Counter", "components": [{"type": "Counter"}, {"type": "KeyProbe"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Audio", "position": [0, 300, 0], "components": [
       {"type": "RectTransform", "sizeDelta": [120, 120]}, {"type": "Image"},
       {"type": "Toggle", "isOn": true, "graphic": "./Check",
        "onValueChanged": [{"target": "/Counter", "method": "Counter.Say", "argument": "t"}]}],
     "children": [{"name": "Check", "components": [{"type": "Image"}]}]},
    {"name": "Volume", "position": [0, 100, 0], "components": [
       {"type": "RectTransform", "sizeDelta": [800, 60]}, {"type": "Image"},
       {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 0.5, "fillRect": "./Fill",
        "handleRect": "./Handle",
        "onValueChanged": [{"target": "/Counter", "method": "Counter.Say", "argument": "s"}]}],
     "children": [
       {"name": "Fill", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0.1, 1],
          "sizeDelta": [0, 0]}, {"type": "Image", "raycastTarget": false}]},
       {"name": "Handle", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1],
          "sizeDelta": [40, 0]}, {"type": "Image", "raycastTarget": false}]}]},
    {"name": "Quality", "position": [0, -100, 0], "components": [
       {"type": "RectTransform", "sizeDelta": [400, 80]}, {"type": "Image", "cornerRadius": 12},
       {"type": "Dropdown", "options": ["Low", "Medium", "High"], "value": 1, "captionText": "./Caption",
        "onValueChanged": [{"target": "/Counter", "method": "Counter.Say", "argument": "d"}]}],
     "children": [{"name": "Caption", "components": [{"type": "Text", "fontSize": 30}]}]},
    {"name": "Behind", "position": [0, -240, 0], "components": [
       {"type": "RectTransform", "sizeDelta": [400, 80]}, {"type": "Image"}, {"type": "Button"}]}]}]})";

// Each test starts one frame after the load, with audio on, volume at 0.5 and Medium chosen. The
// frame matters for what is shown: the Fill is written with an anchorMax of 0.1, yet the tests
// expect 0.5 because the slider has laid it out from its value.
class Controls : public test::UiWorld {
 public:
  void SetUp() override {
    Load(kSettings);
    world.Step();
  }
  // The letters add up over the test, so the string gives both the source and the number of
  // notifications: four slider changes read as "ssss". A test that expects silence compares it
  // with the empty string.
  std::string Said() { return world.Get<test::Counter>("Counter").said; }
};

TEST_F(Controls, ToggleClickFlipsAndNotifiesOnce) {
  Toggle& toggle = world.Get<Toggle>("Audio");
  std::vector<bool> seen;
  // Added next to the call wired in the scene, so one click has to reach both kinds of listener
  // exactly once.
  toggle.onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
  EXPECT_TRUE(world.Get<engine::Image>("Check").Enabled());
  Click("Audio");
  EXPECT_FALSE(toggle.isOn);
  EXPECT_EQ(seen, std::vector<bool>{false});
  EXPECT_EQ(Said(), "t");
  EXPECT_FALSE(world.Get<engine::Image>("Check").Enabled()) << "the check mark shows only while on";
  Click("Audio");
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
  EXPECT_TRUE(world.Get<engine::Image>("Check").Enabled());
}

// Silence has two causes here: the setter that never notifies, and a setter given the value the
// toggle already has. The later SetIsOn(true) proves that the listeners were still attached, so
// the zero count before it means something.
TEST_F(Controls, ToggleWithoutNotifyAndUnchangedValuesStayQuiet) {
  Toggle& toggle = world.Get<Toggle>("Audio");
  int calls = 0;
  toggle.onValueChanged.AddListener([&](bool) { ++calls; });
  toggle.SetIsOnWithoutNotify(false);
  EXPECT_FALSE(toggle.isOn);
  // The toggle is already off from the silent setter, so this is no change. That setter must
  // therefore store the value and not merely suppress the call.
  toggle.SetIsOn(false);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Said(), "");
  toggle.SetIsOn(true);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Said(), "t");
  // A toggle that is not interactable ignores the pointer: it stays on and the count stays at 1.
  toggle.interactable = false;
  Click("Audio");
  EXPECT_TRUE(toggle.isOn);
  EXPECT_EQ(calls, 1);
}

// The scene breaks the group's rule on purpose, with T0 and T1 both on, to show how the first
// frame repairs it. After that the rule is held by the setters: turning one on turns the others
// off, and the last one on refuses to go off until allowSwitchOff is set.
TEST(ToggleGroups, OneOnAtATime) {
  test::World world;
  world.LoadSceneText(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Tabs", "components": [{"type": "ToggleGroup"}]},
      {"name": "T0", "components": [{"type": "Toggle", "isOn": true, "group": "/Canvas/Tabs"}]},
      {"name": "T1", "components": [{"type": "Toggle", "isOn": true, "group": "/Canvas/Tabs"}]},
      {"name": "T2", "components": [{"type": "Toggle", "isOn": false, "group": "/Canvas/Tabs"}]}]}]})");
  Toggle* t[] = {&world.Get<Toggle>("T0"), &world.Get<Toggle>("T1"), &world.Get<Toggle>("T2")};
  std::string log;
  // Attached before the first step, so the group's own correction is logged too. The index is
  // captured by value because the loop variable is gone when the listeners run.
  for (int i = 0; i < 3; ++i)
    t[i]->onValueChanged.AddListener([&log, i](bool on) { log += std::to_string(i) + (on ? "+" : "-"); });
  world.Step();
  EXPECT_EQ(log, "1-") << "the group's first frame keeps only the first toggle on";
  log.clear();
  // The order is part of the check: the toggle losing its place reports first, then the new one,
  // so "0-2+" and not "2+0-".
  t[2]->SetIsOn(true);
  EXPECT_EQ(log, "0-2+");
  log.clear();
  t[2]->SetIsOn(false);
  EXPECT_TRUE(t[2]->isOn) << "the last toggle on stays on";
  EXPECT_EQ(log, "");
  // The group's rule holds for the silent setter as well: T2 goes off to make room for T1, and
  // neither toggle reports it.
  t[1]->SetIsOnWithoutNotify(true);
  EXPECT_EQ(log, "");
  EXPECT_FALSE(t[2]->isOn);
  // With this set, the last toggle may go off, which was refused for T2 above, and the group can
  // end with none on.
  world.Get<engine::ToggleGroup>("Tabs").allowSwitchOff = true;
  t[1]->SetIsOn(false);
  EXPECT_EQ(log, "1-");
  EXPECT_FALSE(world.Get<engine::ToggleGroup>("Tabs").AnyTogglesOn());
}

// The value drives the rectangles through their anchors: the Fill's right anchor and both x
// anchors of the Handle take the normalised value, so 0.25 puts them a quarter of the way along
// the slider.
TEST_F(Controls, SliderValueChangesNotifyOnceAndMoveTheFill) {
  Slider& slider = world.Get<Slider>("Volume");
  std::vector<float> seen;
  slider.onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  EXPECT_FLOAT_EQ(world.Get<engine::RectTransform>("Fill").anchorMax.x, 0.5f) << "the scene value is shown";
  slider.SetValue(0.25f);
  slider.SetValue(0.25f);
  EXPECT_EQ(seen, std::vector<float>{0.25f});
  EXPECT_EQ(Said(), "s");
  EXPECT_FLOAT_EQ(world.Get<engine::RectTransform>("Fill").anchorMax.x, 0.25f);
  EXPECT_FLOAT_EQ(world.Get<engine::RectTransform>("Handle").anchorMin.x, 0.25f);
  EXPECT_FLOAT_EQ(world.Get<engine::RectTransform>("Handle").anchorMax.x, 0.25f);
  // Outside the range of 0 to 1, so 1 is stored, and the listener is given the clamped 1 and not
  // the 7.
  slider.SetValue(7);
  EXPECT_FLOAT_EQ(slider.value, 1) << "clamped to the range";
  // The silent setter still moves the fill; only the notification is left out, which is why the
  // list below has no 0.1.
  slider.SetValueWithoutNotify(0.1f);
  EXPECT_FLOAT_EQ(slider.value, 0.1f);
  EXPECT_FLOAT_EQ(world.Get<engine::RectTransform>("Fill").anchorMax.x, 0.1f);
  EXPECT_EQ(seen, (std::vector<float>{0.25f, 1}));
  // With a range of 0 to 10 and whole numbers, 3.6 rounds to 4, and 4 / 10 gives the normalised
  // 0.4.
  slider.maxValue = 10;
  slider.wholeNumbers = true;
  slider.SetValue(3.6f);
  EXPECT_FLOAT_EQ(slider.value, 4);
  EXPECT_FLOAT_EQ(slider.NormalizedValue(), 0.4f);
}

// The press itself already sets the value, and each move sets it again from the pointer's x
// relative to the slider's rectangle.
TEST_F(Controls, DraggingAlongTheSliderSetsTheValue) {
  Slider& slider = world.Get<Slider>("Volume");
  std::vector<float> seen;
  slider.onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  const engine::Rect r = world.Get<engine::RectTransform>("Volume").ScreenRect();
  const float y = r.Center().y;
  Press({r.x + r.width * 0.25f, y});
  EXPECT_FLOAT_EQ(slider.value, 0.25f);
  MoveTo({r.x + r.width * 0.25f + 4, y});  // sliders follow at once, without the drag threshold
  // The slider is 800 pixels wide here, so 4 pixels add 4 / 800 = 0.005 to the 0.25 set by the
  // press.
  EXPECT_NEAR(slider.value, 0.255f, 1e-5f);
  MoveTo({r.x + r.width * 0.75f, y + 200});  // only x counts, also off the slider
  EXPECT_FLOAT_EQ(slider.value, 0.75f);
  MoveTo({r.XMax() + 300, y});
  EXPECT_FLOAT_EQ(slider.value, 1);
  Release({r.XMax() + 300, y});
  // One from the press and three from the moves. The release happens where the last move ended, at
  // the clamped maximum, so it changes nothing and adds no fifth call.
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_EQ(Said(), "ssss");
  EXPECT_FLOAT_EQ(world.Get<engine::RectTransform>("Fill").anchorMax.x, 1);
}

// The caption follows the value on every route tried here: the notifying setter, the silent one,
// clearing the options and adding new ones.
TEST_F(Controls, DropdownCaptionAndValueChanges) {
  Dropdown& dd = world.Get<Dropdown>("Quality");
  engine::Text& caption = world.Get<engine::Text>("Caption");
  std::vector<int> seen;
  dd.onValueChanged.AddListener([&](int v) { seen.push_back(v); });
  EXPECT_EQ(caption.text, "Medium");
  dd.SetValue(2);
  dd.SetValue(2);
  EXPECT_EQ(seen, std::vector<int>{2});
  EXPECT_EQ(caption.text, "High");
  dd.SetValueWithoutNotify(0);
  EXPECT_EQ(caption.text, "Low");
  // Three options make 2 the highest index. The silent change to 0 came before, so the clamped 2
  // is a real change and is reported a second time.
  dd.SetValue(9);
  EXPECT_EQ(dd.value, 2) << "clamped to the options";
  EXPECT_EQ(seen, (std::vector<int>{2, 2}));
  // Clearing resets the value to 0 without a notification, and the caption is emptied with it. The
  // first option added afterwards is shown at once, since the value already points at it.
  dd.ClearOptions();
  EXPECT_EQ(dd.value, 0);
  EXPECT_EQ(caption.text, "");
  dd.AddOptions({"Vary Low [20]", "Low [30]", "Medium [40]", "High [Auto 60+]"});
  EXPECT_EQ(caption.text, "Vary Low [20]");
  // One past the end: four options have indices 0 to 3, and the last one is shown.
  dd.SetValueWithoutNotify(4);
  dd.RefreshShownValue();
  EXPECT_EQ(caption.text, "High [Auto 60+]");
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_EQ(Said(), "dd");
}

// Follows one whole use of the list: open, check its layout, choose a row, then click the place it
// covered. The button behind serves as the witness, since it must get no click while the list is
// open and one after it is gone.
TEST_F(Controls, DropdownListOpensAboveEverythingSelectsAndCloses) {
  Dropdown& dd = world.Get<Dropdown>("Quality");
  std::vector<int> seen;
  dd.onValueChanged.AddListener([&](int v) { seen.push_back(v); });
  // A reference to a live counter, so the later comparisons see clicks made after this line.
  int& behind = CountClicks("Behind");
  Click("Quality");
  ASSERT_TRUE(dd.IsExpanded());
  engine::GameObject& list = *dd.ListRoot();
  ASSERT_EQ(list.GetTransform().Find("List")->ChildCount(), 3u);
  const engine::Rect own = world.Get<engine::RectTransform>("Quality").ScreenRect();
  // Rows are named by index and option text. The dropdown spans y 400 to 480, so three rows of 80
  // pixels hang from 400 down to 160, which is own.y - 3 * own.height.
  const engine::Rect row0 = engine::RectTransform::ScreenRectOf(world.Get("Item 0: Low"));
  const engine::Rect row2 = engine::RectTransform::ScreenRectOf(world.Get("Item 2: High"));
  EXPECT_NEAR(row0.YMax(), own.y, 1e-3f) << "the list hangs under the dropdown";
  EXPECT_NEAR(row0.width, own.width, 1e-3f);
  EXPECT_NEAR(row2.height, own.height, 1e-3f);
  EXPECT_NEAR(row2.y, own.y - 3 * own.height, 1e-3f);
  EXPECT_TRUE(world.Get("Item 1: Medium").GetTransform().Child(0).Owner().GetComponent<engine::Text>()->bold)
      << "the chosen option stands out";
  // Row 1 lies over the button behind; the list's canvas sorts above it.
  EXPECT_EQ(Ui().Raycast(Center("Behind")), &world.Get("Item 1: Medium"));
  Click("Item 2: High");
  EXPECT_FALSE(dd.IsExpanded());
  EXPECT_EQ(dd.value, 2);
  EXPECT_EQ(seen, std::vector<int>{2});
  EXPECT_EQ(world.Get<engine::Text>("Caption").text, "High");
  EXPECT_EQ(behind, 0);
  // Closing hides the list at once, but its objects are looked for only after a step.
  world.Step();
  EXPECT_EQ(world.Find("Dropdown List"), nullptr);
  Click("Behind");
  EXPECT_EQ(behind, 1) << "the list is gone from the pointer's way";
}

// Two ways to leave the list without a choice, and between them a gesture that must not close it.
// The value stays at 1 throughout.
TEST_F(Controls, DropdownClickOutsideClosesWithoutChoosing) {
  Dropdown& dd = world.Get<Dropdown>("Quality");
  int& behind = CountClicks("Behind");
  Click("Quality");
  ASSERT_TRUE(dd.IsExpanded());
  // Near the top left corner, where the scene has no control, so the click can only mean outside.
  Click({100, 1000});
  EXPECT_FALSE(dd.IsExpanded());
  EXPECT_EQ(dd.value, 1);
  EXPECT_EQ(Said(), "");
  Click("Quality");
  ASSERT_TRUE(dd.IsExpanded());
  // Pressing a row and letting go outside chooses nothing and keeps the list open.
  Press(Center("Item 0: Low"));
  // A choice needs press and release on the same row; here the press lands on Low and the release
  // on empty screen.
  Release({100, 1000});
  EXPECT_TRUE(dd.IsExpanded());
  EXPECT_EQ(dd.value, 1);
  world.Get("Quality").SetActive(false);
  EXPECT_FALSE(dd.IsExpanded()) << "hiding the dropdown closes its list";
  world.Step();
  EXPECT_EQ(world.Find("Dropdown List"), nullptr);
  EXPECT_EQ(behind, 0);
}

// The list must not even be created, so the test looks for its object as well as for the expanded
// state.
TEST_F(Controls, DropdownThatCannotBeUsedStaysClosed) {
  Dropdown& dd = world.Get<Dropdown>("Quality");
  dd.interactable = false;
  Click("Quality");
  EXPECT_FALSE(dd.IsExpanded());
  EXPECT_EQ(world.Find("Dropdown List"), nullptr);
}

// At -480 the dropdown spans y 20 to 100, which leaves 20 pixels below for 240 pixels of rows. The
// list then stands on the dropdown, and since row 0 is still at the top, the last row is the one
// that touches it.
TEST_F(Controls, DropdownNearTheBottomOpensUpwards) {
  world.Get("Quality").GetTransform().SetLocalPosition({0, -480, 0});
  Click("Quality");
  const engine::Rect own = world.Get<engine::RectTransform>("Quality").ScreenRect();
  EXPECT_NEAR(engine::RectTransform::ScreenRectOf(world.Get("Item 2: High")).y, own.YMax(), 1e-3f);
}

}  // namespace

namespace {

// Rows are read against their own background, unstyled or styled, resting or under the pointer.
// On a phone with a notch the list opens against the safe area, where its dropdown is laid out.
TEST(NotchedDropdown, ListHangsUnderItsDropdownOrStandsOnItInsideTheSafeArea) {
  // The platform is passed in through the options, so the screen size and insets are known before
  // the world is built. It is declared before the world because the options hold only its address.
  test::NotchedPhone phone;
  phone.screenSize = {2532, 1170};
  phone.insets = {141, 141, 63, 0};
  engine::EngineOptions options;
  options.platform = &phone;
  test::World world(options);
  world.LoadSceneText(kSettings);
  // One position with room below and one near the bottom edge, so both directions are checked
  // against the same safe area.
  for (const float y : {-100.0f, -480.0f}) {
    SCOPED_TRACE(y);
    world.Get("Quality").GetTransform().SetLocalPosition({0, y, 0});
    world.Step();
    const engine::Rect own = world.Get<engine::RectTransform>("Quality").ScreenRect();
    world.Click(own.Center());
    Dropdown& dd = world.Get<Dropdown>("Quality");
    ASSERT_TRUE(dd.IsExpanded());
    const engine::Rect list =
        engine::RectTransform::ScreenRectOf(dd.ListRoot()->GetTransform().Find("List")->Owner());
    EXPECT_NEAR(list.x, own.x, 1e-3f);
    EXPECT_NEAR(list.width, own.width, 1e-3f);
    if (y > -480) {
      EXPECT_NEAR(list.YMax(), own.y, 1e-3f) << "hangs under the dropdown";
    } else {
      EXPECT_NEAR(list.y, own.YMax(), 1e-3f) << "stands on the dropdown";
    }
    // The same dropdown is opened again in the next round, so its list has to be closed and
    // removed first.
    dd.Hide();
    world.Step();
  }
}

// Contrast is measured between a row's colour and its label's, first at rest and then with the
// pointer on each row in turn. With the pointer on one row the others are measured again, since
// the highlight must not spoil any of them.
TEST_F(Controls, DropdownRowsReadInEveryState) {
  const std::pair<const char*, const char*> looks[] = {
      {"the engine's defaults", R"({})"},
      {"a dark template", R"({"listColor": [0.1, 0.1, 0.2, 1], "itemColor": [0.15, 0.2, 0.4, 1],
          "itemTextColor": [1, 1, 1, 1], "itemHighlightedColor": [0.2, 0.3, 0.6, 1],
          "chosenItemColor": [0.2, 0.3, 0.5, 1], "chosenTextColor": [1, 0.8, 0.2, 1]})"}};
  for (const auto& [look, json] : looks) {
    SCOPED_TRACE(look);
    world.LoadSceneText(std::string(R"({"objects": [{"name": "Styled", "components": [{"type": "Canvas"}],
        "children": [{"name": "Pick", "components": [{"type": "RectTransform", "sizeDelta": [400, 80]},
          {"type": "Image", "color": [0.2, 0.3, 0.5, 1]},
          {"type": "Dropdown", "options": ["Low", "Medium", "High"], "value": 1, "captionText": "./Text",
           "listTemplate": )") +
                        json + R"(}],
        "children": [{"name": "Text", "components": [{"type": "Text", "fontSize": 30, "color": [1, 1, 1, 1]}]}]}]}]})");
    world.Step();
    Dropdown& dd = world.Get<Dropdown>("Pick");
    dd.Show();
    world.Step();
    // A copy taken before the pointer moves. It gives the names to visit and keeps the resting
    // colours for the comparison after the loop, when the rows may be tinted.
    const std::vector<test::RowLook> resting = test::ShownRows(Ui());
    ASSERT_EQ(resting.size(), 3u);
    for (const test::RowLook& row : resting) {
      EXPECT_GE(test::ContrastRatio(row.row, row.label), test::kReadableContrast) << row.name;
      MoveTo(Center(row.name));
      world.Step(10);  // past the tint's fade
      for (const test::RowLook& now : test::ShownRows(Ui()))
        EXPECT_GE(test::ContrastRatio(now.row, now.label), test::kReadableContrast)
            << now.name << " with the pointer over " << row.name;
    }
    EXPECT_FALSE(resting[1].row == resting[0].row) << "the chosen row stands out";
    dd.Hide();
    // The next look loads objects with the same names, so these have to be gone for the lookups to
    // find the new ones.
    world.Engine().Destroy(world.Get("Styled"));
    world.Step();
  }
}

// OnScreen stands for the lists that fit on neither side: only their bounds are checked, not where
// they sit relative to the dropdown.
enum class Opens { Below, Above, OnScreen };
struct ListRow {
  const char* name;
  float y;  // the dropdown's position from the centre, reference units
  int options;
  Opens opens;
};

// The list stays on the screen at every shape: under the dropdown where it fits, else above,
// else moved onto the screen, and a list taller than the screen scrolls to its last row.
TEST_F(Controls, DropdownListStaysOnTheScreen) {
  const engine::Vec2 screens[] = {{1920, 1080}, {2340, 1080}, {1440, 1080}};
  // Worked at 1920 x 1080 with 80-pixel rows: at 380 the dropdown's lower edge is at 880, so 240
  // pixels fit below; at -400 it is at 100, so they do not. Twelve rows need 960 pixels, more than
  // either side offers but less than the screen, and thirty need 2400, so that list must scroll.
  const ListRow rows[] = {{"near the top", 380, 3, Opens::Below},
                          {"near the bottom", -400, 3, Opens::Above},
                          {"in the middle, taller than either side", 0, 12, Opens::OnScreen},
                          {"near the top, taller than either side", 300, 12, Opens::OnScreen},
                          {"taller than the screen", -100, 30, Opens::OnScreen}};
  Dropdown& dd = world.Get<Dropdown>("Quality");
  for (const engine::Vec2 screen : screens) {
    world.Platform().screenSize = screen;
    for (const ListRow& row : rows) {
      SCOPED_TRACE(std::string(row.name) + " on " + std::to_string(static_cast<int>(screen.x)) + "x1080");
      dd.ClearOptions();
      // Options are added one by one after a clear, and their numbers keep the row names distinct,
      // which the count of the set below relies on.
      for (int i = 0; i < row.options; ++i) dd.AddOptions({"Option " + std::to_string(i)});
      world.Get("Quality").GetTransform().SetLocalPosition({0, row.y, 0});
      world.Step();
      Click("Quality");
      ASSERT_TRUE(dd.IsExpanded());
      const engine::Rect own = world.Get<engine::RectTransform>("Quality").ScreenRect();
      engine::Transform& panel = *dd.ListRoot()->GetTransform().Find("List");
      const engine::Rect list = engine::RectTransform::ScreenRectOf(panel.Owner());
      EXPECT_GE(list.y, -0.5f);
      EXPECT_LE(list.YMax(), screen.y + 0.5f);
      if (row.opens == Opens::Below) {
        EXPECT_NEAR(list.YMax(), own.y, 0.5f) << "hangs under the dropdown";
      } else if (row.opens == Opens::Above) {
        EXPECT_NEAR(list.y, own.YMax(), 0.5f) << "stands on the dropdown";
      }
      // Drag the list up until nothing moves: every row has then been in view, on the screen.
      std::set<std::string> seen;
      // One pass per option is enough, because each drag that scrolls must change the first row
      // shown. The limit also keeps a list that never settles from looping for ever.
      for (int step = 0; step < row.options; ++step) {
        for (engine::Transform* t : panel.Children()) {
          // Rows scrolled out of view are inactive; only those shown have to lie inside the panel.
          if (!t->Owner().ActiveSelf()) continue;
          const engine::Rect r = engine::RectTransform::ScreenRectOf(t->Owner());
          EXPECT_TRUE(r.y >= list.y - 0.5f && r.YMax() <= list.YMax() + 0.5f) << t->Owner().Name();
          seen.insert(t->Owner().Name());
        }
        const int first = dd.FirstShownRow();
        const engine::Vec2 from = list.Center();
        Press(from);
        // The drag is given in row heights because the pixel size of a row depends on the screen's
        // shape. Moving 1.2 rows upwards is meant to bring later rows into view.
        MoveTo(from + engine::Vec2(0, own.height * 0.6f));
        MoveTo(from + engine::Vec2(0, own.height * 1.2f));
        Release(from + engine::Vec2(0, own.height * 1.2f));
        // An unchanged first row means the end was reached, or that the list is short enough not
        // to scroll at all.
        if (!dd.IsExpanded() || dd.FirstShownRow() == first) break;
      }
      EXPECT_EQ(seen.size(), static_cast<size_t>(row.options));
      dd.Hide();
    }
  }
}

// Every way of leaving an open list closes it at once without choosing, and nothing else acts
// on the press or the key that closed it.
TEST_F(Controls, DropdownListClosesWithoutChoosing) {
  // The action takes the fixture as a parameter, so the table can mix key presses, clicks and
  // changes to the scene.
  struct Way {
    const char* name;
    std::function<void(Controls&)> act;
  };
  const Way ways[] = {{"Escape", [](Controls& t) { t.Tap(engine::Key::Escape); }},
                      {"a press outside, still held",
                       [](Controls& t) {
                         t.Press({100, 1000});
                       }},
                      {"a click on the toggle above", [](Controls& t) { t.Click("Audio"); }},
                      {"its screen closing", [](Controls& t) { t.world.Get("Canvas").SetActive(false); }},
                      {"its removal", [](Controls& t) {
                         t.world.Engine().Destroy(t.world.Get("Quality"));
                         t.world.Step();
                       }}};
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    // Some of the ways hide or destroy parts of the scene, so each starts from a fresh copy. In
    // the first round this removes the copy that SetUp loaded.
    for (const char* old : {"Canvas", "Counter"})
      if (engine::GameObject* o = world.Find(old)) world.Engine().Destroy(*o);
    world.Step();
    Load(kSettings);
    world.Step();
    // Held through a Ref because one way destroys the dropdown: the Ref then tests false and the
    // checks on it are skipped, where a plain reference would dangle. The list is held the same
    // way.
    const engine::Ref<Dropdown> dd(&world.Get<Dropdown>("Quality"));
    const auto& keys = world.Get<test::KeyProbe>("Counter");
    Click("Quality");
    ASSERT_TRUE(dd->IsExpanded());
    const engine::Ref<engine::GameObject> list(dd->ListRoot());
    way.act(*this);
    EXPECT_TRUE(!list || !list->ActiveInHierarchy()) << "the list is gone from the screen";
    if (dd) {
      EXPECT_FALSE(dd->IsExpanded());
      EXPECT_EQ(dd->value, 1);
    }
    // Ends the press that one of the ways leaves held. The spot is clear of the controls, so the
    // release itself cannot choose or click anything.
    Release({5, 5});
    EXPECT_EQ(world.Find("Dropdown List"), nullptr);
    EXPECT_EQ(Said(), "") << "the press that closed the list acts on nothing else";
    EXPECT_EQ(keys.escapes, 0) << "the Escape that closed the list reaches nothing else";
    // Shows that only one Escape was swallowed. The probe sits on the Counter, outside the Canvas,
    // so it still hears keys after the screen was closed or the dropdown removed.
    Tap(engine::Key::Escape);
    EXPECT_EQ(keys.escapes, 1) << "the next Escape goes on as usual";
  }
}

}  // namespace
