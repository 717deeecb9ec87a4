#pragma once
// Parts the army screens' cards share: the statistic rows, a price whose count
// shows whether the player can pay it, the small markers of unit buttons and
// deck entries, and the rank (or wins) a unit's next step waits for.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/screens/army/ConfigurationItemComponentCtrl.h"

namespace engine {
class Button;
class GameObject;
class Text;
class UiImage;
}  // namespace engine

// A price: the resource's icon and the count, dimmed red when it cannot be paid.
class CostItemCtrl : public engine::Component {
public:
    engine::Ref<engine::UiImage> Icon;
    engine::Ref<engine::Text> CountText;
    int costType = -1;
    int cost = 0;
    bool isAvailable = true;

    // Shows the price; affordable as the battle director judges it.
    void SetData(int costType, int cost);
    // Shows a word in place of the count (e.g. "MAX"), without an icon.
    void ShowText(const std::string& text);
};

namespace ArmyCard {

// The statistic rows DAMAGE, RANGE, HEALTH, SPEED and DURATION under `card`,
// the first `top` units below its top edge, one under the other. The DURATION
// row starts hidden (nothing of this game fills it).
std::vector<engine::Ref<ConfigurationItemComponentCtrl>> AddStatRows(engine::GameObject* card, float top,
                                                                     float width = 320, float step = 30);
// Fills every row for the item (a row without a unit record hides).
void FillStatRows(const std::vector<engine::Ref<ConfigurationItemComponentCtrl>>& rows, int itemId);

// A price at the right end of a button; the button's caption keeps clear of it.
CostItemCtrl* AddCost(engine::Button* button);

// The "NEW" badge and the upgrade arrow of a unit button or deck entry, under `parent`.
engine::GameObject* AddNewIndicator(engine::GameObject* parent, float size = 14);
engine::GameObject* AddUpgradeIndicator(engine::GameObject* parent, float size = 24);

// What a unit's next step waits for. `rank` is the player rank needed (0: none),
// `wins` the first location's wins a vehicle needs (0: none).
struct StepNeed {
    int rank = 0;
    int wins = 0;
    bool any() const { return rank > 0 || wins > 0; }
};
// A locked unit waits for its own unlock (rank, or wins for a vehicle); a hired
// one below the top level for the rank its next level record names.
StepNeed NextStepNeed(int itemId);
// The words of a need: "Need Player Rank " or "Need Campaign Wins ", and the number.
std::string NeedLabel(const StepNeed& need);
int NeedValue(const StepNeed& need);

}  // namespace ArmyCard
