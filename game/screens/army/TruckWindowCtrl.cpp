/*
 * Builds the truck screen from templates and runs it. SetOptions publishes the window through a
 * static pointer and calls Init, which makes one button per truck id and selects the truck held in
 * LocalStore. From then on selectedTruck is what the player is looking at, and _Refresh redraws
 * from it and from the store. The upgrade and select handlers test the truck again before they
 * act. The colour pop-up is built from separate entries that know no window, so a click on one
 * comes back through the static pointer. RegisterTruckWindowTemplates has to run before the window
 * or its pop-up can be instantiated by name.
 */
#include "game/screens/army/TruckWindowCtrl.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "game/ui/widgets/DataListComponentCtrl.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/battle/director/SceneController.h"
#include "game/data/Items.h"
#include "game/data/MarketItemData.h"
#include "game/data/SceneItemData.h"
#include "game/data/UnitLevelItemData.h"
#include "game/storage/LocalStore.h"
#include "game/ui/widgets/PopupComponentCtrl.h"
#include "game/ui/windows/UIController.h"
#include "game/ui/windows/WindowStyle.h"

using namespace engine;
using S = WindowStyle;

// Set in SetOptions and cleared in OnDestroy, so it is null while no window has received its
// options.
TruckWindowCtrl* TruckWindowCtrl::instance = nullptr;

namespace {
// Key of the market list whose item ids become the truck buttons. When Items has no such list, the
// grid stays empty and the rest of the window still works.
constexpr int kTruckList = 260;
// Falls back to white when there is no UIController, so callers can tint without checking for it
// first.
Color SkinTint(Data::SkinColor skin) {
    return UIController::instance ? UIController::instance->GetSkinColor(skin) : Color::White();
}
}  // namespace

// Any value without its own case reads "Default". That covers DEFAULT itself and a number cast
// from storage that matches no colour.
std::string ColorPickerComponentCtrl::ColorName(Data::SkinColor skinColor) {
    switch (skinColor) {
        case Data::SkinColor::YELLOW: return "Yellow";
        case Data::SkinColor::RED: return "Red";
        case Data::SkinColor::BLUE: return "Blue";
        default: return "Default";
    }
}

std::shared_ptr<const Sprite> ColorPickerComponentCtrl::GetSkinBucket(Data::SkinColor) { return S::Art("coin_icon"); }

// The pop-up list passes options by their base type. Options of another kind fail the cast and
// leave the entry as it was. The colour is kept in skin because OnClickThis reports it later.
void ColorPickerComponentCtrl::SetData(const UIBehaviourOptions& data) {
    const auto* o = dynamic_cast<const ColorPickerComponentOptions*>(&data);
    if (!o) return;
    skin = o->skinColor;
    if (ColorImage) ColorImage->color = SkinTint(skin);
    if (ColorText) ColorText->text = ColorName(skin);
}

// Entries are made from a template and hold no pointer to the window, so the click goes through
// the static instance and does nothing once that is null.
void ColorPickerComponentCtrl::OnClickThis() {
    if (TruckWindowCtrl::instance) TruckWindowCtrl::instance->OnSelectSkinColor(skin);
}

// The pointer is cleared only by the window it names. If a newer window has already taken it over
// in SetOptions, destroying the older one must not blank it.
void TruckWindowCtrl::OnDestroy() {
    if (instance == this) instance = nullptr;
    ClosableWindowCtrl::OnDestroy();
}

// The base class takes the options first, and o is moved from after that. Init comes last because
// it fills the widgets that the template builder has attached by then.
void TruckWindowCtrl::SetOptions(ClosableWindowOptionsPtr o) {
    ClosableWindowCtrl::SetOptions(std::move(o));
    instance = this;
    Init();
}

