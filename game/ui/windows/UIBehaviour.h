#pragma once
// Base of the game's interface elements (list entries, buttons, widgets and
// windows). Dragging an element tells the battle camera, so the scene does not
// pan under the finger. In a build with localisation, the first enable gives
// every text below the element a localisation holder.
#include "engine/core/Component.h"
#include "engine/ui/EventInterfaces.h"

// Set-up record of an element; `id` keys an entry in keyed lists.
struct UIBehaviourOptions {
    virtual ~UIBehaviourOptions() = default;
    int id = 0;
};

class UIBehaviour : public engine::Component,
                    public engine::IBeginDragHandler,
                    public engine::IDragHandler,
                    public engine::IEndDragHandler {
public:
    virtual void SetData(const UIBehaviourOptions& data);
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

    // Puts the element back at anchored position (0, 0).
    void Recenter();

    void OnEnable() override;

private:
    bool _holdersAdded = false;
};
