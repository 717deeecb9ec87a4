/*
 * Shows the booster packs as a column of buttons and, for the selected one, its level, the next
 * level's price and an upgrade button. Init builds the buttons once the scene controller, the item
 * data and the button list exist. SelectItem then only stores the id, and Refresh repaints the
 * whole panel from the local store. An upgrade goes through the scene controller and ends in the
 * same Refresh. The template builder at the end creates the nodes and hands the panel its
 * references.
 */
#include "game/screens/army/BoosterContentsCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/battle/director/SceneController.h"
#include "game/data/BoosterLevelItemData.h"
#include "game/data/BoosterPackItemData.h"
#include "game/data/Items.h"
#include "game/data/MarketItemData.h"
#include "game/screens/army/ArmyCardParts.h"
#include "game/storage/LocalStore.h"
#include "game/ui/windows/WindowStyle.h"

using namespace engine;
using S = WindowStyle;

namespace {
constexpr int kBoosterList = 451;

// Each booster has its own level table, so the item id picks the getter. An id without a case
// gives null, which Refresh shows like the top level: "MAX" and a disabled button. A new pack in
// the market list therefore needs a case here too.
const Data::BoosterLevelItemData* LevelRecord(int itemId, int level) {
    const Items* items = Items::instance;
    if (!items) return nullptr;
    switch (itemId) {
        case 106: return items->GetBooster2xProductionLevelItem(level);
        case 107: return items->GetBoosterShieldLevelItem(level);
        case 108: return items->GetBooster2XAttackLevelItem(level);
        default: return nullptr;
    }
}
}  // namespace

void BoosterContentsCtrl::OnEnable() {
    UIBehaviour::OnEnable();
    if (!isInited) Init();
}

// Returning at the first check leaves isInited false, so the next OnEnable tries again.
void BoosterContentsCtrl::Init() {
    const Items* items = Items::instance;
    if (!SceneController::instance || !items || !ButtonsList) return;
    isInited = true;
    // A repeated call must not leave the old cells beside the new ones. _buttons holds plain
    // pointers, so it is emptied together with the nodes it points to.
    for (GameObject* b : _buttons) Destroy(b);
    _buttons.clear();
    const Data::MarketItemData* list = items->GetMarketItem(kBoosterList);
    if (!list) return;
    for (int id : list->GetItems()) {
        const Data::BoosterPackItemData* pack = items->GetBoosterPackItem(id);
        if (!pack) continue;
        // Refresh finds the selected cell by this name, so both places must build it the same way.
        RectTransform* cell = S::Node("Booster" + std::to_string(id), ButtonsList.Get());
        cell->sizeDelta = {84, 84};
        S::Panel(cell, S::kSlate, 10, 0.2f, 2, S::kSlateLight, 0, true);
        S::Picture(cell->gameObject(), "Thumb", pack->spriteName, {64, 64}, {0, 0}, {0.5f, 0.5f});
        Ref<BoosterContentsCtrl> self(this);
        cell->gameObject()->AddComponent<Button>()->onClick.Add([self, id] {
            if (self) self->SelectItem(id);
        });
        _buttons.push_back(cell->gameObject());
    }
    // Only a panel without a selection takes the first pack; a rebuild keeps the player's choice
    // and just repaints it.
    if (selectedItemId < 0 && !list->GetItems().empty()) SelectItem(list->GetItems().front());
    else Refresh();
}

void BoosterContentsCtrl::SelectItem(int itemId) {
    selectedItemId = itemId;
    Refresh();
}

