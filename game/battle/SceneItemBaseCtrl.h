#pragma once
// A battlefield unit. This header carries what the director and the stage read
// and call on a unit; the unit's behaviour (walking, attacking, dying) fills it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Data {
class SceneItemData;
}

class SceneItemBaseCtrl : public engine::Component {
public:
    const Data::SceneItemData* itemData = nullptr;
    std::string instanceId;
    bool isEnemy = false;
    int bunchId = -1;
    int pathwayIndex = 0;
    bool isInCover = false;
    int currentCoverIndex = -1;
    float currentPositionX = 0;
    bool waitingToUnload = false;
    bool guardPositionReached = false;

    engine::Event<> OnItemKilledEvent;

    // Live: the object is active and the unit is not waiting to be unloaded.
    bool IsLive() const;

    virtual void Kill();
    virtual void Unload();
    // The front of the unit's side moved (the stage tells every live unit).
    virtual void OnOccuppiedNewCover();
    virtual void OnOccuppiedNewCoverEnemy();
    // An enemy garrison unit put straight into trench `coverIndex`.
    virtual void OnEnemyUnitReacheCover(int coverIndex);
};
