#pragma once
// The place of the game's socket connection; there is none yet, so it only
// registers itself and binds no events.
#include "engine/core/Component.h"

class SocketController : public engine::Component {
public:
    static SocketController* instance;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void SetAllEvents();
};