void BoosterContentsCtrl::Refresh() {
    LocalStore* store = LocalStore::instance;
    const Data::BoosterPackItemData* pack =
        Items::instance ? Items::instance->GetBoosterPackItem(selectedItemId) : nullptr;
    // An id without a pack record changes nothing: the panel keeps what it showed before.
    if (!store || !pack) return;
    // With pack 107 selected, the cell "Booster107" turns brass and the others go back to slate.
    for (GameObject* b : _buttons)
        if (auto* img = b->GetComponent<UiImage>())
            img->color = b->name() == "Booster" + std::to_string(selectedItemId) ? S::kBrass : S::kSlate;
    const int level = store->GetBoosterLevel(selectedItemId);
    // At level 9 this looks up the record of level 10; at level 10 there is no next step and the
    // result stays null.
    const Data::BoosterLevelItemData* next = level < kTopLevel ? LevelRecord(selectedItemId, level + 1) : nullptr;
    if (NameText) NameText->text = pack->name;
    if (DescriptionText) DescriptionText->text = pack->description;
    if (LevelText) LevelText->text = "LEVEL " + std::to_string(level);
    if (CostItem) {
        if (next) CostItem->SetData(next->cost.costType, next->cost.cost);
        else CostItem->ShowText("MAX");
    }
    if (UpgradeButton) UpgradeButton->SetInteractable(next != nullptr);
    ArmyCard::FillStatRows(StatRows, selectedItemId);
}

// Repaints only after the upgrade went through, as only then do the level and the next price
// differ.
bool BoosterContentsCtrl::OnClickUpgradeButton() {
    SceneController* sc = SceneController::instance;
    if (selectedItemId < 0 || !sc || !sc->UpgradeBooster(selectedItemId)) return false;
    Refresh();
    return true;
}

namespace {

void BuildBoosterContents(GameObject& root) {
    auto* rt = root.AddComponent<RectTransform>();
    rt->Stretch();
    auto* panel = root.AddComponent<BoosterContentsCtrl>();
    // The width holds five cells a row: 5 * 84 + 4 * 8 = 452 of 460. If OnEnable runs before
    // ButtonsList is assigned below, Init returns and waits for a later enable.
    RectTransform* list = S::Node("ButtonsList", &root)->Set({0, 0}, {0, 1}, {0, 1}, {24, -76}, {460, -100});
    auto* grid = list->gameObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize = {84, 84};
    grid->spacing = {8, 8};
    panel->ButtonsList = Ref<GameObject>(list->gameObject());
    RectTransform* card =
        S::Node("BoostersStatsComponent", &root)->Set({1, 0}, {1, 1}, {1, 0.5f}, {-24, 0}, {380, -110});
    S::Panel(card, S::kSlate, 12, 0.2f, 2, S::kSlateLight);
    GameObject* c = card->gameObject();
    panel->NameText = Ref<Text>(S::Label(S::Node("NameText", c)->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -16}, {-30, 40}),
                                         "", 28, S::kBrassLight, TextAnchor::MiddleCenter, true));
    panel->LevelText = Ref<Text>(S::Label(S::Node("LevelText", c)->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -60}, {-30, 30}),
                                          "", 20, S::kKhakiDim, TextAnchor::MiddleCenter, true));
    Text* description = S::Label(S::Node("DescriptionText", c)->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -96}, {-40, 80}), "",
                                 18, S::kKhaki, TextAnchor::UpperLeft);
    description->wrap = true;
    panel->DescriptionText = Ref<Text>(description);
    Text* label = nullptr;
    Button* upgrade =
        S::MakeButton(c, "UpgradeButton", "UPGRADE", {320, 64}, {0, 24}, S::ButtonKind::Primary, {0.5f, 0}, &label);
    (void)label;
    CostItemCtrl* cost = ArmyCard::AddCost(upgrade);
    panel->CostItem = Ref<CostItemCtrl>(cost);
    panel->CostText = cost->CountText;
    // The statistic rows every card shares (a booster has no unit record, so they stay hidden).
    panel->StatRows = ArmyCard::AddStatRows(c, 184, 320, 30);
    panel->UpgradeButton = Ref<Button>(upgrade);
    Ref<BoosterContentsCtrl> self(panel);
    upgrade->onClick.Add([self] {
        if (self) self->OnClickUpgradeButton();
    });
}

}  // namespace

void RegisterBoosterContentsTemplates() { Templates::Register("BoosterContents", BuildBoosterContents); }
