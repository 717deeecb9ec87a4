#pragma once
// The trench action button: shown at a trench once a player's run-and-hit unit
// has reached it; its move button sends the troops out of the trench, its lock
// button locks or unlocks the trench, and its group button lists the squads
// seated there, each sent on by its own entry. `TrenchActionButtons` keeps the
// buttons of the three lanes, places them over their trenches and takes a
// button away once its troops have left.
#include <array>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/ui/windows/UIBehaviour.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Text;
class UiImage;
}  // namespace engine
class TrenchActionGroupItemButtonCtrl;

class TrenchActionButtonCtrl : public UIBehaviour {
public:
    static constexpr const char* kTemplate = "TrenchActionButton";
    // A button built in code under `container`.
    static TrenchActionButtonCtrl* Create(engine::RectTransform& container);

    engine::RectTransform* RectTransform = nullptr;
    engine::Ref<engine::GameObject> Container, Icon, GroupContainer;
    engine::Ref<engine::GameObject> LockEnabledLook, LockDisabledLook;  // the lock's two looks
    engine::Button* UnitActionMoveButton = nullptr;
    engine::Button* UnitActionUnlockButton = nullptr;
    engine::Button* GroupButton = nullptr;
    engine::UiImage* GroupThumb = nullptr;   // the newest seated squad's picture
    engine::Text* GroupCountText = nullptr;  // "SQUAD", or how many squads sit there

    int coverIndex = -1, pathIndex = 0;
    bool isHolding = false;

    void Init();
    void Refresh();
    // Whether player troops still sit in this trench.
    bool HasTroops() const;
    void RefreshLockState();
    void SetPosition(float x, float y);
    void SetInnerScale(float s);
    void StartTimer();
    void OnClickMoveAllButton();
    void OnClickLockOrUnlockTrenchButton();
    void OnClickMoveGroupButton();
    // Opens the trench's list of squads, one entry a squad seated there.
    void ShowGroupItems();
    bool isGroupOpen() const { return _isGroupOpen; }
    int groupEntryCount() const;

private:
    engine::Routine _HoldRoutine(int seconds);
    // The squads seated in this lane's trench, newest first: bunch id, kind.
    std::vector<std::pair<int, int>> _SeatedSquads() const;
    bool _isGroupOpen = false;
};

// The buttons of the three lanes by trench, as the overlay keeps them.
class TrenchActionButtons {
public:
    engine::Ref<engine::GameObject> container;  // TrenchActionButtonsContainer

    void InitTrenchActionButtons();
    void ShowTrenchActionButton(int pathIndex, int trenchIndex);
    TrenchActionButtonCtrl* GetTrenchActionButton(int pathIndex, int trenchIndex) const;
    void HideTrenchActionButton(int pathIndex, int trenchIndex);
    void RefreshTreanchActionButtons();
    // Takes away the buttons of trenches no player troops sit in any more.
    void DropEmptyButtons();
    void ResetTrenchActionButtonPositions();

private:
    std::array<std::map<int, engine::Ref<TrenchActionButtonCtrl>>, 3> _buttons;
};
