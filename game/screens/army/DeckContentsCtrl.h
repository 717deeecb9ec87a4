#pragma once
// The deck tab of the troops window: the ground units not in the deck, and the
// deck itself with an empty place for each free slot. A tap on an available
// unit adds it, a tap on a deck unit takes it out.
#include <string>

#include "game/ui/windows/UIBehaviour.h"

namespace engine {
class GameObject;
}
class DeckContentItemCtrl;

class DeckContentsCtrl : public UIBehaviour {
public:
    static constexpr const char* kNotHiredMessage = "Troop is not hired!";
    static constexpr int kFirstUnit = 56;  // what an empty deck starts with

    std::string DeckContentItem = "DeckContentItem";
    engine::Ref<engine::GameObject> UnitsItemsDataList, TroopsDataList;

    void OnEnable() override;
    void Init();
    void RenderUnitItems();
    void RenderTroops();
    void OnClickUnitItem(int itemId);
    void OnClickRemoveUnitItem(int itemId);
    // Times the deck list was rendered.
    int troopRenders() const { return _troopRenders; }

private:
    DeckContentItemCtrl* _Add(engine::GameObject* list, int itemId, int type);
    void _OnClickEntry(DeckContentItemCtrl& entry);
    int _troopRenders = 0;
};
