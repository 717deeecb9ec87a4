/*
 * Builds the pieces that unit cards share: the price on a button, the stat rows, the two corner
 * badges and the text of the next requirement. The Add functions create nodes under the given
 * parent and return handles, which the caller fills or shows later; FillStatRows and
 * CostItemCtrl::SetData put in the actual values. NextStepNeed works on the content records and
 * the player's store alone, and NeedLabel and NeedValue turn its result into words and a number.
 */
#include "game/screens/army/ArmyCardParts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/battle/director/SceneController.h"
#include "game/data/Items.h"
#include "game/data/SceneItemData.h"
#include "game/data/UnitLevelItemData.h"
#include "game/storage/LocalStore.h"
#include "game/storage/UnitRules.h"
#include "game/ui/widgets/ResourceItemCtrl.h"
#include "game/ui/widgets/WidgetSprites.h"
#include "game/ui/windows/WindowStyle.h"

using namespace engine;
using S = WindowStyle;

namespace {
constexpr Color kShort = Color::Rgba8(232, 118, 92);  // a price the player cannot pay
}

void CostItemCtrl::SetData(int type, int amount) {
    costType = type;
    cost = amount;
    // Worked out at the moment of the call, so SetData has to be called again when the player's
    // resources change. Without a scene controller the price counts as unaffordable.
    isAvailable = SceneController::instance && SceneController::instance->IsCostAvailable(type, amount);
    if (Icon) {
        // ShowText may have hidden the icon earlier.
        Icon->gameObject()->SetActive(true);
        // When no sprite is found for the type, the icon keeps its previous picture.
        if (auto sprite = WidgetSprites::Get(ResourceItemCtrl::SpriteNameFor(type))) {
            Icon->sprite = sprite;
            Icon->color = Color::White();
        }
    }
    if (CountText) {
        CountText->text = std::to_string(amount);
        CountText->color = isAvailable ? S::kKhaki : kShort;
    }
}

void CostItemCtrl::ShowText(const std::string& text) {
    // Resets the price, so code that reads the fields does not act on the one shown before;
    // isAvailable is false here although the text has the normal colour.
    costType = -1;
    cost = 0;
    isAvailable = false;
    if (Icon) Icon->gameObject()->SetActive(false);
    if (CountText) {
        CountText->text = text;
        CountText->color = S::kKhaki;
    }
}

namespace ArmyCard {

std::vector<Ref<ConfigurationItemComponentCtrl>> AddStatRows(GameObject* card, float top, float width, float step) {
    using Type = ConfigurationItemComponentCtrl::Type;
    const std::pair<Type, const char*> stats[] = {
        {Type::DAMAGE, "DAMAGE"}, {Type::RANGE, "RANGE"},       {Type::HEALTH, "HEALTH"},
        {Type::SPEED, "SPEED"},   {Type::DURATION, "DURATION"},
    };
    std::vector<Ref<ConfigurationItemComponentCtrl>> rows;
    // Offsets run down from the card's top edge: a top of 100 and a step of 30 give -100, -130 and
    // so on.
    float y = -top;
    for (const auto& [type, caption] : stats) {
        GameObject* item = Templates::Instantiate("ConfigurationItem", card);
        auto* row = item ? item->GetComponent<ConfigurationItemComponentCtrl>() : nullptr;
        // A row that cannot be created is left out and y stays put, so the next one closes the
        // gap. The result can therefore be shorter than the table.
        if (!row) continue;
        row->type = type;
        item->SetName(std::string(caption) + "Item");
        // Each row is 4 pixels lower than the step, which leaves the space between rows.
        item->GetComponent<RectTransform>()->Set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, y}, {width, step - 4});
        if (GameObject* name = item->FindDeep("NameText")) name->GetComponent<Text>()->text = caption;
        // Hidden at first but still returned and filled with the others. Being last, it leaves no
        // hole in the card.
        if (type == Type::DURATION) item->SetActive(false);
        rows.push_back(Ref<ConfigurationItemComponentCtrl>(row));
        y -= step;
    }
    return rows;
}

void FillStatRows(const std::vector<Ref<ConfigurationItemComponentCtrl>>& rows, int itemId) {
    for (const auto& row : rows)
        if (row) row->SetData(itemId, row->type);
}