// Can run again on the same window, as it drops the old buttons before making new ones. If a
// service or the list container is missing it returns before touching anything.
void TruckWindowCtrl::Init() {
    LocalStore* store = LocalStore::instance;
    if (!SceneController::instance || !store || !Items::instance || !ButtonsList) return;
    // The objects are destroyed before the vector is cleared because it holds the pointers to
    // them. Without this step a second Init would show each truck twice.
    for (GameObject* b : _buttons) Destroy(b);
    _buttons.clear();
    if (const Data::MarketItemData* list = Items::instance->GetMarketItem(kTruckList))
        for (int id : list->GetItems()) {
            // May be null for an id with no scene item. The button is still made and shows the
            // bare id, for example "12".
            const Data::SceneItemData* truck = Items::instance->GetSceneItemById(id);
            // The name is more than a label: _Refresh finds the selected button by comparing it
            // with "Truck" plus the id, so both places must build it alike.
            RectTransform* cell = S::Node("Truck" + std::to_string(id), ButtonsList.Get());
            cell->sizeDelta = {120, 84};
            S::Panel(cell, S::kSlate, 10, 0.2f, 2, S::kSlateLight, 0, true);
            S::Label(S::Node("NameText", cell->gameObject())->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-8, -8}),
                     truck ? truck->name : std::to_string(id), 14, S::kKhaki, TextAnchor::MiddleCenter, true)
                ->wrap = true;
            // The id is captured by value, since the loop variable is gone by the time the button
            // is clicked.
            BindButton(cell->gameObject()->AddComponent<Button>(), [this, id] { OnSelectTruck(id); });
            _buttons.push_back(cell->gameObject());
        }
    // Must follow the loop, because it also runs _Refresh, which colours the buttons just made.
    // The window therefore opens on the truck in use.
    OnSelectTruck(store->GetSelectedTruck());
    RefreshSkin();
}

// Accepts locked trucks too, so the player can look at their stats. Nothing is saved here; the
// store changes in OnClickSelectButton.
void TruckWindowCtrl::OnSelectTruck(int truckId) {
    selectedTruck = truckId;
    _Refresh();
}

// Redraws the highlight, texts, stat rows and button states together, so call it after anything
// that changes selectedTruck or the truck's level. Each widget is optional and is skipped when its
// reference is empty.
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
    // With 10 levels, a truck at level 9 gets the cost of level 10, and at level 10 it is at the
    // top. The size is cast to int to keep the comparison signed. Testing next as well guards the
    // cost lookup below when the table has a gap.
    const bool atTop = level >= int(items->GetUnitLevels().size()) || !next;
    // The whole name is compared, so selecting truck 1 does not light up "Truck12". Every other
    // button goes back to slate, which removes the previous highlight.
    for (GameObject* b : _buttons)
        if (auto* img = b->GetComponent<UiImage>())
            img->color = b->name() == "Truck" + std::to_string(selectedTruck) ? S::kBrass : S::kSlate;
    if (NameText) NameText->text = truck ? truck->name : "";
    if (LevelText) LevelText->text = unlocked ? "LEVEL " + std::to_string(level) : "LOCKED";
    // A locked truck still shows its next price; it is the button state below that stops the
    // purchase.
    if (CostText) CostText->text = atTop ? "MAX" : std::to_string(next->cost.cost);
    if (UpgradeButton) UpgradeButton->SetInteractable(unlocked && !atTop);
    // Each row passes its own type back in. BuildTruckWindow set it, so one loop serves every
    // stat.
    for (auto& row : StatRows)
        if (row) row->SetData(selectedTruck, row->type);
    if (SelectButton) SelectButton->SetInteractable(unlocked);
}

// Shared by _Refresh and both click handlers, so what a button shows and what a click allows
// follow one rule. Without a store no truck is usable.
bool TruckWindowCtrl::Usable(int truckId) {
    LocalStore* store = LocalStore::instance;
    return store && (store->IsTruckUnlocked(truckId) || truckId == store->GetSelectedTruck());
}

// Checks the truck again instead of relying on the button being disabled, since this method is
// public. A refusal by UpgradeItem leaves the display alone; success redraws level, cost and
// stats.
bool TruckWindowCtrl::OnClickUpgradeButton() {
    SceneController* sc = SceneController::instance;
    LocalStore* store = LocalStore::instance;
    if (!sc || !store || !Usable(selectedTruck)) return false;
    if (!sc->UpgradeItem(selectedTruck)) return false;
    _Refresh();
    return true;
}

void TruckWindowCtrl::OnClickSelectButton() {
    LocalStore* store = LocalStore::instance;
    if (!store || !Usable(selectedTruck)) return;
    // The choice is stored before the window hands over to the home screen.
    store->SelectTruck(selectedTruck);
    OnClickHomeButton();
}

// The order here is the order of the entries in the pop-up, with DEFAULT always first.
std::vector<Data::SkinColor> TruckWindowCtrl::OfferedSkins() {
    std::vector<Data::SkinColor> skins{Data::SkinColor::DEFAULT};
    if (LocalStore::instance && LocalStore::instance->isSkinColorsUnlocked)
        skins.insert(skins.end(), {Data::SkinColor::BLUE, Data::SkinColor::RED, Data::SkinColor::YELLOW});
    return skins;
}

