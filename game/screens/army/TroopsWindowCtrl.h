#pragma once
// The troops window: a button per unit on the left, the selected unit's
// name, description, statistics, level, preview and the hire or upgrade action
// with its cost on the right. Paying goes through the battle director. The
// mini window ("TroopsWindowMini") is the same window for one unit, over
// another window; it closes once that unit is hired.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/screens/army/ConfigurationItemComponentCtrl.h"
#include "game/ui/windows/ClosableWindowCtrl.h"
#include "game/ui/windows/WindowOptions.h"

namespace engine {
class Button;
class Text;
class UiImage;
}  // namespace engine
class CostItemCtrl;

// A unit's button in the list: portrait, level, lock and the new and upgrade markers.
class UnitItemButtonCtrl : public UIBehaviour {
public:
    int itemId = -1;
    bool isLocked = false;
    engine::Ref<engine::UiImage> BG, Thumb;
    engine::Ref<engine::Text> LevelText;
    engine::Ref<engine::GameObject> LockImage, LevelPanel, NewIndicator, UpgradeNotification;
    std::function<void(int)> onClick;
    void Setup(int itemId);
    void Refresh();
};

// The selected unit's card and its action.
class UnitsStatsComponentCtrl : public UIBehaviour {
public:
    std::string UnitItemButton = "UnitItemButton";
    engine::Ref<engine::GameObject> ButtonsList;  // may be absent (the mini window)
    engine::Ref<engine::Text> NameText, DescriptionText, LevelText, ActionLabel;
    engine::Ref<engine::UiImage> Thumb;  // the mini window's portrait; may be absent
    engine::Ref<engine::GameObject> ActionButtonPanel;
    engine::Ref<engine::Button> ActionButton;
    engine::Ref<engine::UiImage> ActionButtonBG;
    engine::Color ActionButtonColorNormal = engine::Color::White();
    engine::Color ActionButtonColorHire = engine::Color::White();
    engine::Ref<CostItemCtrl> CostItem;
    // Shown when the next step waits for a rank (or, for a vehicle, wins).
    engine::Ref<engine::GameObject> NeedPlayerRankPanel;
    engine::Ref<engine::Text> NeedPlayerRankInfoLabel, NeedPlayerRankInfoText;
    std::vector<engine::Ref<ConfigurationItemComponentCtrl>> StatRows;
    engine::Ref<engine::Text> LeftContainerTitleLabel;
    // The selected unit's preview, made once per unit and kept.
    engine::Ref<engine::GameObject> ArmatureUIPrefabPlaceHolder;
    std::map<int, engine::Ref<engine::GameObject>> armatureUIPrefabMap;
    engine::Ref<engine::GameObject> activedArmatureUIPrefab;
    void ShowArmatureUIPrefab(int itemId);
    int selectedItemId = -1;
    int marketList = 159;  // ground units; 645 the air units
    // Run after a hire, before the card refreshes (the mini window closes).
    std::function<void()> onHired;

    void Init(int marketList);
    // Left and right swap the ground and the air units.
    void OnClickLeftButton() { _SwitchTroopType(); }
    void OnClickRightButton() { _SwitchTroopType(); }
    void SelectItem(int itemId);
    void OnClickUnitItemButton(const UnitItemButtonCtrl& button) { SelectItem(button.itemId); }
    void Refresh();
    // Hires a unit that is not hired, otherwise upgrades it; false when refused.
    bool OnClickActionButton();
    // The shop shortcut: refreshes an open shop, else opens the coin set.
    void _ShowShopWindow();
    // The price of the next step for the unit: hire, or the next level's cost (-1 at the top level).
    static int NextCost(int itemId, int* costType = nullptr);
    // Whether the action button takes a tap now (unlocked, not at the top, rank reached).
    bool actionAllowed() const { return _actionAllowed; }

private:
    void _SwitchTroopType();
    std::vector<engine::Ref<UnitItemButtonCtrl>> _buttons;
    bool _actionAllowed = false;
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
    void Close() override;
};

void RegisterTroopsWindowTemplates();
