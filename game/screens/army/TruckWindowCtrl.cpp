/*
 * Runs the window in which the player looks at supply trucks, upgrades one, chooses the one to
 * drive and picks its colour. A tap on a truck changes just the view; the select button stores the
 * choice, and upgrades go through the battle director. Colours are offered in a popup whose rows
 * report back through the window's static instance. The registration at the end also adds the
 * popup and colour row templates, and a script action that opens the army windows by name.
 */
#include "game/screens/army/TruckWindowCtrl.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/battle/director/SceneController.h"
#include "game/data/Items.h"
#include "game/data/MarketItemData.h"
#include "game/data/SceneItemData.h"
#include "game/data/UnitLevelItemData.h"
#include "game/screens/army/ArmyCardParts.h"
#include "game/screens/army/DeckWindowCtrl.h"
#include "game/storage/LocalStore.h"
#include "game/ui/widgets/DataListComponentCtrl.h"
#include "game/ui/widgets/PopupComponentCtrl.h"
#include "game/ui/windows/UIController.h"
#include "game/ui/windows/WindowStyle.h"

using namespace engine;
using S = WindowStyle;

// The colour rows reach the window through this pointer, as they sit in a popup and hold no
// reference to it.
TruckWindowCtrl* TruckWindowCtrl::instance = nullptr;

namespace {
// The market list whose items become the truck buttons.
constexpr int kTruckList = 260;
// The plain colour of a skin, used where no bucket picture is found; white, which tints nothing,
// while there is no UI controller.
Color SkinTint(Data::SkinColor skin) {
    return UIController::instance ? UIController::instance->GetSkinColor(skin) : Color::White();
}
}  // namespace

// A value without a case of its own reads as "Default", and BucketName treats it the same way, so
// text and picture agree.
std::string ColorPickerComponentCtrl::ColorName(Data::SkinColor skinColor) {
    switch (skinColor) {
        case Data::SkinColor::YELLOW: return "Yellow";
        case Data::SkinColor::RED: return "Red";
        case Data::SkinColor::BLUE: return "Blue";
        default: return "Default";
    }
}

std::string ColorPickerComponentCtrl::BucketName(Data::SkinColor skinColor) {
    switch (skinColor) {
        case Data::SkinColor::YELLOW: return "skin_bucket_yellow";
        case Data::SkinColor::RED: return "skin_bucket_red";
        case Data::SkinColor::BLUE: return "skin_bucket_blue";
        default: return "skin_bucket_default";
    }
}

// Shared by the popup rows and the window's skin button, so both show the same picture for a
// colour. Callers handle an empty result by tinting.
std::shared_ptr<const Sprite> ColorPickerComponentCtrl::GetSkinBucket(Data::SkinColor skinColor) {
    return S::Art(BucketName(skinColor));
}

// Fills one row of the colour popup. Options of any other type are ignored and the row keeps what
// it had.
void ColorPickerComponentCtrl::SetData(const UIBehaviourOptions& data) {
    const auto* o = dynamic_cast<const ColorPickerComponentOptions*>(&data);
    if (!o) return;
    skin = o->skinColor;
    if (ColorImage) {
        if (auto bucket = GetSkinBucket(skin)) {
            ColorImage->sprite = bucket;
            ColorImage->color = Color::White();
        } else {
            // Without a bucket picture the present sprite stays and takes the skin's colour, so
            // the rows can still be told apart.
            ColorImage->color = SkinTint(skin);
        }
    }
    if (ColorText) ColorText->text = ColorName(skin);
}

void ColorPickerComponentCtrl::OnClickThis() {
    // With the window gone, a tap on a row does nothing.
    if (TruckWindowCtrl::instance) TruckWindowCtrl::instance->OnSelectSkinColor(skin);
}

void TruckWindowCtrl::OnDestroy() {
    // Cleared only by its owner, so the late end of an old window does not wipe the pointer of a
    // newer one.
    if (instance == this) instance = nullptr;
    ClosableWindowCtrl::OnDestroy();
}

// Uses no options of its own; the truck to show comes from the store.
void TruckWindowCtrl::SetOptions(ClosableWindowOptionsPtr o) {
    ClosableWindowCtrl::SetOptions(std::move(o));
    instance = this;
    Init();
}