void TruckWindowCtrl::OnClickSkinButton() {
    UIController* ui = UIController::instance;
    if (!ui) return;
    PopupComponentOptions o;
    o.direction = PopupComponentCtrl::Direction::TOP;
    if (SkinButton)
        if (auto* rt = SkinButton->gameObject()->GetComponent<RectTransform>()) {
            // Lifts the pop-up 0.25 above the button's position. Without a button the options keep
            // their default position.
            const Vector2 p = rt->position();
            o.position = {p.x, p.y + 0.25f, 0};
        }
    // Must match the name given to BuildColorPicker in RegisterTruckWindowTemplates, since the
    // list creates its entries by that name.
    o.listOptions.entryTemplate = "ColorPicker";
    for (Data::SkinColor skin : OfferedSkins()) {
        auto entry = std::make_shared<ColorPickerComponentOptions>();
        entry->id = int(skin);
        entry->skinColor = skin;
        o.listOptions.list.push_back(entry);
    }
    ui->ShowPopup(o);
}

// The colour is stored first because RefreshSkin reads it back from the store. The pop-up closes
// even when there is no store to save to.
void TruckWindowCtrl::OnSelectSkinColor(Data::SkinColor skin) {
    if (LocalStore::instance) LocalStore::instance->SelectSkin(int(skin));
    RefreshSkin();
    if (UIController::instance) UIController::instance->HidePopup();
}

void TruckWindowCtrl::RefreshSkin() {
    if (!SkinButtonIcon || !LocalStore::instance) return;
    SkinButtonIcon->color = SkinTint(Data::SkinColor(LocalStore::instance->GetSelectedSkin()));
}

// ---- Templates ----

