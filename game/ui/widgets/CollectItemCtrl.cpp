/*
 * Drives three reward widgets: an item that flies to a panel, an entry showing a reward's icon and
 * amount, and a gift entry holding a booster pack. The flying item goes from SetData through a
 * random wait that picks its target to a per-frame Update, which idles until the target is set.
 * The two entries are filled by SetData alone and have no per-frame work.
 */
#include "game/ui/widgets/CollectItemCtrl.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/data/Items.h"
#include "game/data/ResourceItemData.h"
#include "game/ui/overlay/BoosterPackItemCtrl.h"
#include "game/ui/widgets/WidgetSprites.h"
#include "game/ui/windows/WindowController.h"

using namespace engine;

const char* CollectItemCtrl::SpriteNameFor(int id) {
    switch (id) {
        case 106: return "booster_production_icon";
        case 107: return "booster_shield_icon";
        case 108: return "booster_attack_icon";
        case 148: return "coin_icon";
        case 155: return "xp_icon";
        case 257: return "fuel_icon";
        case 272: return "cash_icon";
        default: return "";
    }
}

void CollectItemCtrl::SetData(int id) {
    itemId = id;
    if (Image) Image->sprite = WidgetSprites::Get(SpriteNameFor(id));
    StartRoutine(_PickTarget());
}

Routine CollectItemCtrl::_PickTarget() {
    // Holds the item in place for half a second to a second. itemId is read after the wait, and
    // without a window controller no target is set, so the item stays put.
    co_await WaitForSeconds(Random::Fx().Range(0.5f, 1.f));
    WindowController* wc = WindowController::instance;
    if (!wc) co_return;
    if (itemId == 148) target = wc->CoinResourcePanel;
    else if (itemId == 257) target = wc->FuelResourcePanel;
    else target = wc->BackButton;
}

namespace {
Vector2 Where(GameObject* o) {
    // The RectTransform position is preferred because Update measures the item itself the same
    // way; otherwise the world position is used without its z.
    if (auto* rt = o->GetComponent<RectTransform>()) return rt->position();
    const Vector3 p = o->transform().position();
    return {p.x, p.y};
}
}  // namespace

void CollectItemCtrl::Update() {
    GameObject* goal = target.Get();
    if (!goal) return;
    auto* rt = gameObject()->GetComponent<RectTransform>();
    if (!rt) return;
    const Vector2 from = rt->position(), to = Where(goal);
    const float dx = to.x - from.x, dy = to.y - from.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    const float step = speed * kPixelsPerUnit * Time::deltaTime();
    // Within one step the item lands exactly on the goal, which also avoids dividing by a zero
    // distance. Otherwise, going from (0, 0) to (30, 40) with a step of 10, it moves by (6, 8).
    if (distance <= step) rt->SetPosition(to);
    else rt->SetPosition({from.x + dx / distance * step, from.y + dy / distance * step});
    // Speed grows by 30 per second of flight, so the item accelerates towards its goal.
    speed += 30 * Time::deltaTime();
    const Vector2 now = rt->position();
    // Measured again after the move, so the item is destroyed in the same frame in which it lands.
    if (std::hypot(to.x - now.x, to.y - now.y) < 0.001f) Destroy(gameObject());
}

// ---- Reward entry ----

void RewardItemCtrl::SetData(const RewardItemOptions& d) {
    const Data::ResourceItemData* r = Items::instance ? Items::instance->GetResourceItem(d.itemId) : nullptr;
    // An unknown item leaves the entry exactly as it was.
    if (!r) return;
    if (Icon) Icon->sprite = WidgetSprites::Get(r->spriteName);
    // A count of 50 reads 100 once rewardUsed is set, and the multiplier panel is hidden from then
    // on.
    if (CountText) CountText->SetText(std::to_string(d.rewardUsed ? d.count * 2 : d.count));
    // Starting from white on each call keeps a reused entry from carrying over the colour of its
    // previous item.
    Color tint = Color::White();
    switch (d.itemId) {
        case 148: tint = coinColor; break;
        case 151: tint = moneyColor; break;
        case 152: tint = ragePointsColor; break;
        case 155: tint = xpColor; break;
        default: break;
    }
    if (CountText) CountText->color = tint;
    if (Image) Image->color = tint;
    if (MultiplyerPanel) MultiplyerPanel->SetActive(!d.rewardUsed);
    if (MultiplyerText) MultiplyerText->SetText("x" + std::to_string(d.rewardMultiplyer));
}

void RewardItemCtrl::OnClickThis() {
    if (OnClickCallback) OnClickCallback();
}

// ---- Gift entry ----

void GiftItemCtrl::SetData(const GiftItemOptions& d) {
    // Only these three ids produce a pack; for others the gift entry stays as it is.
    if (d.itemId != 106 && d.itemId != 107 && d.itemId != 108) return;
    GameObject* object = Templates::Instantiate(kBoosterPackItemTemplate, gameObject(), true);
    auto* slot = object ? object->GetComponent<BoosterPackItemCtrl>() : nullptr;
    if (!slot) return;
    // Puts the pack at its parent's origin, at 70 percent of its normal size.
    object->transform().SetLocalPosition({0, 0, 0});
    object->transform().SetLocalScale({0.7f, 0.7f, 0.7f});
    BoosterPackItemOptions options;
    options.itemId = d.itemId;
    options.count = d.count;
    options.timer = -1;
    slot->SetData(options);
}
