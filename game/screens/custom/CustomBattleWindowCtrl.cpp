/*
 * Keeps the player's choices for a custom battle and hands them to SceneController when PLAY is
 * pressed. Each show rebuilds both unit lists from the market data, and each button works out its
 * own lock before the first free one is chosen. A toggle reports to its button, the button to the
 * window, and the window reads all buttons again instead of tracking single changes. The setting
 * handlers work the same way, from the toggles' present state.
 */
#include "game/screens/custom/CustomBattleWindowCtrl.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"
#include "game/battle/director/SceneController.h"
#include "game/battle/stage/StageItemBaseCtrl.h"
#include "game/data/BuildConfig.h"
#include "game/data/Items.h"
#include "game/data/MarketItemData.h"
#include "game/data/SceneItemData.h"
#include "game/data/Utils.h"
#include "game/storage/LocalStore.h"
#include "game/storage/UnitRules.h"
#include "game/ui/windows/UIController.h"
#include "game/ui/windows/WindowStyle.h"

using namespace engine;

CustomBattleWindowCtrl* CustomBattleWindowCtrl::instance = nullptr;

namespace {
// Market entries whose item lists fill the two panels. The ground list also decides a button's
// isAirUnit.
constexpr int kGroundUnitsList = 159, kAirUnitsList = 645;
// Left out of the ground panel by _LoadButtons; the air panel is not filtered.
constexpr int kGas = 66, kArtillery = 76;

// A toggle that was never set counts as off, so the handlers need no null tests of their own.
bool On(const Ref<Toggle>& t) { return t && t->isOn(); }

// Goes from the last child to the first, so a child leaving the parent does not shift the indexes
// still to be visited.
void ClearAllChildren(GameObject* parent) {
    if (!parent) return;
    // Taken off at once, so the new buttons are not found among them.
    for (int i = parent->childCount() - 1; i >= 0; --i) {
        GameObject* child = parent->GetChild(i);
        child->SetActive(false);
        Destroy(child);
    }
}
}  // namespace

// ---- Unit button ----

void CustomBattleWindowItemButtonCtrl::SetData(int id) {
    itemId = id;
    Init();
}

// Works out everything shown for itemId. It starts from locked, so a unit with no scene data stays
// locked and can't be chosen. It may be run again after a unit was hired, since it reads the store
// afresh.
void CustomBattleWindowItemButtonCtrl::Init() {
    _itemData = Items::instance ? Items::instance->GetSceneItemById(itemId) : nullptr;
    isLocked = true;
    if (!_itemData) return;
    const LocalStore* store = LocalStore::instance;
    // A unit is free only if the rules allow it and the store lists it as hired; without a store
    // everything is locked.
    isLocked = UnitRules::IsItemLocked(itemId) || !store || !store->IsTroopHired(itemId);
    if (Toggle) {
        // A locked unit is never chosen, whatever the toggle showed before.
        if (isLocked && Toggle->isOn()) Toggle->SetIsOn(false, false);
        Toggle->SetInteractable(!isLocked);
    }
    if (Thumb) {
        const std::string& thumb = _itemData->renderData.thumbName;
        // Without a UIController the picture is looked up through the window style instead.
        auto sprite = UIController::instance ? UIController::instance->GetSpriteByName(thumb) : WindowStyle::Art(thumb);
        // With no sprite found, the template's grey stays in place; white is set only with a
        // sprite, to show it in its own colours.
        if (sprite) {
            Thumb->sprite = sprite;
            Thumb->color = Color::White();
        }
    }
    if (NameText) NameText->SetText(_itemData->name);
    if (LockImage) LockImage->SetActive(isLocked);
    // Items::instance needs no test here: _itemData came from it, and a null one has returned
    // above.
    const Data::MarketItemData* ground = Items::instance->GetMarketItem(kGroundUnitsList);
    const std::vector<int> groundIds = ground ? ground->GetItems() : std::vector<int>{};
    // A unit is an air unit when the ground list does not hold it; the air list is not consulted.
    isAirUnit = std::find(groundIds.begin(), groundIds.end(), itemId) == groundIds.end();
}

