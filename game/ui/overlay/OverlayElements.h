#pragma once
// Small elements of the battle overlay: the in-battle message-log line, the
// boss health bar and a unit's dialogue bubble.
#include <map>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/ui/windows/UIBehaviour.h"

namespace engine {
class RectTransform;
class Text;
class UiImage;
struct Sprite;
}  // namespace engine
class ProgressPanelCtrl;
class SceneItemBaseCtrl;

class MessageLogItemCtrl : public UIBehaviour {
public:
    engine::Ref<engine::Text> Text;
    void SetMessage(const std::string& message, engine::Color color);
    void Remove();
};

class BossHealthComponentCtrl : public UIBehaviour {
public:
    engine::Ref<engine::UiImage> ThumbImage;
    engine::Ref<ProgressPanelCtrl> ProgressBar;
    engine::Ref<engine::Text> HealthText;
    // Thumbnails by the boss's item id as decimal text.
    std::map<std::string, std::shared_ptr<const engine::Sprite>> bossThumbnails;
    engine::Ref<SceneItemBaseCtrl> bossItem;
    float fullHealth = 0;

    void SetData(SceneItemBaseCtrl* bossItem);
    void Refresh();
    // Follows the boss's hits (the bar refreshes when its health changes).
    void Update() override;

private:
    int _shownHealth = -1;
};

class DialogueComponentCtrl : public UIBehaviour {
public:
    static constexpr int kEnemyDialogues = 271, kUserDialogues = 269;
    engine::Ref<engine::RectTransform> RectTransform;
    engine::Ref<engine::Text> MessageText;
    engine::Ref<SceneItemBaseCtrl> target;

    void SetData(SceneItemBaseCtrl* target);
    void LateUpdate() override;
};
