#include "game/ui/overlay/OverlayElements.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/battle/units/SceneItemBaseCtrl.h"
#include "game/common/UtilsCommon.h"
#include "game/data/DialoguesData.h"
#include "game/data/Items.h"
#include "game/data/SceneItemData.h"
#include "game/render/SceneItemRenderHelperCtrl.h"
#include "game/ui/widgets/ProgressPanelCtrl.h"
#include "game/ui/widgets/WidgetSprites.h"

using namespace engine;

// ---- Message-log line ----

void MessageLogItemCtrl::SetMessage(const std::string& message, Color color) {
    if (!Text) return;
    Text->SetText(message);
    Text->color = color;
}

// Called from the timed event that BuildMessageLogItem puts on the line's animation.
void MessageLogItemCtrl::Remove() { Destroy(gameObject()); }

// ---- Boss health bar ----

void BossHealthComponentCtrl::SetData(SceneItemBaseCtrl* boss) {
    if (!boss || !boss->itemData) return;
    bossItem = Ref<SceneItemBaseCtrl>(boss);
    if (ThumbImage) {
        // A boss without a picture of its own here shows its unit's portrait.
        auto it = bossThumbnails.find(std::to_string(boss->itemData->itemId));
        ThumbImage->sprite =
            it != bossThumbnails.end() ? it->second : WidgetSprites::Get(boss->itemData->renderData.thumbName);
    }
    fullHealth = UtilsCommon::GetLevelItemValue(*boss->itemData, boss->itemLevel, true, LevelItemValueType::HEALTH);
    Refresh();
}

void BossHealthComponentCtrl::Refresh() {
    SceneItemBaseCtrl* boss = bossItem.Get();
    if (!boss) return;
    _shownHealth = boss->healthPoints;
    if (HealthText) HealthText->SetText("Health: " + std::to_string(boss->healthPoints));
    // 150 of 600 points fill a quarter of the bar. A full value of zero gives an empty bar instead
    // of a division by zero.
    if (ProgressBar) ProgressBar->SetProgress(fullHealth > 0 ? float(boss->healthPoints) / fullHealth : 0.f);
}

void BossHealthComponentCtrl::Update() {
    if (SceneItemBaseCtrl* boss = bossItem.Get(); boss && boss->healthPoints != _shownHealth) Refresh();
}

// ---- Dialogue bubble ----

void DialogueComponentCtrl::SetData(SceneItemBaseCtrl* unit) {
    target = Ref<SceneItemBaseCtrl>(unit);
    // The target is stored before this test. A bubble bound to null is therefore removed by the
    // next LateUpdate, and one without a text field still follows its unit.
    if (!unit || !MessageText) return;
    const Data::DialoguesData* lines =
        Items::instance ? Items::instance->GetDialogueItem(unit->isEnemy ? kEnemyDialogues : kUserDialogues) : nullptr;
    // The pick below indexes the list directly, so an empty list must be turned away here.
    if (!lines || lines->dialogues.empty()) return;
    const int pick = Random::Fx().Range(0, int(lines->dialogues.size()));
    MessageText->SetText(lines->dialogues[size_t(pick)]);
}

void DialogueComponentCtrl::LateUpdate() {
    SceneItemBaseCtrl* unit = target.Get();
    if (!unit || unit->waitingToUnload || unit->isDestroyed || !unit->gameObject()->activeInHierarchy()) {
        Destroy(gameObject());
        return;
    }
    engine::RectTransform* rt =
        RectTransform ? RectTransform.Get() : gameObject()->GetComponent<engine::RectTransform>();
    engine::RectTransform* parent = rt ? rt->parentRect() : nullptr;
    Camera* camera = Camera::main();
    if (!rt || !parent || !camera) return;
    GameObject* figure = unit->RenderHelper && unit->RenderHelper->RenderContainer ? unit->RenderHelper->RenderContainer
                                                                                   : unit->gameObject();
    const Vector3 screen = camera->WorldToScreenPoint(figure->transform().position());
    Vector2 local;
    if (RectTransformUtility::ScreenPointToLocalPointInRectangle(parent, {screen.x, screen.y}, local))
        rt->anchoredPosition = local;
}
