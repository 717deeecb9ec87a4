/*
 * Puts one-time hints on buttons and takes them away at the first press. AttachMainMenuTooltips
 * runs its table through AttachTooltip, which finds a button by name and hands it to Attach.
 * Attach creates the anchor spot and fills a component on the button's object, and Start later
 * builds the bubble or arrow there. The flag in LocalStore, keyed by the hint id, links the two
 * ends: OnClickThis writes it and Start reads it.
 */
#include "game/screens/tutorials/TutorialTooltipCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/storage/LocalStore.h"
#include "game/ui/widgets/TutorialArrowCtrl.h"
#include "game/ui/windows/UIController.h"

using namespace engine;

TutorialTooltipCtrl* TutorialTooltipCtrl::Attach(Button& button, const std::string& id, Direction direction,
                                                 const std::string& message, Types type) {
    GameObject* host = button.gameObject();
    // The spot sits just off the edge the hint opens towards.
    Vector2 anchor{0.5f, 0.5f}, offset{0, 0};
    // The anchor picks the middle of one edge and the offset moves 12 units outward from it: RIGHT
    // gives anchor (1, 0.5) and offset (12, 0), so the spot lies just past the right edge at half
    // height.
    switch (direction) {
        case Direction::LEFT: anchor = {0, 0.5f}, offset = {-12, 0}; break;
        case Direction::RIGHT: anchor = {1, 0.5f}, offset = {12, 0}; break;
        case Direction::TOP: anchor = {0.5f, 1}, offset = {0, 12}; break;
        case Direction::BOTTOM: anchor = {0.5f, 0}, offset = {0, -12}; break;
    }
    auto* spot =
        engine::RectTransform::Create("TooltipPosition", host)->Set(anchor, anchor, {0.5f, 0.5f}, offset, {0, 0});
    // The fields are filled after the component is added, so this relies on Start running later:
    // Start gives up when the id or the position is still empty.
    auto* hint = host->AddComponent<TutorialTooltipCtrl>();
    hint->tutorialToolTipId = id;
    hint->tooltipPosition = Ref<GameObject>(spot->gameObject());
    hint->toolTipDirection = direction;
    hint->toolTipMessage = message;
    hint->type = type;
    return hint;
}

// Shows the hint unless its flag is already set. Without a store no flag can be read, so the hint
// appears.
void TutorialTooltipCtrl::Start() {
    UIController* ui = UIController::instance;
    LocalStore* store = LocalStore::instance;
    if (!ui || tutorialToolTipId.empty() || !tooltipPosition) return;
    // Leaving before the click subscription means a hint already played adds no listener to the
    // button.
    if (store && store->IsTutorialTooltipPlayed(tutorialToolTipId)) return;
    if (auto* button = GetComponent<Button>()) {
        _button = Ref<Button>(button);
        // The listener captures this, so the token is kept for OnDestroy to remove it.
        _clickToken = button->onClick.Add([this] { OnClickThis(); });
    }
    if (type == Types::Text) {
        GameObject* bubble = Templates::Instantiate(ui->ToolTipComponent, tooltipPosition.Get(), true);
        // The instance is remembered only when it carries the expected component; a bubble without
        // it is destroyed below, so no empty object stays on the button.
        if (auto* tip = bubble ? bubble->GetComponent<ToolTipComponentCtrl>() : nullptr) {
            _toolTipInstance = Ref<GameObject>(bubble);
            tip->SetData(toolTipMessage, int(toolTipDirection));
        } else {
            Log::Warning("No tooltip template " + ui->ToolTipComponent + " for the hint " + tutorialToolTipId);
            if (bubble) Destroy(bubble);
        }
    } else {
        GameObject* arrowObject = Templates::Instantiate(ui->TutorialArrow, tooltipPosition.Get(), true);
        if (auto* arrow = arrowObject ? arrowObject->GetComponent<TutorialArrowCtrl>() : nullptr) {
            _tutorialArrowInstance = Ref<GameObject>(arrowObject);
            arrow->SetTarget(tooltipPosition.Get());
            // Angles count from the TOP pose at 0: a quarter turn either way for the sides, a half
            // turn for BOTTOM.
            float angle = 0;
            switch (toolTipDirection) {
                case Direction::LEFT: angle = 90; break;
                case Direction::RIGHT: angle = -90; break;
                case Direction::BOTTOM: angle = 180; break;
                case Direction::TOP: angle = 0; break;
            }
            arrow->SetAngle(angle);
        } else if (arrowObject) {
            Destroy(arrowObject);
        }
    }
}

void TutorialTooltipCtrl::OnDestroy() {
    // A zero token means Start never subscribed, and the button may be gone before this component.
    if (_clickToken && _button) _button->onClick.Remove(_clickToken);
    _clickToken = 0;
}

// Sets the flag even when no hint object could be built. On a later press both references are
// empty, so only the flag is written again.
void TutorialTooltipCtrl::OnClickThis() {
    if (LocalStore* store = LocalStore::instance) store->SetTutorialTooltipPlayed(tutorialToolTipId);
    for (Ref<GameObject>* hint : {&_toolTipInstance, &_tutorialArrowInstance}) {
        if (GameObject* g = hint->Get()) {
            // Hides the hint at once, whenever the destruction itself takes effect.
            g->SetActive(false);
            Destroy(g);
        }
        hint->Reset();
    }
}

void AttachTooltip(GameObject& window, const std::string& buttonName, const std::string& id,
                   TutorialTooltipCtrl::Direction direction, const std::string& message,
                   TutorialTooltipCtrl::Types type) {
    GameObject* found = window.FindDeep(buttonName);
    if (auto* button = found ? found->GetComponent<Button>() : nullptr)
        TutorialTooltipCtrl::Attach(*button, id, direction, message, type);
}

void AttachMainMenuTooltips(GameObject& menuWindow) {
    // The ids are the keys of the stored flags, so renaming one brings its hint back for players
    // who have already dismissed it. The arrow entry has no message because the arrow branch of
    // Start doesn't read one.
    const struct {
        const char* button;
        const char* id;
        TutorialTooltipCtrl::Direction direction;
        const char* message;
        TutorialTooltipCtrl::Types type;
    } hints[] = {
        {"MissionsButton", "campaign_button", TutorialTooltipCtrl::Direction::RIGHT, "",
         TutorialTooltipCtrl::Types::Arrow},
        {"UpgradeTroopsButton", "units_button", TutorialTooltipCtrl::Direction::RIGHT, "Hire and train your troops",
         TutorialTooltipCtrl::Types::Text},
        {"DailyRewardsButton", "daily_rewards_button", TutorialTooltipCtrl::Direction::LEFT, "A reward every day",
         TutorialTooltipCtrl::Types::Text},
        {"TruckButton", "truck_button", TutorialTooltipCtrl::Direction::RIGHT, "Your supply truck",
         TutorialTooltipCtrl::Types::Text},
    };
    for (const auto& h : hints) AttachTooltip(menuWindow, h.button, h.id, h.direction, h.message, h.type);
}
