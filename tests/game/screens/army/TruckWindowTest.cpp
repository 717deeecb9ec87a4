// The truck window: upgrading the truck against its costs, choosing it, and
// its paint colour kept in the player store.
#include "../WindowsFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/data/MarketItemData.h"
#include "game/data/UnitLevelItemData.h"
#include "game/screens/army/DeckWindowCtrl.h"
#include "game/screens/army/TruckWindowCtrl.h"
#include "game/ui/widgets/PopupComponentCtrl.h"

using namespace engine;

namespace {

class TruckWindowTest : public WindowsTest {
public:
    TruckWindowCtrl* window = nullptr;
    void SetUp() override {
        WindowsTest::SetUp();
        RegisterArmyWindowTemplates();
        store->SetXp(1 << 30);
        store->SetWins(0, 20);
        window = dynamic_cast<TruckWindowCtrl*>(ui->ShowTruckWindow());
    }
    // The names of the colour entries in the open pop-up, in order.
    std::vector<std::string> PopupColours() {
        std::vector<std::string> names;
        if (!PopupComponentCtrl::instance || !PopupComponentCtrl::instance->DataList) return names;
        for (auto& [id, entry] : PopupComponentCtrl::instance->DataList->items)
            if (auto* c = dynamic_cast<ColorPickerComponentCtrl*>(entry.Get())) names.push_back(c->ColorText->text);
        return names;
    }
};

TEST_F(TruckWindowTest, UpgradePaysTheNextLevelAndRefusesWhenShort) {
    ASSERT_NE(window, nullptr) << "the real window, not a stand-in";
    const int truck = store->GetSelectedTruck();
    ASSERT_TRUE(store->IsTruckUnlocked(truck));
    EXPECT_EQ(window->selectedTruck, truck);
    const int level = store->GetItemLevel(truck);
    const Data::UnitLevelItemData* next = items->GetUnitLevelItem(level + 1);
    ASSERT_NE(next, nullptr);
    ASSERT_EQ(next->cost.costType, SceneController::kCoins);
    EXPECT_EQ(window->CostText->text, std::to_string(next->cost.cost));
    store->SetCoinCount(next->cost.cost - 1);
    EXPECT_FALSE(window->OnClickUpgradeButton());
    EXPECT_EQ(store->GetItemLevel(truck), level);
    EXPECT_EQ(store->coinCount(), next->cost.cost - 1);
    store->SetCoinCount(next->cost.cost);
    EXPECT_TRUE(window->OnClickUpgradeButton());
    EXPECT_EQ(store->GetItemLevel(truck), level + 1);
    EXPECT_EQ(store->coinCount(), 0);
    EXPECT_EQ(window->LevelText->text, "LEVEL " + std::to_string(level + 1));
}

TEST_F(TruckWindowTest, TopLevelTruckCannotBeUpgraded) {
    ASSERT_NE(window, nullptr);
    const int truck = window->selectedTruck;
    store->SetItemLevel(truck, int(items->GetUnitLevels().size()));
    store->SetCoinCount(1 << 30);
    window->OnSelectTruck(truck);
    EXPECT_FALSE(window->UpgradeButton->interactable());
    EXPECT_FALSE(window->OnClickUpgradeButton());
    EXPECT_EQ(store->GetItemLevel(truck), int(items->GetUnitLevels().size()));
}

TEST_F(TruckWindowTest, ColourPopupOffersTheUnlockedColoursByTheirIds) {
    ASSERT_NE(window, nullptr);
    store->isSkinColorsUnlocked = false;  // as a store saved before the colours were bought
    window->OnClickSkinButton();
    EXPECT_EQ(PopupColours(), std::vector<std::string>{"Default"});
    ui->HidePopup();
    store->UnlockTruckSkins();
    // Entries are keyed by the colour's id: Yellow 1, Red 2, Blue 3.
    window->OnClickSkinButton();
    EXPECT_EQ(PopupColours(), (std::vector<std::string>{"Default", "Yellow", "Red", "Blue"}));
    ASSERT_NE(PopupComponentCtrl::instance, nullptr);
    auto* blue = dynamic_cast<ColorPickerComponentCtrl*>(PopupComponentCtrl::instance->DataList->items.at(3).Get());
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ(blue->skin, Data::SkinColor::BLUE);
    blue->OnClickThis();
    EXPECT_EQ(store->GetSelectedSkin(), int(Data::SkinColor::BLUE));
    // The skin button shows the stored colour's own paint bucket.
    ASSERT_NE(ColorPickerComponentCtrl::GetSkinBucket(Data::SkinColor::BLUE), nullptr);
    EXPECT_EQ(window->SkinButtonIcon->sprite, ColorPickerComponentCtrl::GetSkinBucket(Data::SkinColor::BLUE));
    EXPECT_NE(ColorPickerComponentCtrl::GetSkinBucket(Data::SkinColor::BLUE),
              ColorPickerComponentCtrl::GetSkinBucket(Data::SkinColor::RED));
    // A new store over the same saved settings reads the colour back.
    LocalStore reopened(*settings, *catalog);
    reopened.LoadUserData(nullptr, nullptr);
    EXPECT_EQ(reopened.GetSelectedSkin(), int(Data::SkinColor::BLUE));
    LocalStore::instance = store.get();
}

}  // namespace

// A new player's first truck unlocks by wins only later, yet it is the one they
// drive: the window shows its level and lets it be chosen; other trucks stay locked.
TEST_F(TruckWindowTest, TheTruckInUseIsNotShownLocked) {
    ASSERT_NE(window, nullptr);
    store->SetWins(0, 0);
    const int truck = store->GetSelectedTruck();
    ASSERT_FALSE(store->IsTruckUnlocked(truck)) << "the content no longer locks the first truck";
    window->OnSelectTruck(truck);
    EXPECT_EQ(window->LevelText->text, "LEVEL " + std::to_string(store->GetItemLevel(truck)));
    EXPECT_TRUE(window->SelectButton->interactable());
    const Data::MarketItemData* trucks = items->GetMarketItem(260);
    ASSERT_NE(trucks, nullptr);
    ASSERT_GT(trucks->GetItems().size(), 1u);
    const int other = trucks->GetItems()[1];
    window->OnSelectTruck(other);
    EXPECT_EQ(window->LevelText->text, "LOCKED");
    EXPECT_FALSE(window->SelectButton->interactable());
    window->OnClickSelectButton();
    EXPECT_EQ(store->GetSelectedTruck(), truck);
}
