/*
 * Sends mouse and touch input through small JSON scenes and checks which object answers: clicks,
 * hover and selection on buttons, raycast order across canvases, and drags on a surface that holds
 * a button. Input is queued and takes effect at the next world step, so results are read after a
 * step; raycasts see scene changes at once. Positions are screen pixels, with 960, 540 in the
 * middle.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "tests/engine/ui/Probes.hpp"
#include "tests/engine/ui/UiWorld.hpp"

using engine::Button;
using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

// Two buttons on a full-screen background. A has a label that lets the pointer through and an
// icon that does not; B has a knob with a pointer-down handler of its own.
constexpr const char* kButtons = R"({"objects": [
  {"name": "Counter", "components": [{"type": "Counter"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Background", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
       "sizeDelta": [0, 0]}, {"type": "Image"}]},
    {"name": "A", "position": [-400, 0, 0], "components": [
       {"type": "RectTransform", "sizeDelta": [300, 150]}, {"type": "Image"},
       {"type": "Button", "onClick": [{"target": "/Counter", "method": "Counter.Hit"}]}],
     "children": [
       {"name": "Label", "components": [{"type": "Text", "text": "Play"}]},
       {"name": "Icon", "position": [-100, 0, 0], "components": [{"type": "RectTransform", "sizeDelta": [60, 60]},
          {"type": "Image"}]}]},
    {"name": "B", "position": [400, 0, 0], "components": [
       {"type": "RectTransform", "sizeDelta": [300, 150]}, {"type": "Image"}, {"type": "Button"}],
     "children": [
       {"name": "Knob", "position": [100, 0, 0], "components": [{"type": "RectTransform", "sizeDelta": [60, 60]},
          {"type": "Image"}, {"type": "DownProbe"}]}]}]}]})";

// A covers x 410 to 710 and B x 1210 to 1510, both y 465 to 615. Icon is centred on 460, 540 and
// Knob on 1460, 540, each inside its parent. The gap between the buttons leaves the centre of
// Background free to be hit.
class Buttons : public test::UiWorld {
 protected:
  // The scene comes first because CountClicks looks the buttons up by name. The counters live in
  // the fixture's map, so a and b can still be read after a handler has destroyed the button.
  void SetUp() override {
    Load(kButtons);
    a = &CountClicks("A");
    b = &CountClicks("B");
  }
  int Hits() { return world.Get<test::Counter>("Counter").hits; }
  int* a = nullptr;
  int* b = nullptr;
};

TEST_F(Buttons, ClickRunsDesignerAndCodeListenersOnceInThatFrame) {
  Click("A");
  EXPECT_EQ(Hits(), 1);
  EXPECT_EQ(*a, 1);
  EXPECT_EQ(*b, 0);
  world.Step(3);
  EXPECT_EQ(*a, 1);
  EXPECT_EQ(Hits(), 1);
}

// One row: the objects whose centres take the press and the release, and the click totals expected
// afterwards. The name ends up in the test's name, so it must be unique and free of spaces.
struct PressRelease {
  const char* name;
  const char* press;
  const char* release;
  int clicksA, clicksB;
};

class PressReleasePaths : public Buttons, public ::testing::WithParamInterface<PressRelease> {};

// Press, move and release take a frame each. ChildToParent goes from 460, 540 to 560, 540: the
// press on Icon counts for A, the release lands on A through its Label, and that makes one click.
TEST_P(PressReleasePaths, ClickNeedsDownAndUpOnTheSameButton) {
  const PressRelease& p = GetParam();
  Press(Center(p.press));
  EXPECT_EQ(*a + *b, 0) << "no click on the way down";
  MoveTo(Center(p.release));
  Release(Center(p.release));
  EXPECT_EQ(*a, p.clicksA);
  EXPECT_EQ(*b, p.clicksB);
}

// Icon has no handler, so its press passes up to A. Knob has one, which keeps the press from B.
INSTANTIATE_TEST_SUITE_P(
    Table, PressReleasePaths,
    ::testing::Values(PressRelease{"SameButton", "A", "A", 1, 0}, PressRelease{"AThenB", "A", "B", 0, 0},
                      PressRelease{"BThenA", "B", "A", 0, 0},
                      PressRelease{"AThenBackground", "A", "Background", 0, 0},
                      PressRelease{"BackgroundThenA", "Background", "A", 0, 0},
                      PressRelease{"ChildImageClicksItsButton", "Icon", "Icon", 1, 0},
                      PressRelease{"ChildToParent", "Icon", "A", 1, 0},
                      PressRelease{"ChildPressHandlerOwnsThePress", "Knob", "Knob", 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The offset puts the press at 1463, 536, inside Knob but off its centre, so the handler must be
// given the pointer's position and not the object's. Comparing the whole vector also proves a
// single call.
TEST_F(Buttons, PressHandlerOnAChildHearsThePressAtItsPosition) {
  const Vec2 p = Center("Knob") + Vec2(3, -4);
  Click(p);
  EXPECT_EQ(world.Get<test::DownProbe>("Knob").downs, std::vector<Vec2>{p});
  EXPECT_EQ(*b, 0);
}

// A pointer click and a direct Press call are both refused, and the click selects nothing. The
// final total of 1 shows that refused clicks are not kept for later.
TEST_F(Buttons, NonInteractableDoesNothingAndShowsTheDisabledColour) {
  Button& button = world.Get<Button>("A");
  button.colors.disabledColor = {0.25f, 0.5f, 0.75f, 0.5f};
  button.interactable = false;
  world.Step(10);  // longer than the fade
  const Color disabled = button.colors.disabledColor;
  EXPECT_EQ(world.Get<engine::Image>("A").tint, disabled);
  EXPECT_EQ(world.Get<engine::Image>("A").DrawColor(), disabled);
  EXPECT_EQ(button.CurrentState(), engine::SelectionState::Disabled);
  Click("A");
  EXPECT_EQ(*a, 0);
  EXPECT_EQ(Hits(), 0);
  EXPECT_EQ(Ui().SelectedObject(), nullptr);
  button.Press();
  EXPECT_EQ(*a, 0);
  button.interactable = true;
  Click("A");
  EXPECT_EQ(*a, 1);
}

// With game time stopped, only unscaled time can move the fade. Red goes from 1 to 0.5 in six
// frames, so after three it is 1 - 0.5 * 3 / 6 = 0.75, and three frames past the end it must not
// overshoot.
TEST_F(Buttons, TintFadesOverUnscaledTimeWhileThePauseStopsGameTime) {
  Button& button = world.Get<Button>("A");
  button.colors.pressedColor = {0.5f, 0.5f, 0.5f, 1};
  button.colors.fadeDuration = 0.1f;  // six frames of 1/60 s
  engine::Time::SetTimeScale(0);
  const engine::Image& image = world.Get<engine::Image>("A");
  EXPECT_EQ(image.tint, button.colors.normalColor);
  Press(Center("A"));
  EXPECT_EQ(button.CurrentState(), engine::SelectionState::Pressed);
  EXPECT_FLOAT_EQ(image.tint.r, 1) << "the fade starts from the shown colour";
  world.Step(3);
  EXPECT_NEAR(image.tint.r, 0.75f, 1e-4f);
  world.Step(3);
  EXPECT_NEAR(image.tint.r, 0.5f, 1e-4f);
  world.Step(3);
  EXPECT_NEAR(image.tint.r, 0.5f, 1e-4f);
  // A new multiplier moves the target while the button stays pressed: 0.5 * 2 = 1 for red and 1 *
  // 2 = 2 for alpha, which is not clamped to 1. Seven steps leave one to notice the change and six
  // to fade.
  button.colors.colorMultiplier = 2;
  world.Step(7);
  EXPECT_NEAR(image.tint.r, 1, 1e-4f);
  EXPECT_NEAR(image.tint.a, 2, 1e-4f);
}

// Without a fade the colour arrives in one step. The first step tints A, so the second has
// something to undo when the target moves to Icon.
TEST_F(Buttons, TargetGraphicMayBeAnotherImage) {
  Button& button = world.Get<Button>("A");
  button.colors.fadeDuration = 0;
  button.interactable = false;
  world.Step();
  button.targetGraphic = &world.Get<engine::Image>("Icon");
  world.Step();
  EXPECT_EQ(world.Get<engine::Image>("Icon").tint, button.colors.disabledColor);
  EXPECT_EQ(world.Get<engine::Image>("A").tint, Color{}) << "the former target is left untinted";
}

TEST_F(Buttons, HoverHighlightsOnTheDesktop) {
  Button& button = world.Get<Button>("B");
  button.colors.highlightedColor = {0.8f, 0.9f, 1, 1};
  MoveTo(Center("B"));
  EXPECT_EQ(button.CurrentState(), engine::SelectionState::Highlighted);
  world.Step(10);
  EXPECT_EQ(world.Get<engine::Image>("B").tint, button.colors.highlightedColor);
  MoveTo(Center("Knob"));  // a child keeps the pointer inside
  EXPECT_EQ(button.CurrentState(), engine::SelectionState::Highlighted);
  MoveTo(Center("Background"));
  EXPECT_EQ(button.CurrentState(), engine::SelectionState::Normal);
}

// A usable button takes the selection, while Background or a disabled button clears it.
TEST_F(Buttons, SelectedControlFollowsClicks) {
  Button& aButton = world.Get<Button>("A");
  aButton.colors.selectedColor = {0.1f, 0.2f, 0.3f, 1};
  Click("A");
  EXPECT_EQ(Ui().SelectedObject(), &world.Get("A"));
  // The pointer leaves A so that hover has no say in the state.
  MoveTo({5, 5});
  world.Step(10);
  EXPECT_EQ(aButton.CurrentState(), engine::SelectionState::Selected);
  EXPECT_EQ(world.Get<engine::Image>("A").tint, aButton.colors.selectedColor);
  Click("B");
  EXPECT_EQ(Ui().SelectedObject(), &world.Get("B"));
  EXPECT_NE(aButton.CurrentState(), engine::SelectionState::Selected);
  Click("Background");
  EXPECT_EQ(Ui().SelectedObject(), nullptr);
  Ui().SetSelectedObject(&world.Get("A"));
  world.Get<Button>("B").interactable = false;
  Click("B");
  EXPECT_EQ(Ui().SelectedObject(), nullptr) << "a control that cannot be used takes the selection away";
}

// The destroying listener joins the designer binding and the counter from SetUp, and the totals of
// 1 show that both still run for that click.
TEST_F(Buttons, ClickHandlerThatDestroysItsButtonIsSafe) {
  GameObject& objectA = world.Get("A");
  engine::Ref<Button> ref(world.Get<Button>("A"));
  world.Get<Button>("A").onClick.AddListener([&objectA] { engine::Destroy(objectA); });
  Click("A");
  EXPECT_EQ(*a, 1);
  EXPECT_EQ(Hits(), 1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(world.Find("A"), nullptr);
  // Center would look A up by name, so the position is written out: 960 - 400 = 560.
  Click({560, 540});  // where A was
  world.Step(2);
  EXPECT_EQ(Hits(), 1);
  EXPECT_EQ(Ui().SelectedObject(), nullptr);
}

// Each handler removes an ancestor of the button whose click is being handled. The Canvas must be
// active again before A, which is also its child, can be clicked.
TEST_F(Buttons, ClickHandlerThatHidesOrDestroysTheWholeCanvasIsSafe) {
  world.Get<Button>("B").onClick.AddListener([this] { world.Get("Canvas").SetActive(false); });
  world.Get<Button>("A").onClick.AddListener([this] { engine::Destroy(world.Get("Canvas")); });
  Click("B");
  EXPECT_EQ(*b, 1);
  EXPECT_EQ(Ui().Raycast(Center("B")), nullptr);
  world.Get("Canvas").SetActive(true);
  Click("A");
  EXPECT_EQ(*a, 1);
  world.Step();
  EXPECT_EQ(world.Find("Canvas"), nullptr);
  EXPECT_EQ(Ui().Raycast({960, 540}), nullptr);
}

// The run function queues a gesture and steps between its frames, but leaves the last events
// queued for the test body's final step. B must end without clicks in each row, so only A's total
// is listed.
struct TouchScript {
  const char* name;
  std::function<void(test::UiWorld&, engine::InputState&, Vec2 a, Vec2 b)> run;
  int clicksA;
};

class Touches : public Buttons, public ::testing::WithParamInterface<TouchScript> {};

TEST_P(Touches, TouchZeroPressesOnAMobilePlatform) {
  world.Platform().mobile = true;
  GetParam().run(*this, In(), Center("A"), Center("B"));
  world.Step();
  EXPECT_EQ(*a, GetParam().clicksA);
  EXPECT_EQ(*b, 0);
}

// Ids such as 7 and 3 show that the UI pointer is picked by its place among the touches and not by
// its finger id.
INSTANTIATE_TEST_SUITE_P(
    Table, Touches,
    ::testing::Values(TouchScript{"TapWithinOneFrame",
                                  [](test::UiWorld&, engine::InputState& in, Vec2 a, Vec2) {
                                    in.QueueTouchBegin(7, a);
                                    in.QueueTouchEnd(7, a);
                                  },
                                  1},
                      TouchScript{"TapAcrossFrames",
                                  [](test::UiWorld& w, engine::InputState& in, Vec2 a, Vec2) {
                                    in.QueueTouchBegin(3, a);
                                    w.world.Step();
                                    w.world.Step();
                                    in.QueueTouchEnd(3, a);
                                  },
                                  1},
                      TouchScript{"Canceled",
                                  [](test::UiWorld& w, engine::InputState& in, Vec2 a, Vec2) {
                                    in.QueueTouchBegin(3, a);
                                    w.world.Step();
                                    // The last argument cancels the touch: it ends over A like a
                                    // tap, yet must not click.
                                    in.QueueTouchEnd(3, a, true);
                                  },
                                  0},
                      TouchScript{"SlidOffToAnotherButton",
                                  [](test::UiWorld& w, engine::InputState& in, Vec2 a, Vec2 b) {
                                    in.QueueTouchBegin(3, a);
                                    w.world.Step();
                                    in.QueueTouchMove(3, b);
                                    w.world.Step();
                                    in.QueueTouchEnd(3, b);
                                  },
                                  0},
                      TouchScript{"SecondFingerIsNotTheUiPointer",
                                  [](test::UiWorld& w, engine::InputState& in, Vec2 a, Vec2 b) {
                                    // Finger 1 lands first, on B, and stays the UI pointer while
                                    // finger 2 taps A without effect. It then lifts at 5, 5, off
                                    // B, so B gets no click either.
                                    in.QueueTouchBegin(1, b);
                                    w.world.Step();
                                    in.QueueTouchBegin(2, a);
                                    w.world.Step();
                                    in.QueueTouchEnd(2, a);
                                    in.QueueTouchEnd(1, {5, 5});
                                  },
                                  0},
                      TouchScript{"MouseStillClicks",
                                  [](test::UiWorld&, engine::InputState& in, Vec2 a, Vec2) {
                                    in.QueuePointerDown(a);
                                    in.QueuePointerUp(a);
                                  },
                                  1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Buttons, TouchHighlightsOnlyWhileTheFingerIsDown) {
  world.Platform().mobile = true;
  Button& button = world.Get<Button>("A");
  In().QueuePointerMove(Center("A"));  // a stray mouse position gives no hover on a phone
  world.Step();
  EXPECT_EQ(button.CurrentState(), engine::SelectionState::Normal);
  In().QueueTouchBegin(0, Center("A"));
  world.Step();
  EXPECT_EQ(button.CurrentState(), engine::SelectionState::Pressed);
  In().QueueTouchEnd(0, Center("A"));
  world.Step();
  EXPECT_EQ(*a, 1);
  EXPECT_EQ(button.CurrentState(), engine::SelectionState::Selected);
}

// Overlapping panels on two canvases; the canvas listed first sorts above the other.
constexpr const char* kStack = R"({"objects": [
  {"name": "High", "components": [{"type": "Canvas", "sortingOrder": 5}], "children": [
    {"name": "Popup", "components": [{"type": "RectTransform", "sizeDelta": [400, 400]}, {"type": "Image"}]}]},
  {"name": "Low", "components": [{"type": "Canvas"}], "children": [
    {"name": "Panel1", "components": [{"type": "RectTransform", "sizeDelta": [800, 800]}, {"type": "Image"}]},
    {"name": "Panel2", "position": [300, 0, 0], "components": [
       {"type": "RectTransform", "sizeDelta": [600, 600]}, {"type": "Image"}],
     "children": [{"name": "Child", "components": [{"type": "RectTransform", "sizeDelta": [50, 50]},
       {"type": "Image"}]}]},
    {"name": "Ghost", "components": [{"type": "Image", "raycastTarget": false}]}]}]})";

// Popup covers x 760 to 1160, Panel1 560 to 1360, Panel2 960 to 1560 and Child 1235 to 1285. Ghost
// is the last sibling on the lower canvas, so it covers the panels once it is a raycast target.
class Stack : public test::UiWorld {
 protected:
  void SetUp() override { Load(kStack); }
  // A miss becomes the word none, so a failed check prints names instead of pointers.
  std::string HitAt(Vec2 p) {
    GameObject* o = Ui().Raycast(p);
    return o ? o->Name() : "none";
  }
};

// Canvas order decides first, then order within the canvas, where later siblings and children are
// on top. The point 1200, 800 lies outside Popup but in both panels, so it tests sibling order
// alone.
TEST_F(Stack, TopmostRaycastTargetWins) {
  const struct {
    Vec2 point;
    const char* hit;
  } rows[] = {
      {{900, 540}, "Popup"},    // higher sorting order, though listed first and under the ghost
      {{610, 540}, "Panel1"},   // only the first panel
      {{1200, 800}, "Panel2"},  // both panels: the later sibling
      {{1260, 540}, "Child"},   // a child over its parent
      {{100, 100}, "none"},     // only the ghost, which lets the pointer through
  };
  for (const auto& row : rows) EXPECT_EQ(HitAt(row.point), row.hit) << row.point.x << "," << row.point.y;
  world.Get<engine::Canvas>("High").sortingOrder = -1;
  EXPECT_EQ(HitAt({900, 540}), "Panel1");
  world.Get<engine::Image>("Ghost").raycastTarget = true;
  EXPECT_EQ(HitAt({100, 100}), "Ghost");
  EXPECT_EQ(HitAt({900, 540}), "Ghost");
}

// Each change must stop hits by itself: an inactive object, a disabled graphic, an inactive
// parent, a disabled canvas. At 900, 540 only Popup and Panel1 can be hit, since Panel2 starts at
// x 960, so the answer is none once both are out.
TEST_F(Stack, InactiveObjectsAndDisabledGraphicsAreNotHit) {
  world.Get("Popup").SetActive(false);
  EXPECT_EQ(HitAt({900, 540}), "Panel1");
  world.Get<engine::Image>("Panel1").SetEnabled(false);
  EXPECT_EQ(HitAt({900, 540}), "none");
  world.Get("Panel2").SetActive(false);
  EXPECT_EQ(HitAt({1260, 540}), "none") << "a child of an inactive parent is hidden too";
  world.Get("Popup").SetActive(true);
  world.Get<engine::Canvas>("High").SetEnabled(false);
  EXPECT_EQ(HitAt({900, 540}), "none");
  world.Get<engine::Canvas>("High").SetEnabled(true);
  world.Get("High").SetActive(false);
  EXPECT_EQ(HitAt({900, 540}), "none");
}

// Gameplay input leaves alone a press the UI took: one that began over a raycast target, for as
// long as it is held, wherever it goes; each finger on its own.
TEST_F(Stack, PressesOverUiAreMarkedForGameplayInput) {
  Press({900, 540});
  EXPECT_TRUE(In().MouseButtonOnUi(0)) << "over the popup";
  MoveTo({100, 100});
  EXPECT_TRUE(In().MouseButtonOnUi(0)) << "held on off the UI";
  Release({100, 100});
  Press({100, 100});
  EXPECT_FALSE(In().MouseButtonOnUi(0)) << "only the ghost, which lets the pointer through";
  Release({100, 100});
  world.Platform().mobile = true;
  In().QueueTouchBegin(0, {1260, 540});
  In().QueueTouchBegin(1, {100, 100});
  world.Step();
  // The loop indexes the touches, so the count is asserted first. They are matched by finger id,
  // so their order does not matter: finger 0 is on Child, finger 1 on no raycast target.
  ASSERT_EQ(In().TouchCount(), 2);
  for (int i = 0; i < 2; ++i) {
    const engine::Touch& t = In().GetTouch(i);
    EXPECT_EQ(t.onUi, t.fingerId == 0) << "finger " << t.fingerId;
  }
}

// A drag surface holding a button, as a scrolling strip or the turning preview would.
constexpr const char* kDrag = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Strip", "components": [{"type": "RectTransform", "sizeDelta": [1000, 400]}, {"type": "Image"},
       {"type": "PointerProbe"}],
     "children": [{"name": "Item", "position": [300, 0, 0], "components": [
       {"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Image"}, {"type": "Button"}]}]}]}]})";

// Strip covers x 460 to 1460 and Item x 1160 to 1360. A press at 700, 540 meets Strip alone, while
// one on Item meets a button above a drag handler.
class Drags : public test::UiWorld {
 protected:
  void SetUp() override { Load(kDrag); }
  std::vector<std::string>& Calls() { return world.Get<test::PointerProbe>("Strip").calls; }
};

// Deltas count from the previous position, not from the press: after the move of 5, going to 30
// reports 25. The first drag follows begin with the same delta, and a release that has moved sends
// a last drag, 50 - 30 = 20, before the end.
TEST_F(Drags, HandlerReceivesBeginDragAndEndPastTheThreshold) {
  const Vec2 p0{700, 540};
  Press(p0);
  MoveTo(p0 + Vec2(5, 0));  // under the threshold of 10 pixels
  EXPECT_EQ(Calls(), std::vector<std::string>{"down 700,540"});
  MoveTo(p0 + Vec2(30, 0));
  MoveTo(p0 + Vec2(30, 0));  // no movement, no event
  MoveTo(p0 + Vec2(30, -10));
  Release(p0 + Vec2(50, -10));
  world.Step(2);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"down 700,540", "begin 25,0", "drag 25,0", "drag 0,-10",
                                               "drag 20,0", "end 750,530"}));
}

// Item holds the press until the pointer passes the threshold, then Strip takes over. Releasing
// back at the starting point, where a click would otherwise count, shows that the drag has
// cancelled it for good.
TEST_F(Drags, DraggingFromAButtonMovesTheSurfaceAndCancelsTheClick) {
  int& clicks = CountClicks("Item");
  Click("Item");
  EXPECT_EQ(clicks, 1) << "a press without movement still clicks";
  const Vec2 p = Center("Item");
  Press(p);
  EXPECT_EQ(world.Get<Button>("Item").CurrentState(), engine::SelectionState::Pressed);
  MoveTo(p + Vec2(40, 0));
  EXPECT_FALSE(world.Get<Button>("Item").IsPointerDown()) << "the drag took the press away";
  MoveTo(p);
  Release(p);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(Calls().back(), "end " + test::PointerProbe::Xy(p));
}

// A move of 60 pixels is past the threshold, so the drag is running when the count is taken. The
// release happens while the probe is disabled, and enabling it again must not bring back the
// missed end event.
TEST_F(Drags, AHandlerThatDisappearsMidDragGetsNoMoreEvents) {
  Press({700, 540});
  MoveTo({760, 540});
  const size_t seen = Calls().size();
  world.Get<test::PointerProbe>("Strip").SetEnabled(false);
  MoveTo({800, 540});
  Release({800, 540});
  world.Get<test::PointerProbe>("Strip").SetEnabled(true);
  EXPECT_EQ(Calls().size(), seen);
}

}  // namespace
