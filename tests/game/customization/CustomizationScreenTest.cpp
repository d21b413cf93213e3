/*
 * Plays through the customization screen and checks that stored choices, the preview, the tile
 * marks and the coin balance agree. The tests use the fixture to load a scene with a seeded
 * balance, open the screen and click tabs, tiles and buy buttons. Choices meant to exist
 * beforehand are written to the preferences before the scene loads. Two numberings run side by
 * side: stored choices and worn items use the item index, while clicks, marks and purchase flags
 * use the tile position, which is one higher in slots that begin with a remove tile.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/input/Input.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Sprite.hpp"
#include "engine/ui/Text.hpp"
#include "tests/game/customization/CustomizationFixture.hpp"

namespace outfit {
namespace {

TEST_F(Customization, FreshInstallStoresTheDefaultOutfitAndDressesThePreviewInIt) {
  Load();
  EXPECT_FALSE(PrefsStore::HasKey("HHDS"));  // nothing happens while the screen is hidden
  EXPECT_FALSE(world.Get("CustomizationPreview").ActiveSelf());
  Open();
  const struct {
    const char* key;
    int value;
  } defaults[] = {{"HHDS", 0},    {"SHRKT", 0},  {"PNTK", 0},  {"BTSKK", 0}, {"CAPSDA", -1},
                  {"HELSNK", -1}, {"MKSTD", -1}, {"GGLS", -1}, {"VSKTH", -1}};
  // Stored returns 99 for a missing key, so a default that was never written fails here instead of
  // passing as 0 or -1.
  for (const auto& d : defaults) EXPECT_EQ(Stored(d.key), d.value) << d.key;
  // Gloves get no stored default, yet the slot must still come out empty in the check of the bare
  // slots below.
  EXPECT_FALSE(PrefsStore::HasKey(CustomizationManager::GLOVES_KEY));
  EXPECT_TRUE(world.Get("CustomizationPreview").ActiveSelf());
  for (ItemsTypes slot : {ItemsTypes::Head, ItemsTypes::Shirt, ItemsTypes::Pant, ItemsTypes::Boots})
    EXPECT_EQ(Worn(slot), 0) << static_cast<int>(slot);
  for (ItemsTypes slot : {ItemsTypes::Cap, ItemsTypes::Helmet, ItemsTypes::Mask, ItemsTypes::Goggles,
                          ItemsTypes::Vest, ItemsTypes::Gloves})
    EXPECT_EQ(Worn(slot), -1) << static_cast<int>(slot);
  // The screen starts on the heads, the stored one marked, the Head tab highlighted.
  EXPECT_EQ(Tiles().size(), Model().HeadsList.size());
  // Heads have no remove tile, so tile position 0 is head 0.
  EXPECT_EQ(Marked(), std::vector<int>{0});
  EXPECT_EQ(world.Get<engine::Button>("HeadTab").colors.normalColor, Screen().SelectedTabColor);
  EXPECT_NE(world.Get<engine::Button>("CapTab").colors.normalColor, Screen().SelectedTabColor);
}

TEST_F(Customization, AStoredHeadKeepsEveryOtherSlotUnresetAndReadingItsDefault) {
  // With HHDS present the first opening writes no defaults. A slot without a key then reads its
  // default: 0 for the shirt, -1 for the cap.
  PrefsStore::SetInt("HHDS", 2);
  Load();
  Open();
  EXPECT_FALSE(PrefsStore::HasKey("SHRKT"));
  EXPECT_FALSE(PrefsStore::HasKey("CAPSDA"));
  EXPECT_EQ(Worn(ItemsTypes::Head), 2);
  EXPECT_EQ(Worn(ItemsTypes::Shirt), 0);
  EXPECT_EQ(Worn(ItemsTypes::Cap), -1);
  EXPECT_EQ(Marked(), std::vector<int>{2});
}

TEST_F(Customization, StoredChoicesDressTheModelAndMinusOneOrAnIndexBeyondTheListEmptiesASlot) {
  const struct {
    ItemsTypes slot;
    int stored;
    int worn;
  } rows[] = {{ItemsTypes::Boots, 2, 2},  {ItemsTypes::Boots, -1, -1}, {ItemsTypes::Head, -1, -1},
              {ItemsTypes::Cap, 3, 3},    {ItemsTypes::Cap, -1, -1},   {ItemsTypes::Vest, 7, -1},
              {ItemsTypes::Gloves, 1, 1}, {ItemsTypes::Shirt, 3, 3}};
  for (const auto& row : rows) {
    SCOPED_TRACE(CustomizationManager::GETKEY(row.slot) + " = " + std::to_string(row.stored));
    // Each row gets its own world, so the fixture's helpers, which read the member world, cannot
    // be used in this loop.
    test::World fresh;
    // The reset must come before the row's value is stored; the other way round it would put a
    // slot such as Boots back to its default.
    CustomizationManager::ResetToDefaultCustomizations();
    PrefsStore::SetInt(CustomizationManager::GETKEY(row.slot), row.stored);
    fresh.LoadSceneText(SceneText(0));
    fresh.Get("CustomizationScreen").SetActive(true);
    fresh.Step(2);
    auto& model = fresh.Get<CustomizationController>("PreviewCharacter");
    const auto& list = model.ListOf(row.slot);
    // A row with worn -1 matches no index, so it demands that every item of the slot is inactive.
    // That is how Vest 7, beyond its list, is checked.
    for (size_t i = 0; i < list.size(); ++i)
      EXPECT_EQ(list[i].MainItem.gameObject->ActiveSelf(), static_cast<int>(i) == row.worn) << "item " << i;
    // Sub parts follow their item.
    for (size_t i = 0; i < list.size(); ++i)
      for (const auto& sub : list[i].subItems)
        EXPECT_EQ(sub.gameObject->ActiveSelf(), static_cast<int>(i) == row.worn);
  }
}

TEST_F(Customization, KeysAndPurchaseKeysFollowTheSlotTable) {
  // The order follows the numeric values 0 to 8 of ItemsTypes, since the loop casts its counter to
  // the enum. Reordering the enum breaks this table.
  const char* keys[] = {"CAPSDA", "HELSNK", "HHDS", "MKSTD", "GGLS", "SHRKT", "VSKTH", "PNTK", "BTSKK"};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(CustomizationManager::GETKEY(static_cast<ItemsTypes>(i)), keys[i]);
    // A key shared with another slot would let choosing gloves overwrite that slot's choice.
    EXPECT_NE(CustomizationManager::GETKEY(ItemsTypes::Gloves), keys[i]);
  }
  EXPECT_FALSE(CustomizationManager::GETKEY(ItemsTypes::Gloves).empty());
  EXPECT_EQ(CustomizationManager::GETKEY(ItemsTypes::NONE), "");
  EXPECT_EQ(CustomizationManager::GETKEY(static_cast<ItemsTypes>(11)), "");
  EXPECT_EQ(CustomizationManager::PurchaseKey(ItemsTypes::Shirt, 2), "SHRKT_purchased2");
  EXPECT_EQ(CustomizationManager::PurchaseKey(ItemsTypes::Cap, 1), "CAPSDA_purchased1");
  // A damaged flag reads as not bought instead of breaking the screen.
  PrefsStore::SetString("CAPSDA_purchased1", "yes");
  EXPECT_FALSE(CustomizationManager::IsPurchased(ItemsTypes::Cap, 1));
  // Buying replaces the damaged text with "true", so a bad flag does not block the item for good.
  CustomizationManager::PurchaseItem(ItemsTypes::Cap, 1);
  EXPECT_TRUE(CustomizationManager::IsPurchased(ItemsTypes::Cap, 1));
  EXPECT_EQ(PrefsStore::GetString("CAPSDA_purchased1"), "true");
}

TEST_F(Customization, ADetachableSlotListsTheRemoveTileFirstWhichEmptiesTheSlotAndStoresMinusOne) {
  // The head is stored along with the cap so that this does not count as a fresh installation,
  // whose defaults would put -1 into CAPSDA.
  PrefsStore::SetInt("HHDS", 0);
  PrefsStore::SetInt("CAPSDA", 0);
  Load();
  Open();
  EXPECT_EQ(Worn(ItemsTypes::Cap), 0);
  Tab("Cap");
  const auto tiles = Tiles();
  // Stops the test if the count is wrong, because tiles 0 to 2 are indexed directly below.
  ASSERT_EQ(tiles.size(), Model().CapsList.size() + 1);
  EXPECT_EQ(Marked(), std::vector<int>{1});  // cap 0 sits at position 1
  EXPECT_EQ(world.Get<engine::Button>("CapTab").colors.normalColor, Screen().SelectedTabColor);
  EXPECT_NE(world.Get<engine::Button>("HeadTab").colors.normalColor, Screen().SelectedTabColor);
  // The remove tile keeps the template's picture and shows no price; items show their own.
  EXPECT_EQ(Part(*tiles[0], "Icon").GetComponent<engine::Image>()->sprite->Name(), "sprites/outfit_none.png");
  EXPECT_FALSE(Shown(*tiles[0], "Price"));
  EXPECT_EQ(Part(*tiles[1], "Icon").GetComponent<engine::Image>()->sprite, Model().CapsList[0].Thumbnail);
  EXPECT_FALSE(Shown(*tiles[1], "Price"));  // free
  EXPECT_TRUE(Shown(*tiles[2], "Price"));
  EXPECT_EQ(Part(*tiles[2], "Price").GetComponentInChildren<engine::Text>(true)->text,
            std::to_string(Model().CapsList[1].Price));

  ClickTile(0);
  EXPECT_EQ(Worn(ItemsTypes::Cap), -1);
  EXPECT_EQ(Stored("CAPSDA"), -1);
  EXPECT_EQ(Marked(), std::vector<int>{0});
  // Uses the pointers taken before the click, so it relies on choosing a tile leaving the list's
  // tile objects in place.
  EXPECT_FALSE(Shown(*tiles[0], "BuyBtn"));
}

TEST_F(Customization, AFreeItemIsWornAndStoredAtOnceWithoutABuyButton) {
  Load();
  Open();
  // A price below 1 counts as free. If the prefab gave this head a price, the click would only try
  // it on and the checks below would mislead.
  ASSERT_LT(Model().HeadsList[1].Price, 1);
  ClickTile(1);
  EXPECT_EQ(Stored("HHDS"), 1);
  EXPECT_EQ(Worn(ItemsTypes::Head), 1);
  EXPECT_EQ(Marked(), std::vector<int>{1});
  EXPECT_FALSE(Shown(*Tiles()[1], "BuyBtn"));
  // Gloves have a key of their own: choosing them leaves the boots alone.
  Tab("Gloves");
  // Gloves have no remove tile, so position 0 is glove 0 and not an empty slot.
  ClickTile(0);
  EXPECT_EQ(Stored(CustomizationManager::GLOVES_KEY), 0);
  EXPECT_EQ(Stored("BTSKK"), 0);
  EXPECT_EQ(Worn(ItemsTypes::Gloves), 0);
}

// Cap 1 (the blue cap) costs 300 and sits at tile position 2; cap 2 is priced too.
constexpr int kCap = 1, kCapTile = 2, kOtherCap = 2, kOtherCapTile = 3;

TEST_F(Customization, AnUnboughtItemIsTriedOnWithABuyButtonForTwoSecondsAndNothingStored) {
  Load(250);
  Open();
  Tab("Cap");
  ASSERT_EQ(Model().CapsList[kCap].Price, 300);
  ClickTile(kCapTile);
  engine::GameObject& tile = *Tiles()[kCapTile];
  EXPECT_EQ(Worn(ItemsTypes::Cap), kCap);
  EXPECT_EQ(Marked(), std::vector<int>{kCapTile});
  EXPECT_TRUE(Shown(tile, "BuyBtn"));
  // The -1 is the default written when the screen opened; trying on must not replace it.
  EXPECT_EQ(Stored("CAPSDA"), -1);
  // The two steps look at 1.9 s and 2.1 s, just before and just after the button's two seconds run
  // out.
  world.StepSeconds(1.9f);
  EXPECT_TRUE(Shown(tile, "BuyBtn"));
  world.StepSeconds(0.2f);
  EXPECT_FALSE(Shown(tile, "BuyBtn"));
  EXPECT_TRUE(Shown(tile, "Price"));
  EXPECT_EQ(Worn(ItemsTypes::Cap), kCap);  // still tried on
  EXPECT_EQ(Stored("CAPSDA"), -1);
}

TEST_F(Customization, BuyingWithTooFewCoinsShowsTheErrorPopupAndChangesNothing) {
  // The balance of 250 is 50 short of the price of 300. The 0 means no balance listener was
  // called.
  EXPECT_EQ(TryOnAndBuy(250, "Cap", kCapTile), 0);
  EXPECT_TRUE(world.Get("ErrorPurchasing").ActiveSelf());
  EXPECT_EQ(Coins(), 250);
  // The number in a purchase key is the tile position: cap 1 sits at position 2, so its flag ends
  // in 2.
  EXPECT_FALSE(PrefsStore::HasKey("CAPSDA_purchased2"));
  EXPECT_EQ(Stored("CAPSDA"), -1);
  EXPECT_EQ(Worn(ItemsTypes::Cap), kCap);
  world.Click(world.Get("OkButton"));
  EXPECT_FALSE(world.Get("ErrorPurchasing").ActiveSelf());
}

TEST_F(Customization, BuyingWithEnoughCoinsPaysStoresTheFlagAndTheChoiceAndHidesThePriceForGood) {
  // Pays 300 out of 400, which leaves 100, and tells the balance listeners exactly once.
  EXPECT_EQ(TryOnAndBuy(400, "Cap", kCapTile), 1);
  engine::GameObject& tile = *Tiles()[kCapTile];
  EXPECT_FALSE(world.Get("ErrorPurchasing").ActiveSelf());
  EXPECT_EQ(Coins(), 100);
  EXPECT_EQ(PrefsStore::GetString("CAPSDA_purchased2"), "true");
  // The choice is stored as item index 1, while the flag above carries tile position 2. Mixing the
  // two would dress the model in the wrong cap.
  EXPECT_EQ(Stored("CAPSDA"), kCap);
  EXPECT_FALSE(Shown(tile, "BuyBtn"));
  EXPECT_FALSE(Shown(tile, "Price"));
  EXPECT_EQ(Worn(ItemsTypes::Cap), kCap);
  // Listed again, the bought cap shows no price and is worn and stored at once when chosen.
  Tab("Head");
  // Going to another tab and back lists the caps anew, so the missing price must now come from the
  // stored flag and not from the purchase just made.
  Tab("Cap");
  EXPECT_FALSE(Shown(*Tiles()[kCapTile], "Price"));
  // Takes the cap off first, which stores -1. Otherwise the check of CAPSDA below would pass on
  // the value left by the purchase.
  ClickTile(0);
  ClickTile(kCapTile);
  EXPECT_FALSE(Shown(*Tiles()[kCapTile], "BuyBtn"));
  EXPECT_EQ(Stored("CAPSDA"), kCap);
  // Choosing a bought cap again costs nothing.
  EXPECT_EQ(Coins(), 100);
}

// What happens after the blue cap was tried on, within its buy button's two seconds.
struct AfterTryOn {
  // Becomes part of the test's name, so it must be unique and hold only characters GoogleTest
  // accepts there.
  const char* name;
  bool reopen;  // the screen is closed and opened again; else another unbought cap is tried on
  int worn;     // the cap the preview shows afterwards
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// AfterTryOn. Failures then show the row's name instead of its bytes.
void PrintTo(const AfterTryOn& row, std::ostream* os) { *os << row.name; }
class StaleBuy : public Customization, public ::testing::WithParamInterface<AfterTryOn> {};

TEST_P(StaleBuy, OnlyTheItemOnThePreviewCanBeBought) {
  Load(400);  // enough for the blue cap: a stale button would buy it
  Open();
  Tab("Cap");
  ClickTile(kCapTile);
  engine::GameObject& blue = *Tiles()[kCapTile];
  ASSERT_TRUE(Shown(blue, "BuyBtn"));
  if (GetParam().reopen) {
    // Closing puts the stored outfit back on the preview. CAPSDA is -1, so this row expects no cap
    // after reopening.
    Close();
    Open();
  } else {
    ClickTile(kOtherCapTile);
    EXPECT_TRUE(Shown(*Tiles()[kOtherCapTile], "BuyBtn"));
  }
  EXPECT_FALSE(Shown(blue, "BuyBtn"));
  EXPECT_EQ(Worn(ItemsTypes::Cap), GetParam().worn);
  // A press where the button was reaches the tile: the cap is tried on again, not bought.
  world.Click(Part(blue, "BuyBtn"));
  EXPECT_EQ(Coins(), 400);
  // Asks with the tile position, as the purchase flags are numbered, not with the cap's index.
  EXPECT_FALSE(CustomizationManager::IsPurchased(ItemsTypes::Cap, kCapTile));
  EXPECT_EQ(Stored("CAPSDA"), -1);
  // Cap 1 is worn while -1 is stored and no coin is spent, which together mean a try-on and not a
  // purchase.
  EXPECT_EQ(Worn(ItemsTypes::Cap), kCap);
}

// The first row expects -1 because the stored outfit has no cap, the second expects cap 2, which
// replaced the blue one on the preview. The lambda names each test after its row.
INSTANTIATE_TEST_SUITE_P(Rows, StaleBuy,
                         ::testing::Values(AfterTryOn{"ScreenClosedAndOpenedAgain", true, -1},
                                           AfterTryOn{"AnotherUnboughtCapTriedOn", false, kOtherCap}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Customization, ClosingTheScreenPutsTheStoredOutfitBackOnThePreviewAndHidesIt) {
  Load(250);
  Open();
  Tab("Cap");
  ClickTile(kCapTile);  // tried on, not bought
  Tab("Head");
  // A second slot is changed as well, so closing has to restore slots on different tabs, not just
  // the one listed last.
  ClickTile(3);  // a priced head, tried on
  // Makes sure there is something to undo; without it the check for head 0 after closing could
  // pass although the try-on never happened.
  ASSERT_EQ(Worn(ItemsTypes::Head), 3);
  Close();
  EXPECT_FALSE(world.Get("CustomizationPreview").ActiveSelf());
  EXPECT_EQ(Worn(ItemsTypes::Cap), -1);
  EXPECT_EQ(Worn(ItemsTypes::Head), 0);
  // Opened again, only the stored head carries the mark.
  world.Get("CustomizationScreen").SetActive(true);
  world.Step();
  EXPECT_TRUE(world.Get("CustomizationPreview").ActiveSelf());
  EXPECT_EQ(Marked(), std::vector<int>{0});
  EXPECT_EQ(Worn(ItemsTypes::Head), 0);
}

TEST_F(Customization, TabsKeepTheirPlainLookAfterTheScreenClosedOnTheCapTab) {
  Load();
  Open();
  // Taken from a tab that this test never selects, before the first tab change, so it is a colour
  // without the highlight.
  const engine::Color plain = world.Get<engine::Button>("HelmetTab").colors.normalColor;
  Tab("Cap");
  Close();
  world.Get("CustomizationScreen").SetActive(true);
  world.Step();
  // Moves the highlight off the Cap tab. Had the highlight been taken for that tab's plain look
  // when the screen reopened, it would stay coloured here.
  Tab("Head");
  for (const char* tab : {"CapTab", "HelmetTab", "GlovesTab"})
    EXPECT_EQ(world.Get<engine::Button>(tab).colors.normalColor, plain) << tab;
  EXPECT_EQ(world.Get<engine::Button>("HeadTab").colors.normalColor, Screen().SelectedTabColor);
}

TEST_F(Customization, ATabWhoseListIsEmptyChangesNothing) {
  // This scene replaces Load. The model has two heads and no caps, though Cap is listed as
  // detachable, so a remove tile would be the only thing to show there. Object names match the
  // fixture's where Open and Tab look them up.
  world.LoadSceneText(R"({"objects": [
    {"name": "MenuCanvas", "components": [{"type": "Canvas"}], "children": [
      {"prefab": "prefabs/customization/customization_screen.json", "name": "CustomizationScreen", "active": false,
       "set": {"CustomizationManager": {"Preview": "/Doll"}}}]},
    {"name": "Doll", "active": false, "components": [{"type": "CustomizationController", "HeadsList": [
      {"ItemType": "Head", "Price": 0, "MainItem": {"gameObject": "./HeadA"}},
      {"ItemType": "Head", "Price": 0, "MainItem": {"gameObject": "./HeadB"}}], "Detachables": ["Cap"]}],
     "children": [{"name": "HeadA"}, {"name": "HeadB"}]}]})");
  Open();
  ASSERT_EQ(Tiles().size(), 2u);
  const std::vector<engine::GameObject*> before = Tiles();
  Tab("Cap");
  // Comparing pointers shows that the same tile objects remain; a rebuilt list of two heads would
  // have the right size but fail.
  EXPECT_EQ(Tiles(), before);
  EXPECT_EQ(world.Get<engine::Button>("HeadTab").colors.normalColor, Screen().SelectedTabColor);
  EXPECT_NE(world.Get<engine::Button>("CapTab").colors.normalColor, Screen().SelectedTabColor);
  EXPECT_TRUE(world.Get("HeadA").ActiveSelf());
  EXPECT_FALSE(world.Get("HeadB").ActiveSelf());
}

TEST_F(Customization, DraggingThePreviewFiftyPixelsLeftTurnsItTenDegreesAboutTheVerticalAxis) {
  Load();
  Open();
  engine::Transform& model = world.Get("PreviewCharacter").GetTransform();
  const engine::Quat before = model.Rotation();
  const engine::Vec2 at = engine::RectTransform::ScreenRectOf(world.Get("DragArea")).Center();
  auto& input = world.Engine().System<engine::InputState>();
  // Each event gets its own step, so the drag is handled as separate movements across frames.
  input.QueuePointerDown(at);
  world.Step();
  input.QueuePointerMove(at + engine::Vec2(-30, 7));
  world.Step();
  // The first move goes 30 pixels left and this one 20 more, so at 0.2 degrees a pixel the turns
  // are 6 and 4 degrees. Adding the full offset from the start each time would give 6 + 10 = 16.
  input.QueuePointerMove(at + engine::Vec2(-50, -12));  // vertical movement does nothing
  world.Step();
  input.QueuePointerUp(at + engine::Vec2(-50, -12));
  world.Step();
  // Removes the starting rotation, leaving only the turn made by the drag, and applies it to the z
  // axis. The angle from atan2 is then the turn about the vertical, whatever way the model faced
  // before.
  const engine::Vec3 forward = (model.Rotation() * glm::inverse(before)) * engine::Vec3(0, 0, 1);
  EXPECT_NEAR(glm::degrees(std::atan2(forward.x, forward.z)), 10, 1e-3);
  // A tilt caused by the vertical movement would lift or lower this vector, so y must stay at
  // zero.
  EXPECT_NEAR(forward.y, 0, 1e-5);
}

}  // namespace
}  // namespace outfit
