#pragma once
// The shop: tabs of shop sets (market lists of offers), the booster-combo row,
// the current deal with its count-down and the map offers; the purchase
// window and the purchase itself (IAPController).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scheduler.h"
#include "game/ui/windows/ClosableWindowCtrl.h"
#include "game/ui/windows/WindowOptions.h"

namespace engine {
class Button;
class GameObject;
class GridLayoutGroup;
class Text;
class UiImage;
}  // namespace engine
namespace Data {
class ShopItemData;
}

class IAPController {
public:
    static constexpr int kCrates[] = {291, 292, 535};
    // Linked products, in the order their unlocks apply.
    static constexpr int kLinkedProducts[] = {691, 699, 307, 311, 310, 345, 402, 347, 406, 407};
    // Opens the purchase window for the offer (nothing without a record).
    static void Buy(int shopItemId);
    // Pays the cost and hands over the offer; false when nothing was bought.
    static bool FinishBuy(int shopItemId);
};

class ShopItemCtrl : public UIBehaviour {
public:
    const Data::ShopItemData* shopItemData = nullptr;
    int listId = -1;  // the set list the entry belongs to
    engine::TimerHandle temp{};
    engine::Ref<engine::Text> DescriptionText, CostText, OfferText, CountDownTimer;
    engine::Ref<engine::UiImage> Thumb, ResourceIcon;
    engine::Ref<engine::GameObject> OfferPanel, BestDealComponent, HotDealComponent;

    void SetData(const UIBehaviourOptions& options) override;
    void OnDestroy() override;
    void OnClickThis();
    int GetRewardType() const;
    // The deal's count-down; an expired entry schedules nothing.
    void RefreshTimer();
    bool timerPending() const;
};

class ShopItemMapCtrl : public UIBehaviour {
public:
    const Data::ShopItemData* shopItemData = nullptr;
    std::string ShopItem = "ShopItem";
    void SetData(const UIBehaviourOptions& options) override;
    // True when the offer's location is unlocked already.
    static bool Redundant(const Data::ShopItemData& item);
};

class ShopSetItemCtrl : public UIBehaviour {
public:
    int listId = -1;
    std::string ShopItem = "ShopItem", ShopItemBoosterCombo = "ShopItemBoosterCombo", ShopItemBonus = "ShopItemBonus",
                ShopItemMap = "ShopItemMap";
    engine::Ref<engine::Text> TitleText;
    engine::Ref<engine::GameObject> DataList, LoadingLabel;
    void SetData(const UIBehaviourOptions& options) override;
    void Refresh();
};

class ShopWindowTabItemCtrl : public UIBehaviour {
public:
    int tabIndex = 0;
    engine::Ref<engine::UiImage> Icon;
    engine::Ref<engine::Text> Text;
    std::function<void(int)> onSelect;
    void SetData(const UIBehaviourOptions& options) override;
    void OnClickThis();
};

struct ShopWindowTabOptions : UIBehaviourOptions {
    int tabIndex = 0;
    bool selected = false;
};

class ShopWindowCtrl : public ClosableWindowCtrl {
public:
    static ShopWindowCtrl* instance;
    std::shared_ptr<ShopWindowOptions> _options;
    int selectedShopSet = -1;
    int currentShopSetId = -1;
    int selectedTab = 0;
    engine::Ref<engine::GameObject> TabComponent, DataList;
    engine::Ref<ShopSetItemCtrl> ShopSetItemMain, ShopSetItemSpecial;
    std::string TabItem = "ShopWindowTabItem";

    void Awake() override;
    void OnDestroy() override;
    void SetOptions(ClosableWindowOptionsPtr options) override;
    void Refresh();
    void RenderItems(int shopSetId);
    void OnSelectTab(int index);
    void OnClickLeftButton();
    void OnClickRightButton();
    void _SwitchShopSet();
    void OnClickWatchButton();
    void OnClickBackButton() override;
    void Close() override;

private:
    bool _pausedBattle = false;
};

class PurchaseItemWindowCtrl : public ClosableWindowCtrl {
public:
    static PurchaseItemWindowCtrl* instance;
    std::shared_ptr<PurchaseItemWindowOptions> _options;
    engine::Ref<engine::UiImage> Image, CostIcon;
    engine::Ref<engine::Text> DescriptionText, CostText;
    engine::Ref<engine::GameObject> RewardsPanel;
    std::string RewardItem = "PurchaseRewardItem";
    void Awake() override;
    void OnDestroy() override;
    void SetOptions(ClosableWindowOptionsPtr options) override;
    void OnClickBuyButton();
    void OnClickCloseButton();
};

class BoosterPackPurchaseWindowCtrl : public ClosableWindowCtrl {
public:
    static BoosterPackPurchaseWindowCtrl* instance;
    void Awake() override;
    void OnDestroy() override;
};

void RegisterShopWindowTemplates();

// FREE COINS, in the shop, the main menu and the missions map: a rewarded ad that
// pays kCoinsForAd coins once it has been watched to its end.
inline constexpr int kCoinsForAd = 15;
void WatchAdForCoins();