CostItemCtrl* AddCost(Button* button) {
    GameObject* b = button->gameObject();
    // A strip 110 wide over the button's full height, 10 in from its right edge.
    RectTransform* rt = S::Node("CostItem", b)->Set({1, 0}, {1, 1}, {1, 0.5f}, {-10, 0}, {110, 0});
    auto* cost = rt->gameObject()->AddComponent<CostItemCtrl>();
    UiImage* icon = S::Picture(rt->gameObject(), "Icon", "coin_icon", {30, 30}, {-4, 0}, {1, 0.5f}, S::kBrass);
    icon->rectTransform()->pivot = {1, 0.5f};
    icon->raycastTarget = false;
    cost->Icon = Ref<UiImage>(icon);
    // The right inset of 38 is the icon's offset of 4, its width of 30 and a gap of 4, so a long
    // number does not run under the icon.
    cost->CountText = Ref<Text>(S::Label(S::Node("CountText", rt->gameObject())->Stretch(0, 0, 38, 0), "", 20,
                                         S::kKhaki, TextAnchor::MiddleRight, true));
    if (GameObject* caption = b->FindDeep("Text")) {
        // The right inset of 124 keeps the caption off the price strip: 10 + 110, plus a gap of 4.
        // It has to change along with the strip's size.
        caption->GetComponent<RectTransform>()->Stretch(14, 4, 124, 4);
        if (auto* text = caption->GetComponent<Text>()) {
            text->resizeTextForBestFit = true;  // "MAX LEVEL" and "UPGRADE" stay clear of the price
            text->resizeTextMinSize = 14;
            text->resizeTextMaxSize = 24;
        }
    }
    return cost;
}

GameObject* AddNewIndicator(GameObject* parent, float size) {
    // The badge grows with its font size: 20 gives 64 by 26.
    RectTransform* rt = S::Node("NewIndicator", parent)->Set({0, 1}, {0, 1}, {0, 1}, {2, -2}, {size * 3.2f, size + 6});
    S::Panel(rt, S::kRust, 5, 0.2f, 1, S::kBrassLight);
    S::Label(S::Node("Text", rt->gameObject())->Stretch(), "NEW", int(size), S::kKhaki, TextAnchor::MiddleCenter, true);
    // Starts hidden; the caller switches it on through the returned object.
    rt->gameObject()->SetActive(false);
    return rt->gameObject();
}

GameObject* AddUpgradeIndicator(GameObject* parent, float size) {
    UiImage* arrow =
        S::Picture(parent, "UpgradeIndicator", "tutorial_arrow_up", {size, size}, {-2, -2}, {1, 1}, S::kOliveLight);
    // With the pivot in its own top right corner, the offset of -2 is measured from corner to
    // corner at any size.
    arrow->rectTransform()->pivot = {1, 1};
    arrow->color = Color::Rgba8(150, 220, 110);
    arrow->raycastTarget = false;
    arrow->gameObject()->SetActive(false);
    return arrow->gameObject();
}

// Finds what stands between the player and the next hire or upgrade. The untouched default is
// returned when nothing does, and also when the records, the store or the unit are absent.
StepNeed NextStepNeed(int itemId) {
    StepNeed need;
    const Items* items = Items::instance;
    LocalStore* store = LocalStore::instance;
    const Data::SceneItemData* unit = items ? items->GetSceneItemById(itemId) : nullptr;
    if (!unit || !store) return need;
    // The same unlockRank field counts campaign wins for a vehicle and player rank for other
    // units.
    if (UnitRules::IsItemLocked(itemId)) {
        (unit->isVehicle ? need.wins : need.rank) = unit->unlockRank;
        return need;
    }
    // Unlocked but not yet hired: no further rank is needed, and upgrades do not matter yet.
    if (!store->IsTroopHired(itemId)) return need;
    const int level = store->GetItemLevel(itemId);
    // Levels count from 1 up to the size of the table: with 5 entries, level 4 looks up entry 5
    // and level 5 has no next step.
    if (level >= int(items->GetUnitLevels().size())) return need;
    const Data::UnitLevelItemData* next = items->GetUnitLevelItem(level + 1);
    if (next && store->currentRank() < next->unlockRank) need.rank = next->unlockRank;
    return need;
}

// Wins take precedence over rank here and in NeedValue, so the two must test the same condition to
// stay matched. The trailing space lets the number be appended directly.
std::string NeedLabel(const StepNeed& need) { return need.wins > 0 ? "Need Campaign Wins " : "Need Player Rank "; }
int NeedValue(const StepNeed& need) { return need.wins > 0 ? need.wins : need.rank; }

}  // namespace ArmyCard
