#pragma once
// The booster panel: the booster packs on the left, the selected pack's
// level and its upgrade against the next level's cost on the right.
#include <vector>

#include "engine/core/Object.h"
#include "game/screens/army/ConfigurationItemComponentCtrl.h"
#include "game/ui/windows/UIBehaviour.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine
class CostItemCtrl;

class BoosterContentsCtrl : public UIBehaviour {
public:
    engine::Ref<engine::GameObject> ButtonsList;
    engine::Ref<engine::Text> NameText, DescriptionText, LevelText, CostText;
    engine::Ref<engine::Button> UpgradeButton;
    engine::Ref<CostItemCtrl> CostItem;  // CostText is its count
    std::vector<engine::Ref<ConfigurationItemComponentCtrl>> StatRows;
    int selectedItemId = -1;
    bool isInited = false;

    void OnEnable() override;
    void Init();
    void SelectItem(int itemId);
    void Refresh();
    // Pays the selected pack's next level; false when refused.
    bool OnClickUpgradeButton();
    static constexpr int kTopLevel = 10;

private:
    std::vector<engine::GameObject*> _buttons;
};

void RegisterBoosterContentsTemplates();