void CustomBattleWindowItemButtonCtrl::OnChangeToggle() {
    if (isLocked) return;
    // Looks for the window above this button in the tree and not through the static pointer, so
    // the report goes to the window that holds the button.
    if (auto* window = gameObject()->GetComponentInParent<CustomBattleWindowCtrl>()) window->OnChangeItemButtonToggle();
}

bool CustomBattleWindowItemButtonCtrl::IsChosen() const { return !isLocked && _itemData && On(Toggle); }

// ---- Window ----

void CustomBattleWindowCtrl::Awake() { instance = this; }

void CustomBattleWindowCtrl::OnDestroy() {
    if (instance == this) instance = nullptr;
    ClosableWindowCtrl::OnDestroy();
}

// The base class goes first, then the lists. Both are rebuilt on every show, so units chosen
// earlier fall back to the first free one in each list.
void CustomBattleWindowCtrl::SetOptions(ClosableWindowOptionsPtr o) {
    ClosableWindowCtrl::SetOptions(std::move(o));
    instance = this;
    LoadItemButtons();
    LoadAirUnitsItemButtons();
}

// Reads which toggle is on now instead of which one changed, so the order in which a group
// switches its toggles does not matter. With none on, the last value stays.
void CustomBattleWindowCtrl::OnChangeDifficultyToggle() {
    if (On(EasyToggle)) difficulty = Data::Difficulty::EASY;
    else if (On(MediumToggle)) difficulty = Data::Difficulty::MEDIUM;
    else if (On(HardToggle)) difficulty = Data::Difficulty::HARD;
}

void CustomBattleWindowCtrl::OnChangeMapLengthToggle() {
    if (On(ShortMapToggle)) mapLength = Data::MapLength::SHORT;
    else if (On(MediumMapToggle)) mapLength = Data::MapLength::MEDIUM;
    else if (On(LongMapToggle)) mapLength = Data::MapLength::LONG;
}

void CustomBattleWindowCtrl::OnChangeAISettingToggle() {
    if (On(AggressiveToggle)) aiSetting = Data::AISetting::AGGRESSIVE;
    else if (On(DefensiveToggle)) aiSetting = Data::AISetting::DEFENSIVE;
    else if (On(BalancedToggle)) aiSetting = Data::AISetting::BALANCED;
}

void CustomBattleWindowCtrl::OnChangeBGSelectionToggle() {
    const Ref<Toggle>* toggles[] = {&BG1, &BG2, &BG3, &BG4, &BG5};
    for (int i = 0; i < 5; ++i)
        if (On(*toggles[i])) {
            // The third toggle has index 2 and gives "BG_3".
            selectedBG = "BG_" + std::to_string(i + 1);
            return;
        }
}

int CustomBattleWindowCtrl::TrenchCount() const {
    if (!TrenchesInputField) return 0;
    // Typed by the player: a text that is no number (empty, a lone "-") counts
    // as 0 without a log line.
    int value = 0;
    if (!Utils::TryParseInt(TrenchesInputField->text(), value)) value = 0;
    // The text may still be out of range, so the limit is applied here as well: 9 gives 5 and -2
    // gives 0.
    return std::clamp(value, 0, kMaxTrenches);
}

// Writes the limit back into the field, so the player sees the number that will be used: 7 becomes
// 5. The corrected text is itself in range, so a further pass through this handler would change
// nothing.
void CustomBattleWindowCtrl::OnValueChengedTrenchesInputField() {
    if (!TrenchesInputField) return;
    int value = 0;
    if (!Utils::TryParseInt(TrenchesInputField->text(), value)) return;  // counts as 0, stays as typed
    if (value < 0) TrenchesInputField->SetText("0");
    else if (value > kMaxTrenches) TrenchesInputField->SetText(std::to_string(kMaxTrenches));
}

