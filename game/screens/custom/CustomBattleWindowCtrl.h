#pragma once
// The custom battle window: the player picks difficulty, field length, the
// opponent's behaviour, the number of trenches, the ground and air units to
// bring, bunkers, wire, rain and the background, and starts battle 692.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/data/Data.h"
#include "game/ui/windows/ClosableWindowCtrl.h"
#include "game/ui/windows/UIBehaviour.h"

namespace engine {
class GameObject;
class InputField;
class Text;
class Toggle;
class UiImage;
}  // namespace engine
namespace Data {
class SceneItemData;
}

// One unit of the window's lists: its thumb, a lock, and a toggle that chooses it.
// A locked unit (by rank, or not hired) cannot be chosen.
class CustomBattleWindowItemButtonCtrl : public UIBehaviour {
public:
    engine::Ref<engine::UiImage> Thumb;
    engine::Ref<engine::GameObject> LockImage;
    engine::Ref<engine::Toggle> Toggle;
    engine::Ref<engine::Text> NameText;
    int itemId = -1;
    bool isLocked = true;
    bool isAirUnit = false;

    void SetData(int itemId);
    void Init();
    void OnChangeToggle();
    bool IsChosen() const;
    const Data::SceneItemData* itemData() const { return _itemData; }

private:
    const Data::SceneItemData* _itemData = nullptr;
};

class CustomBattleWindowCtrl : public ClosableWindowCtrl {
public:
    static constexpr const char* kTemplate = "CustomBattleWindow";
    static constexpr const char* kItemButtonTemplate = "CustomBattleWindowItemButton";
    static constexpr int kMaxTrenches = 5;
    static CustomBattleWindowCtrl* instance;

    engine::Ref<engine::Toggle> EasyToggle, MediumToggle, HardToggle;
    engine::Ref<engine::Toggle> ShortMapToggle, MediumMapToggle, LongMapToggle;
    engine::Ref<engine::Toggle> AggressiveToggle, DefensiveToggle, BalancedToggle;
    engine::Ref<engine::Toggle> BunkersToggle, WiresToggle, RainToggle;
    engine::Ref<engine::Toggle> BG1, BG2, BG3, BG4, BG5;
    engine::Ref<engine::InputField> TrenchesInputField;
    engine::Ref<engine::GameObject> UnitsAvailablePanel, AirUnitsAvailablePanel;
    std::string ItemButton = kItemButtonTemplate;

    Data::Difficulty difficulty = Data::Difficulty::MEDIUM;
    Data::MapLength mapLength = Data::MapLength::MEDIUM;
    Data::AISetting aiSetting = Data::AISetting::GROUPED_AGGRESSIVE;
    std::string selectedBG;  // empty until a background is chosen

    void Awake() override;
    void OnDestroy() override;
    // The frame's own handling runs (a cached window shown again must take its
    // buttons again), then both unit lists are built afresh: locks may have changed.
    void SetOptions(ClosableWindowOptionsPtr options) override;

    void OnChangeDifficultyToggle();
    void OnChangeMapLengthToggle();
    void OnChangeAISettingToggle();
    void OnChangeBGSelectionToggle();
    void OnValueChengedTrenchesInputField();
    void LoadItemButtons();
    void LoadAirUnitsItemButtons();
    void OnChangeItemButtonToggle();
    void OnClickPlay();
    void OnClickBackButton() override;

    // The trench count the field holds now (0 to 5; a text that is no number is 0).
    int TrenchCount() const;
    // Morale both sides start with for a difficulty (the director caps it at 30).
    static int MoraleFor(Data::Difficulty difficulty);

    const std::vector<engine::Ref<CustomBattleWindowItemButtonCtrl>>& itemButtons() const { return _itemButtons; }
    const std::vector<engine::Ref<CustomBattleWindowItemButtonCtrl>>& airUnitsItemButtons() const {
        return _airUnitsItemButtons;
    }
    const std::vector<int>& selectedUnits() const { return _selectedUnits; }
    const std::vector<int>& selectedAirUnits() const { return _selectedAirUnits; }

private:
    void _LoadButtons(engine::GameObject* panel, int marketList, bool excludeSpecials,
                      std::vector<engine::Ref<CustomBattleWindowItemButtonCtrl>>& into);
    // The chosen lists, from the buttons that are on and unlocked, in button order.
    void _RefreshSelectedUnits();

    std::vector<engine::Ref<CustomBattleWindowItemButtonCtrl>> _itemButtons, _airUnitsItemButtons;
    std::vector<int> _selectedUnits, _selectedAirUnits;
};

// The window's templates ("CustomBattleWindow", "CustomBattleWindowItemButton")
// and the development script action "custom_editor" (CustomBattleTemplates.cpp).
void RegisterCustomBattleTemplates();
