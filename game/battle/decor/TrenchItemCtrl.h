#pragma once
// Field art that is a trench line in campaign and custom battles and a
// roadblock in boss battles; neither shows in other battles (the menu's).
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class TrenchItemCtrl : public engine::Component {
public:
    engine::Ref<engine::GameObject> TrenchContainer, RoadblockContainer;

    void Start() override;
    void Refresh();
};