// Builds one button per truck in the list, then opens on the truck the player drives. It can run
// again, as the old buttons are removed first.
void TruckWindowCtrl::Init() {
    LocalStore* store = LocalStore::instance;
    if (!SceneController::instance || !store || !Items::instance || !ButtonsList) return;
    for (GameObject* b : _buttons) Destroy(b);
    // The list holds plain pointers, so it is emptied right after the objects are destroyed and
    // before _Refresh walks through it.
    _buttons.clear();
    if (const Data::MarketItemData* list = Items::instance->GetMarketItem(kTruckList))
        for (int id : list->GetItems()) {
            // May be null for an id without item data; the cell is still made and shows the id in
            // place of a name.
            const Data::SceneItemData* truck = Items::instance->GetSceneItemById(id);
            // _Refresh finds the chosen button by this name, so the two places must build it
            // alike.
            RectTransform* cell = S::Node("Truck" + std::to_string(id), ButtonsList.Get());
            cell->sizeDelta = {120, 84};
            S::Panel(cell, S::kSlate, 10, 0.2f, 2, S::kSlateLight, 0, true);
            // The truck's portrait over its name.
            UiImage* thumb = S::Picture(cell->gameObject(), "Thumb", truck ? truck->renderData.thumbName : "", {54, 54},
                                        {0, -4}, {0.5f, 1});
            thumb->rectTransform()->pivot = {0.5f, 1};
            thumb->raycastTarget = false;
            Text* name =
                S::Label(S::Node("NameText", cell->gameObject())->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 3}, {-8, 22}),
                         truck ? truck->name : std::to_string(id), 14, S::kKhaki, TextAnchor::MiddleCenter, true);
            name->resizeTextForBestFit = true;
            name->resizeTextMinSize = 9;
            name->resizeTextMaxSize = 14;
            BindButton(cell->gameObject()->AddComponent<Button>(), [this, id] { OnSelectTruck(id); });
            _buttons.push_back(cell->gameObject());
        }
    OnSelectTruck(store->GetSelectedTruck());
    RefreshSkin();
}

// Changes only what the card shows. The truck being driven stays the same until the select button
// is pressed.
void TruckWindowCtrl::OnSelectTruck(int truckId) {
    selectedTruck = truckId;
    _Refresh();
}

// Repaints the highlight, the card and its buttons for the truck on view. It is called after a new
// choice and after an upgrade.
void TruckWindowCtrl::_Refresh() {
    LocalStore* store = LocalStore::instance;
    const Items* items = Items::instance;
    if (!store || !items) return;
    const Data::SceneItemData* truck = items->GetSceneItemById(selectedTruck);
    // The truck the player drives is theirs, whatever the unlock rule says of
    // it (a new player's first truck unlocks by wins only later).
    const bool unlocked = Usable(selectedTruck);
    const int level = store->GetItemLevel(selectedTruck);
    const Data::UnitLevelItemData* next = items->GetUnitLevelItem(level + 1);
    // A missing next record counts as the top too, so wherever atTop is false below, next can be
    // read without another test.
    const bool atTop = level >= int(items->GetUnitLevels().size()) || !next;
    for (GameObject* b : _buttons)
        if (auto* img = b->GetComponent<UiImage>())
            img->color = b->name() == "Truck" + std::to_string(selectedTruck) ? S::kBrass : S::kSlate;
    // The next level waits for the rank its record names (a locked truck for its wins).
    ArmyCard::StepNeed need;
    // The lock comes first: for a locked truck the unlockRank field holds a number of wins. For a
    // usable truck the next level's rank counts: if that level asks for rank 6 and the player has
    // rank 4, the need is 6, and at rank 6 there is none.
    if (!unlocked && truck) need.wins = truck->unlockRank;
    else if (!atTop && store->currentRank() < next->unlockRank) need.rank = next->unlockRank;
    if (NameText) NameText->text = truck ? truck->name : "";
    if (LevelText) LevelText->text = unlocked ? "LEVEL " + std::to_string(level) : "LOCKED";
    if (CostItem) {
        if (atTop) CostItem->ShowText("MAX");
        else CostItem->SetData(next->cost.costType, next->cost.cost);
    }
    // The price is not checked here, so a truck the player cannot pay for still has an active
    // button and the director decides.
    if (UpgradeButton) UpgradeButton->SetInteractable(unlocked && !atTop && !need.any());
    if (NeedPlayerRankPanel) NeedPlayerRankPanel->SetActive(need.any());
    if (NeedPlayerRankInfoText)
        NeedPlayerRankInfoText->text =
            need.any() ? ArmyCard::NeedLabel(need) + std::to_string(ArmyCard::NeedValue(need)) : "";
    ArmyCard::FillStatRows(StatRows, selectedTruck);
    // Looking at a locked truck is allowed, driving it is not.
    if (SelectButton) SelectButton->SetInteractable(unlocked);
}

