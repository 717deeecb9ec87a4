#pragma once
// Events bound by a template at a component's life-cycle points: created,
// before its first update, each enable and each disable.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

class CustomEventTriggers : public engine::Component {
public:
    engine::Event<> OnAwakeEvent;
    engine::Event<> OnStartEvent;
    engine::Event<> OnEnableEvent;
    engine::Event<> OnDisableEvent;

    void Awake() override { OnAwakeEvent.Invoke(); }
    void Start() override { OnStartEvent.Invoke(); }
    void OnEnable() override { OnEnableEvent.Invoke(); }
    void OnDisable() override { OnDisableEvent.Invoke(); }
};
