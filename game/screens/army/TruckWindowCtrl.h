#pragma once
// The supply truck window: the trucks on the left, the selected truck's
// level and upgrade on the right, a button to take it into battle and a
// button for the paint colour.
#include <memory>
#include <string>
#include <vector>

#include "game/data/Data.h"
#include "game/screens/army/ConfigurationItemComponentCtrl.h"
#include "game/ui/windows/ClosableWindowCtrl.h"

namespace engine {
class Button;
class Text;
class UiImage;
struct Sprite;
}  // namespace engine

class CostItemCtrl;

struct ColorPickerComponentOptions : UIBehaviourOptions {
    Data::SkinColor skinColor = Data::SkinColor::DEFAULT;
};

// One paint colour in the colour pop-up.
class ColorPickerComponentCtrl : public UIBehaviour {
public:
    Data::SkinColor skin = Data::SkinColor::DEFAULT;
    engine::Ref<engine::UiImage> ColorImage;
    engine::Ref<engine::Text> ColorText;

    void SetData(const UIBehaviourOptions& data) override;
    // The paint bucket of a colour, tinted by the facade's skin colour.
    static std::shared_ptr<const engine::Sprite> GetSkinBucket(Data::SkinColor skinColor);
    static std::string ColorName(Data::SkinColor skinColor);
    // The baked picture of a colour's paint bucket ("skin_bucket_<colour>").
    static std::string BucketName(Data::SkinColor skinColor);
    void OnClickThis();
};

class TruckWindowCtrl : public ClosableWindowCtrl {
public:
    static TruckWindowCtrl* instance;
    engine::Ref<engine::GameObject> ButtonsList;
    engine::Ref<engine::Text> NameText, LevelText, CostText;
    engine::Ref<engine::Button> UpgradeButton, SelectButton, SkinButton;
    engine::Ref<engine::UiImage> SkinButtonIcon;
    engine::Ref<CostItemCtrl> CostItem;  // CostText is its count
    // Shown when the next level waits for a rank (a locked truck: for wins).
    engine::Ref<engine::GameObject> NeedPlayerRankPanel;
    engine::Ref<engine::Text> NeedPlayerRankInfoText;
    std::vector<engine::Ref<ConfigurationItemComponentCtrl>> StatRows;
    int selectedTruck = -1;

    void OnDestroy() override;
    void SetOptions(ClosableWindowOptionsPtr options) override;
    void Init();
    void OnSelectTruck(int truckId);
    // Pays the next level of the selected truck; false when refused.
    bool OnClickUpgradeButton();
    // A truck the window lets the player pick and upgrade: unlocked, or the one in use.
    static bool Usable(int truckId);
    void OnClickSelectButton();
    void OnClickSkinButton();
    void OnSelectSkinColor(Data::SkinColor skin);
    void RefreshSkin();
    // The colours the pop-up offers: DEFAULT, and the others once unlocked.
    static std::vector<Data::SkinColor> OfferedSkins();

private:
    void _Refresh();
    std::vector<engine::GameObject*> _buttons;
};

void RegisterTruckWindowTemplates();