// Shared by the card, the upgrade and the selection, so all three agree on which trucks are the
// player's. The driven truck counts even when the unlock rule says no.
bool TruckWindowCtrl::Usable(int truckId) {
    LocalStore* store = LocalStore::instance;
    return store && (store->IsTruckUnlocked(truckId) || truckId == store->GetSelectedTruck());
}

// False means the truck is not usable, the director refused or a singleton is absent; the card is
// then left alone. After a success an open deck window is refreshed along with this one.
bool TruckWindowCtrl::OnClickUpgradeButton() {
    SceneController* sc = SceneController::instance;
    LocalStore* store = LocalStore::instance;
    if (!sc || !store || !Usable(selectedTruck)) return false;
    if (!sc->UpgradeItem(selectedTruck)) return false;
    if (DeckWindowCtrl* deck = DeckWindowCtrl::instance; deck && deck->IsActive()) deck->Refresh();
    _Refresh();
    return true;
}

// Checks again that the truck may be used, stores it as the driven one and then leaves through the
// home button's path.
void TruckWindowCtrl::OnClickSelectButton() {
    LocalStore* store = LocalStore::instance;
    if (!store || !Usable(selectedTruck)) return;
    store->SelectTruck(selectedTruck);
    OnClickHomeButton();
}

// The default colour is offered to everyone. The other three join it once colours are unlocked, so
// the popup has either one row or four.
std::vector<Data::SkinColor> TruckWindowCtrl::OfferedSkins() {
    std::vector<Data::SkinColor> skins{Data::SkinColor::DEFAULT};
    if (LocalStore::instance && LocalStore::instance->isSkinColorsUnlocked)
        skins.insert(skins.end(), {Data::SkinColor::BLUE, Data::SkinColor::RED, Data::SkinColor::YELLOW});
    return skins;
}

// Opens the colour popup over the skin button. A tap on a row comes back through
// OnSelectSkinColor.
void TruckWindowCtrl::OnClickSkinButton() {
    UIController* ui = UIController::instance;
    if (!ui) return;
    PopupComponentOptions o;
    o.direction = PopupComponentCtrl::Direction::TOP;
    if (SkinButton)
        if (auto* rt = SkinButton->gameObject()->GetComponent<RectTransform>()) {
            const Vector2 p = rt->position();
            // Raised by 0.25 so that the bubble sits above the button's centre. Without a button
            // the popup keeps its default position.
            o.position = {p.x, p.y + 0.25f, 0};
        }
    o.listOptions.entryTemplate = "ColorPicker";
    for (Data::SkinColor skin : OfferedSkins()) {
        // The list keeps shared pointers, so each row needs an object of its own; reusing one
        // would give all rows the last colour.
        auto entry = std::make_shared<ColorPickerComponentOptions>();
        entry->id = int(skin);
        entry->skinColor = skin;
        o.listOptions.list.push_back(entry);
    }
    ui->ShowPopup(o);
}

// The store is written first because RefreshSkin reads the colour from there; the other way round
// the button would show the old one. The popup closes last.
void TruckWindowCtrl::OnSelectSkinColor(Data::SkinColor skin) {
    if (LocalStore::instance) LocalStore::instance->SelectSkin(int(skin));
    RefreshSkin();
    if (UIController::instance) UIController::instance->HidePopup();
}

void TruckWindowCtrl::RefreshSkin() {
    if (!SkinButtonIcon || !LocalStore::instance) return;
    // The store keeps the colour as a number. One that matches no named colour ends up with the
    // default bucket.
    const auto skin = Data::SkinColor(LocalStore::instance->GetSelectedSkin());
    if (auto bucket = ColorPickerComponentCtrl::GetSkinBucket(skin)) {
        SkinButtonIcon->sprite = bucket;
        SkinButtonIcon->color = Color::White();
    } else {
        SkinButtonIcon->color = SkinTint(skin);
    }
}

// ---- Templates ----