namespace {

void BuildColorPicker(GameObject& root) {
    auto* rt = root.AddComponent<RectTransform>();
    // The same 180 by 44 as the grid cell in BuildPopupComponent; change the two together.
    rt->sizeDelta = {180, 44};
    S::Panel(rt, S::kSlate, 8, 0.2f, 2, S::kSlateLight, 0, true);
    auto* c = root.AddComponent<ColorPickerComponentCtrl>();
    RectTransform* swatch = S::Node("ColorImage", &root)->Set({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {8, 0}, {32, 32});
    c->ColorImage = Ref<UiImage>(S::Panel(swatch, Color::White(), 6, 0, 2, S::kSlateLight));
    // The text starts at 48: 8 of margin, 32 of swatch and 8 of gap. The width of 180 - 56 = 124
    // ends it at 172, 8 short of the right edge.
    c->ColorText = Ref<Text>(S::Label(S::Node("ColorText", &root)->Set({0, 0}, {1, 1}, {0, 0.5f}, {48, 0}, {-56, 0}),
                                      "", 18, S::kKhaki, TextAnchor::MiddleLeft, true));
    // The raw pointer is good for as long as the button is, as both components sit on the same
    // object.
    root.AddComponent<Button>()->onClick.Add([c] { c->OnClickThis(); });
}

// The facade's bubble with a title and a list, for pickers such as the colours.
void BuildPopupComponent(GameObject& root) {
    auto* rt = root.AddComponent<RectTransform>();
    rt->sizeDelta = {204, 200};
    auto* popup = root.AddComponent<PopupComponentCtrl>();
    popup->BoxImage = Ref<UiImage>(S::Panel(rt, S::kSlate, 10, 0.2f, 2, S::kBrass, 6, true));
    popup->TitleText = Ref<Text>(S::Label(S::Node("TitleText", &root)->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -6}, {-12, 24}),
                                          "", 16, S::kBrassLight, TextAnchor::MiddleCenter, true));
    // The bubble is 204 wide, so the list gets 204 - 24 = 180. That fits one 180 wide cell per
    // row, and the entries stack in a single column.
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
    // In a width of 460, three cells take 3 * 120 + 2 * 8 = 376 and a fourth would need 504, so
    // trucks wrap after three. The list ends at 24 + 460 = 484, and the card on the right begins
    // at 900 - 24 - 380 = 496.
    RectTransform* list = S::Node("ButtonsList", f)->Set({0, 0}, {0, 1}, {0, 1}, {24, -76}, {460, -100});
    auto* grid = list->gameObject()->AddComponent<GridLayoutGroup>();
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
    const std::pair<ConfigurationItemComponentCtrl::Type, const char*> stats[] = {
        {ConfigurationItemComponentCtrl::Type::DAMAGE, "DAMAGE"},
        {ConfigurationItemComponentCtrl::Type::RANGE, "RANGE"},
        {ConfigurationItemComponentCtrl::Type::HEALTH, "HEALTH"},
        {ConfigurationItemComponentCtrl::Type::SPEED, "SPEED"},
    };
    float y = -110;
    for (const auto& [type, caption] : stats) {
        GameObject* item = Templates::Instantiate("ConfigurationItem", c);
        auto* row = item ? item->GetComponent<ConfigurationItemComponentCtrl>() : nullptr;
        // A row that could not be made is skipped before y moves, so it leaves no hole. With four
        // rows they sit at -110, -144, -178 and -212.
        if (!row) continue;
        row->type = type;
        item->GetComponent<RectTransform>()->Set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, y}, {320, 28});
        if (GameObject* name = item->FindDeep("NameText")) name->GetComponent<Text>()->text = caption;
        window->StatRows.push_back(Ref<ConfigurationItemComponentCtrl>(row));
        y -= 34;
    }
    Text* label = nullptr;
    Button* upgrade = S::MakeButton(c, "ActionButton", "UPGRADE", {320, 64}, {0, 168}, S::ButtonKind::Primary,
                                    {0.5f, 0}, &label);
    // Keeps 110 units free on the right of the caption for the coin and the cost.
    label->rectTransform()->Stretch(12, 0, 110, 0);
    S::Picture(upgrade->gameObject(), "CoinIcon", "coin_icon", {30, 30}, {-18, 0}, {1, 0.5f}, S::kBrass);
    window->CostText = Ref<Text>(
        S::Label(S::Node("CostItem", upgrade->gameObject())->Set({1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-36, 0}, {60, 30}),
                 "", 18, S::kKhaki, TextAnchor::MiddleRight, true));
    Button* select = S::MakeButton(c, "SelectButton", "SELECT", {200, 64}, {-60, 24}, S::ButtonKind::Normal, {0.5f, 0});
    Button* skin = S::MakeButton(c, "SkinButton", "", {110, 64}, {115, 24}, S::ButtonKind::Normal, {0.5f, 0});
    RectTransform* icon = S::Node("SkinButtonIcon", skin->gameObject())->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 40});
    // Starts white; RefreshSkin gives it the stored colour. The button has no caption, so this
    // square is what shows the current paint.
    window->SkinButtonIcon = Ref<UiImage>(S::Panel(icon, Color::White(), 8, 0, 2, S::kSlateLight));
    window->UpgradeButton = Ref<Button>(upgrade);
    window->SelectButton = Ref<Button>(select);
    window->SkinButton = Ref<Button>(skin);
    window->BindButton(upgrade, [window] { window->OnClickUpgradeButton(); });
    window->BindButton(select, [window] { window->OnClickSelectButton(); });
    window->BindButton(skin, [window] { window->OnClickSkinButton(); });
    window->BindButton(S::CloseButton(frame), [window] { window->OnClickBackButton(); });
}

}  // namespace

// BuildTruckWindow instantiates "ConfigurationItem", so that template is registered along with the
// window's own.
void RegisterTruckWindowTemplates() {
    RegisterConfigurationItemTemplates();
    // An already registered pop-up is left in place. The other two names are registered without a
    // check.
    if (!Templates::Has("PopupComponent")) Templates::Register("PopupComponent", BuildPopupComponent);
    Templates::Register("ColorPicker", BuildColorPicker);
    Templates::Register("TruckWindow", BuildTruckWindow);
    // {"do": "army", "window": "troops" | "truck"}: opens the window as the main menu does.
    Application::RegisterScriptAction("army", [](const Application::Json& line, std::string& error) {
        UIController* ui = UIController::instance;
        if (!ui) {
            error = "the interface is not running yet";
            return false;
        }
        // A missing or non-text value becomes an empty string, so get is called on text alone and
        // bad input ends in the error branch below.
        const std::string window = line.contains("window") && line["window"].is_string() ? line["window"].get<std::string>() : "";
        if (window == "troops") ui->ShowTroopsWindow("");
        else if (window == "truck") ui->ShowTruckWindow();
        else {
            error = "army needs a \"window\": troops or truck";
            return false;
        }
        return true;
    });
}
