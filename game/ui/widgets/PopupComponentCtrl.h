#pragma once
// Bubbles: the pop-up with a title and a list, and the tooltip with one text.
// The direction picks the bubble's pointer side and the pivot, so the bubble
// opens away from the point it is shown at.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/ui/widgets/DataListComponentCtrl.h"
#include "game/ui/windows/UIBehaviour.h"

namespace engine {
class Text;
class UiImage;
struct Sprite;
}  // namespace engine

struct PopupComponentOptions;

class PopupComponentCtrl : public UIBehaviour {
public:
    enum class Direction { LEFT = 0, RIGHT = 1, TOP = 2, BOTTOM = 3 };
    static PopupComponentCtrl* instance;  // the pop-up shown last

    engine::Ref<engine::UiImage> BoxImage;
    engine::Ref<engine::Text> TitleText;
    engine::Ref<DataListComponentCtrl> DataList;
    std::shared_ptr<const engine::Sprite> boxBubbleLeft, boxBubbleRight, boxBubbleTop, boxBubbleBottom;

    void OnDestroy() override;
    void SetData(const UIBehaviourOptions& data) override;
    // The pivot that opens a bubble towards `direction`.
    static engine::Vector2 PivotFor(int direction);
};

struct PopupComponentOptions : UIBehaviourOptions {
    std::string title;
    engine::Vector3 position{};  // screen point of the canvas
    PopupComponentCtrl::Direction direction = PopupComponentCtrl::Direction::LEFT;
    DataListComponentOptions listOptions;
};

class ToolTipComponentCtrl : public UIBehaviour {
public:
    enum class Direction { LEFT = 0, RIGHT = 1, TOP = 2, BOTTOM = 3 };
    engine::Ref<engine::UiImage> BoxImage;
    engine::Ref<engine::Text> Text;
    std::shared_ptr<const engine::Sprite> boxBubbleLeft, boxBubbleRight, boxBubbleTop, boxBubbleBottom;

    void SetData(const std::string& message, int direction);
};
