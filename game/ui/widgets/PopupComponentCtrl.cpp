/*
 * Fills the two bubbles, the pop-up and the tooltip, and turns a direction number into the pivot
 * both of them use. The pop-up also records itself as the current instance when it gets valid
 * options, and gives that up when destroyed.
 */
#include "game/ui/widgets/PopupComponentCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

using namespace engine;

PopupComponentCtrl* PopupComponentCtrl::instance = nullptr;

// The pivot lies on the side opposite to the direction: for 0 (left) it is the middle of the right
// edge, so the bubble extends left from its point. An unknown direction centres the bubble.
Vector2 PopupComponentCtrl::PivotFor(int direction) {
    switch (direction) {
        case 0: return {1, 0.5f};
        case 1: return {0, 0.5f};
        case 2: return {0.5f, 0};
        case 3: return {0.5f, 1};
        default: return {0.5f, 0.5f};
    }
}

void PopupComponentCtrl::OnDestroy() {
    // A newer pop-up may have replaced this one, and its registration must survive.
    if (instance == this) instance = nullptr;
}

void PopupComponentCtrl::SetData(const UIBehaviourOptions& data) {
    const auto* o = dynamic_cast<const PopupComponentOptions*>(&data);
    if (!o) return;
    instance = this;
    if (TitleText) {
        TitleText->gameObject()->SetActive(!o->title.empty());
        TitleText->SetText(o->title);
    }
    const int direction = int(o->direction);
    if (BoxImage) {
        const std::shared_ptr<const Sprite>* sprites[] = {&boxBubbleLeft, &boxBubbleRight, &boxBubbleTop,
                                                          &boxBubbleBottom};
        if (direction >= 0 && direction < 4) BoxImage->sprite = *sprites[direction];
    }
    if (auto* rt = gameObject()->GetComponent<RectTransform>()) {
        rt->pivot = PivotFor(direction);
        rt->anchoredPosition = {0, 0};
    }
    if (DataList) DataList->SetData(&o->listOptions);
    // The pivot is already set here, so it is the bubble's pointing edge that lands on the given
    // position.
    if (auto* rt = gameObject()->GetComponent<RectTransform>()) rt->SetPosition({o->position.x, o->position.y});
}

void ToolTipComponentCtrl::SetData(const std::string& message, int direction) {
    if (Text) Text->SetText(message);
    if (auto* rt = gameObject()->GetComponent<RectTransform>()) {
        rt->pivot = PopupComponentCtrl::PivotFor(direction);
        rt->anchoredPosition = {0, 0};
    }
}
