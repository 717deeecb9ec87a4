#pragma once
// The deck window between the missions map and a battle above mission 4: the
// ground and air units to toggle into the deck, the deck itself, and the
// battle button that pays the fuel and starts the mission.
#include <memory>
#include <string>
#include <vector>

#include "game/ui/windows/ClosableWindowCtrl.h"
#include "game/ui/windows/WindowOptions.h"

namespace engine {
class Text;
class UiImage;
}  // namespace engine
namespace Data {
class SceneItemData;
}

struct DeckContentItemOptions : UIBehaviourOptions {
    enum Type { UNIT_ITEM = 0, DECK_ITEM = 1, EMPTY = 2 };
    Type type = UNIT_ITEM;
    bool interactable = true;
};

// One unit entry of a deck list: portrait, name, toggle and lock.
class DeckContentItemCtrl : public UIBehaviour {
public:
    using Type = DeckContentItemOptions::Type;
    int itemId = -1;
    Type type = Type::UNIT_ITEM;
    bool isSelected = false;
    engine::Ref<engine::UiImage> Thumb;
    const Data::SceneItemData* itemData = nullptr;
    engine::Ref<engine::GameObject> ToggleGraphic, LockImage, NewIndicator, UpgradeIndicator;
    engine::Ref<engine::Text> NameText;
    std::function<void(DeckContentItemCtrl&)> onClick;

    void Setup(int itemId, Type type);
    // Portrait, name, lock and the new and upgrade markers from the player's progress.
    void Refresh();
    void SetSelected(bool selected);
    void OnClick();
};

class DeckWindowCtrl : public ClosableWindowCtrl {
public:
    static DeckWindowCtrl* instance;
    static constexpr const char* kNoUnitsMessage = "Choose your troops first!";

    std::string DeckContentItem = "DeckContentItem";
    engine::Ref<engine::GameObject> TroopsDataList, AirUnitsDataList, DeckDataList;
    engine::Ref<engine::Text> BattleButtonResourceItem;
    int selectedMission = 0;

    void OnDestroy() override;
    void SetOptions(ClosableWindowOptionsPtr options) override;
    void Refresh();
    void RenderUnitItems();
    void RenderAirUnitItems();
    void RenderDeckItems();
    void OnClickItem(DeckContentItemCtrl& entry);
    void OnClickBattleButton();
    void OnClickBackButton() override;
    // Times the deck list was rendered (each render builds it once).
    int deckRenders() const { return _deckRenders; }

private:
    DeckContentItemCtrl* _Add(engine::GameObject* list, int itemId, DeckContentItemCtrl::Type type);
    void _RenderList(engine::GameObject* list, int marketList);
    int _deckRenders = 0;
    bool _curtainPending = false;
};

void RegisterArmyWindowTemplates();