namespace {

// One row of the colour popup, 180 by 44, the same size as the cells of the popup's grid.
void BuildColorPicker(GameObject& root) {
    auto* rt = root.AddComponent<RectTransform>();
    rt->sizeDelta = {180, 44};
    S::Panel(rt, S::kSlate, 8, 0.2f, 2, S::kSlateLight, 0, true);
    auto* c = root.AddComponent<ColorPickerComponentCtrl>();
    UiImage* swatch = S::Picture(&root, "ColorImage", "skin_bucket_default", {36, 36}, {6, 0}, {0, 0.5f});
    swatch->rectTransform()->pivot = {0, 0.5f};
    swatch->raycastTarget = false;
    c->ColorImage = Ref<UiImage>(swatch);
    // The text starts at 48, past the swatch that ends at 42, and stops 8 short of the right edge.
    c->ColorText = Ref<Text>(S::Label(S::Node("ColorText", &root)->Set({0, 0}, {1, 1}, {0, 0.5f}, {48, 0}, {-56, 0}),
                                      "", 18, S::kKhaki, TextAnchor::MiddleLeft, true));
    root.AddComponent<Button>()->onClick.Add([c] { c->OnClickThis(); });
}

// The facade's bubble with a title and a list, for pickers such as the colours.
void BuildPopupComponent(GameObject& root) {
    auto* rt = root.AddComponent<RectTransform>();
    rt->sizeDelta = {204, 200};
    auto* popup = root.AddComponent<PopupComponentCtrl>();
    popup->BoxImage = Ref<UiImage>(S::Panel(rt, S::kSlate, 10, 0.2f, 2, S::kBrass, 6, true));
    popup->TitleText =
        Ref<Text>(S::Label(S::Node("TitleText", &root)->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -6}, {-12, 24}), "", 16,
                           S::kBrassLight, TextAnchor::MiddleCenter, true));
    // The popup is 204 wide and the list 24 less, which is exactly one cell of 180, so the rows
    // stand in a single column.
    RectTransform* list = S::Node("DataList", &root)->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -12}, {-24, 180});
    auto* grid = list->gameObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize = {180, 44};
    grid->spacing = {4, 4};
    popup->DataList = Ref<DataListComponentCtrl>(list->gameObject()->AddComponent<DataListComponentCtrl>());
}

void BuildTruckWindow(GameObject& root) {
    root.AddComponent<RectTransform>()->Stretch();
    RectTransform* frame = S::Frame(&root, {900, 560}, "SUPPLY TRUCK");
    GameObject* f = frame->gameObject();
    auto* window = root.AddComponent<TruckWindowCtrl>();
    RectTransform* list = S::Node("ButtonsList", f)->Set({0, 0}, {0, 1}, {0, 1}, {24, -76}, {460, -100});
    auto* grid = list->gameObject()->AddComponent<GridLayoutGroup>();
    // Three cells of 120 with gaps of 8 take 376 of the 460; a fourth would need 504 and starts a
    // new row.
    grid->cellSize = {120, 84};
    grid->spacing = {8, 8};
    window->ButtonsList = Ref<GameObject>(list->gameObject());
    RectTransform* card = S::Node("UnitsStatsComponent", f)->Set({1, 0}, {1, 1}, {1, 0.5f}, {-24, 0}, {380, -110});
    S::Panel(card, S::kSlate, 12, 0.2f, 2, S::kSlateLight);
    GameObject* c = card->gameObject();
    window->NameText = Ref<Text>(S::Label(S::Node("NameText", c)->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -16}, {-30, 40}),
                                          "", 28, S::kBrassLight, TextAnchor::MiddleCenter, true));
    window->LevelText = Ref<Text>(S::Label(S::Node("LevelText", c)->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -60}, {-30, 30}),
                                           "", 20, S::kKhakiDim, TextAnchor::MiddleCenter, true));
    window->StatRows = ArmyCard::AddStatRows(c, 104, 320, 32);
    RectTransform* need = S::Node("NeedPlayerRankPanel", c)->Set({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 238}, {320, 30});
    S::Panel(need, S::kRust.WithAlpha(0.35f), 8, 0.1f, 1, S::kRust);
    // A single text for label and number, which _Refresh joins into one string. The troops card
    // uses two texts for this.
    window->NeedPlayerRankInfoText =
        Ref<Text>(S::Label(S::Node("NeedPlayerRankInfoText", need->gameObject())->Stretch(8, 0, 8, 0), "", 16,
                           S::kKhaki, TextAnchor::MiddleCenter, true));
    window->NeedPlayerRankPanel = Ref<GameObject>(need->gameObject());
    // Hidden until _Refresh finds a rank or a number of wins to wait for.
    need->gameObject()->SetActive(false);
    Text* label = nullptr;
    Button* upgrade =
        S::MakeButton(c, "ActionButton", "UPGRADE", {320, 64}, {0, 164}, S::ButtonKind::Primary, {0.5f, 0}, &label);
    (void)label;
    CostItemCtrl* cost = ArmyCard::AddCost(upgrade);
    window->CostItem = Ref<CostItemCtrl>(cost);
    // The text inside the cost item, not a second one, so it changes with whatever the item shows.
    window->CostText = cost->CountText;
    Button* select = S::MakeButton(c, "SelectButton", "SELECT", {200, 64}, {-60, 24}, S::ButtonKind::Normal, {0.5f, 0});
    Button* skin = S::MakeButton(c, "SkinButton", "", {110, 64}, {115, 24}, S::ButtonKind::Normal, {0.5f, 0});
    UiImage* icon =
        S::Picture(skin->gameObject(), "SkinButtonIcon", "skin_bucket_default", {48, 48}, {0, 0}, {0.5f, 0.5f});
    icon->raycastTarget = false;
    window->SkinButtonIcon = Ref<UiImage>(icon);
    window->UpgradeButton = Ref<Button>(upgrade);
    window->SelectButton = Ref<Button>(select);
    window->SkinButton = Ref<Button>(skin);
    window->BindButton(upgrade, [window] { window->OnClickUpgradeButton(); });
    window->BindButton(select, [window] { window->OnClickSelectButton(); });
    window->BindButton(skin, [window] { window->OnClickSkinButton(); });
    window->BindButton(S::CloseButton(frame), [window] { window->OnClickBackButton(); });
}

}  // namespace

