#pragma once
// The troops window: a button per unit on the left, the selected unit's
// name, description, level and the hire or upgrade action with its cost on
// the right. Paying goes through the battle director.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/ui/windows/ClosableWindowCtrl.h"

namespace engine {
class Text;
class UiImage;
}  // namespace engine

struct TroopsWindowOptions : ClosableWindowOptions {
    std::string fromWindow;
    bool isMiniWindow = false;
    int selectedItemId = -1;
};

// A unit's button in the list: portrait, level and lock.
class UnitItemButtonCtrl : public UIBehaviour {
public:
    int itemId = -1;
    engine::Ref<engine::UiImage> BG, Thumb;
    engine::Ref<engine::Text> LevelText;
    engine::Ref<engine::GameObject> LockImage;
    std::function<void(int)> onClick;
    void Setup(int itemId);
    void Refresh();
};

// The selected unit's card and its action.
class UnitsStatsComponentCtrl : public UIBehaviour {
public:
    std::string UnitItemButton = "UnitItemButton";
    engine::Ref<engine::GameObject> ButtonsList;
    engine::Ref<engine::Text> NameText, DescriptionText, LevelText, ActionLabel, CostText;
    engine::Ref<engine::GameObject> ActionButtonPanel;
    engine::Ref<engine::Text> LeftContainerTitleLabel;
    // The selected unit's preview, made once per unit and kept.
    engine::Ref<engine::GameObject> ArmatureUIPrefabPlaceHolder;
    std::map<int, engine::Ref<engine::GameObject>> armatureUIPrefabMap;
    engine::Ref<engine::GameObject> activedArmatureUIPrefab;
    void ShowArmatureUIPrefab(int itemId);
    int selectedItemId = -1;
    int marketList = 159;  // ground units; 645 the air units

    void Init(int marketList);
    // Left and right swap the ground and the air units.
    void OnClickLeftButton() { _SwitchTroopType(); }
    void OnClickRightButton() { _SwitchTroopType(); }
    void SelectItem(int itemId);
    void OnClickUnitItemButton(const UnitItemButtonCtrl& button) { SelectItem(button.itemId); }
    void Refresh();
    // Hires a unit that is not hired, otherwise upgrades it; false when refused.
    bool OnClickActionButton();
    // The price of the next step for the unit: hire, or the next level's cost (-1 at the top level).
    static int NextCost(int itemId, int* costType = nullptr);

private:
    void _SwitchTroopType();
    std::vector<engine::Ref<UnitItemButtonCtrl>> _buttons;
};

class TabComponentCtrl;
class DeckContentsCtrl;

class TroopsWindowCtrl : public ClosableWindowCtrl {
public:
    // The window's tabs: the troops, the deck, and the booster packs.
    enum class Tab { TROOPS = 0, DECK = 1, BOOSTERS = 2 };
    static TroopsWindowCtrl* instance;
    engine::Ref<UnitsStatsComponentCtrl> UnitsStatsComponent;
    engine::Ref<TabComponentCtrl> TabComponent;
    engine::Ref<DeckContentsCtrl> DeckContents;
    Tab selectedTab = Tab::TROOPS;
    std::string fromWindow;
    bool isMiniWindow = false;
    int selectedItemId = -1;

    void OnDestroy() override;
    void SetOptions(ClosableWindowOptionsPtr options) override;
    void Init();
    void OnSelectTab(int tabIndex);
    void OnClickBackButton() override;
};

void RegisterTroopsWindowTemplates();