void CustomBattleWindowCtrl::_LoadButtons(GameObject* panel, int marketList, bool excludeSpecials,
                                          std::vector<Ref<CustomBattleWindowItemButtonCtrl>>& into) {
    // Cleared before the tests below, so a list without market data shows an empty panel and not
    // the old buttons.
    ClearAllChildren(panel);
    into.clear();
    const Data::MarketItemData* market = Items::instance ? Items::instance->GetMarketItem(marketList) : nullptr;
    if (!panel || !market) return;
    for (int id : market->GetItems()) {
        if (excludeSpecials && (id == kGas || id == kArtillery)) continue;
        GameObject* object = Templates::Instantiate(ItemButton, panel, true);
        auto* button = object ? object->GetComponent<CustomBattleWindowItemButtonCtrl>() : nullptr;
        if (!button) {
            // The object made from the unfit template is removed and loading stops, as each
            // further unit would use the same template.
            if (object) Destroy(object);
            Log::Error("Template \"" + ItemButton + "\" has no custom battle unit button");
            return;
        }
        std::string name = kItemButtonTemplate;  // scripts press it by name
        name += '_';
        name += std::to_string(id);
        // Unit 12, for example, gets the name "CustomBattleWindowItemButton_12".
        object->SetName(name);
        // Comes before the choosing loop below, which relies on isLocked.
        button->SetData(id);
        into.emplace_back(button);
    }
    // The first unit the player may take starts chosen; its lock is known by now.
    for (const auto& b : into)
        if (b && !b->isLocked && b->Toggle) {
            b->Toggle->SetIsOn(true, false);
            break;
        }
    // Reads both lists, so loading one panel keeps what is chosen in the other.
    _RefreshSelectedUnits();
}

void CustomBattleWindowCtrl::LoadItemButtons() {
    _LoadButtons(UnitsAvailablePanel.Get(), kGroundUnitsList, true, _itemButtons);
}

void CustomBattleWindowCtrl::LoadAirUnitsItemButtons() {
    _LoadButtons(AirUnitsAvailablePanel.Get(), kAirUnitsList, false, _airUnitsItemButtons);
}

// Rebuilds both id lists from nothing, so a unit can't be entered twice or stay after its toggle
// went off.
void CustomBattleWindowCtrl::_RefreshSelectedUnits() {
    _selectedUnits.clear();
    _selectedAirUnits.clear();
    for (const auto& b : _itemButtons)
        if (b && b->IsChosen()) _selectedUnits.push_back(b->itemId);
    for (const auto& b : _airUnitsItemButtons)
        if (b && b->IsChosen()) _selectedAirUnits.push_back(b->itemId);
}

void CustomBattleWindowCtrl::OnChangeItemButtonToggle() { _RefreshSelectedUnits(); }

int CustomBattleWindowCtrl::MoraleFor(Data::Difficulty d) {
    switch (d) {
        case Data::Difficulty::MEDIUM: return 150;
        case Data::Difficulty::HARD: return 100;
        default: return 200;
    }
}

void CustomBattleWindowCtrl::OnClickPlay() {
    // Without this build flag or a director the press does nothing and the window stays open.
    if (!BuildConfig::newWorldOrder) return;
    SceneController* director = SceneController::instance;
    if (!director) return;
    // The lists are taken from the buttons as they are now.
    _RefreshSelectedUnits();
    std::vector<int> troops = _selectedUnits;
    // Ground units come first, air units after them, each in button order.
    troops.insert(troops.end(), _selectedAirUnits.begin(), _selectedAirUnits.end());
    const int trenches = TrenchCount();
    const bool rain = On(RainToggle);
    Close();
    director->LoadCustomCampaign(difficulty, mapLength, aiSetting, trenches, troops, On(BunkersToggle), On(WiresToggle),
                                 MoraleFor(difficulty), selectedBG);
    // Follows the load call because the stage is asked for only then. If there is none, just the
    // flag is set.
    director->customRainEnabled = rain;
    if (rain)
        if (StageItemBaseCtrl* stage = director->stage()) stage->StartRain();
}

void CustomBattleWindowCtrl::OnClickBackButton() {
    // A second press while the window is closing would otherwise open the main menu again.
    if (isClosing) return;
    Close();
    if (UIController::instance) UIController::instance->ShowMainMenuWindow();
}
