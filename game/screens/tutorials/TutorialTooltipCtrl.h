#pragma once
// A one-time hint on a menu button: a text bubble or the tutorial arrow at a
// spot beside the button, shown until the player first presses the button
// (the player store keeps one flag per hint id), then never again.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/ui/widgets/PopupComponentCtrl.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

class TutorialTooltipCtrl : public engine::Component {
public:
    enum class Types { Text = 0, Arrow = 1 };
    using Direction = ToolTipComponentCtrl::Direction;

    std::string tutorialToolTipId;
    engine::Ref<engine::GameObject> tooltipPosition;  // where the hint stands
    Direction toolTipDirection = Direction::LEFT;
    std::string toolTipMessage;
    Types type = Types::Text;

    // A hint on a button built in code: its spot a little beyond the button's
    // edge on the side `direction` names.
    static TutorialTooltipCtrl* Attach(engine::Button& button, const std::string& id, Direction direction,
                                       const std::string& message, Types type);

    void Start() override;
    void OnDestroy() override;
    void OnClickThis();
    engine::GameObject* toolTipInstance() const { return _toolTipInstance.Get(); }
    engine::GameObject* tutorialArrowInstance() const { return _tutorialArrowInstance.Get(); }

private:
    engine::Ref<engine::Button> _button;
    int _clickToken = 0;
    engine::Ref<engine::GameObject> _toolTipInstance, _tutorialArrowInstance;
};

// The main menu's hints, on the buttons a new player meets first.
void AttachMainMenuTooltips(engine::GameObject& menuWindow);
// One hint on the window's button of that name (nothing when there is none).
void AttachTooltip(engine::GameObject& window, const std::string& buttonName, const std::string& id,
                   TutorialTooltipCtrl::Direction direction, const std::string& message,
                   TutorialTooltipCtrl::Types type);