void RegisterTruckWindowTemplates() {
    // Comes first so that the stat rows' templates are there before a truck window is built.
    RegisterConfigurationItemTemplates();
    // A popup template registered earlier under this name is kept.
    if (!Templates::Has("PopupComponent")) Templates::Register("PopupComponent", BuildPopupComponent);
    Templates::Register("ColorPicker", BuildColorPicker);
    Templates::Register("TruckWindow", BuildTruckWindow);
    // {"do": "army", "window": "troops" | "truck" | "deck" | "mini" | "new_rank"}: opens the window as the
    // game does; "deck" takes the mission it starts ("mission", default 5), "mini" the unit it shows
    // ("unit"), "new_rank" the rank reached ("rank").
    Application::RegisterScriptAction("army", [](const Application::Json& line, std::string& error) {
        UIController* ui = UIController::instance;
        // A script can run before the interface exists; it then gets an error text instead of a
        // call on a null pointer.
        if (!ui) {
            error = "the interface is not running yet";
            return false;
        }
        // A missing or non-string value becomes empty text, matches no window below and ends in
        // the error that lists the names.
        const std::string window =
            line.contains("window") && line["window"].is_string() ? line["window"].get<std::string>() : "";
        // Reads an optional number. An absent key succeeds with the fallback, so {"window":
        // "deck"} opens mission 5. A key that is present goes through ScriptInteger with 1 and
        // 1048576 as its limits, and a failure there ends the action before any window opens.
        auto number = [&](const char* key, std::int64_t fallback, std::int64_t& out) {
            out = fallback;
            return !line.contains(key) || Application::ScriptInteger(line, key, 1, 1 << 20, out, error);
        };
        std::int64_t value = 0;
        if (window == "troops") ui->ShowTroopsWindow("");
        else if (window == "truck") ui->ShowTruckWindow();
        else if (window == "deck") {
            if (!number("mission", 5, value)) return false;
            ui->ShowDeckWindow(int(value));
        } else if (window == "new_rank") {
            if (!number("rank", 2, value)) return false;
            ui->ShowNewRankWindow(int(value));
        } else if (window == "mini") {
            if (!number("unit", 56, value)) return false;
            ui->ShowTroopsWindowMini(int(value));
        } else {
            error = "army needs a \"window\": troops, truck, deck, mini or new_rank";
            return false;
        }
        return true;
    });
}
