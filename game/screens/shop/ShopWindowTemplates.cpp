// The shop and purchase windows, built from the canvas toolkit.
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/screens/shop/ShopWindows.h"
#include "game/ui/windows/WindowStyle.h"

using namespace engine;
using S = WindowStyle;

namespace {

// Stretches a window's root over its parent, so the dimmer and the centred frame added next are
// laid out against the full area.
RectTransform* Root(GameObject& root) { return root.AddComponent<RectTransform>()->Stretch(); }

// One offer: picture, description, price with its currency and the deal badges.
void BuildShopItem(GameObject& root, Vector2 size, bool countDown) {
    // Texts and pictures are built empty here and filled by ShopItemCtrl::SetData from the offer's
    // record. The size comes from the caller because narrow (275) and wide (570) offers share this
    // one layout; the inner parts are anchored to edges and follow it.
    auto* rt = root.AddComponent<RectTransform>();
    rt->sizeDelta = size;
    auto* item = root.AddComponent<ShopItemCtrl>();
    S::Panel(S::Node("BG", &root)->Stretch(), S::kSlate, 10, 0.25f, 2, S::kBrass, 3, true);
    item->Thumb = Ref<UiImage>(S::Picture(&root, "Thumb", "", {84, 84}, {50, 0}, {0, 0.5f}));
    // The left inset of 96 clears the picture, which is 84 wide around x 50 and so ends at 92. The
    // bottom inset of 46 clears the price bar, which ends at 8 + 36 = 44.
    item->DescriptionText = Ref<Text>(S::Label(S::Node("DescriptionText", &root)->Stretch(96, 46, 8, 6), "", 16,
                                               S::kKhaki, TextAnchor::MiddleLeft, true));
    // Width is the entry's width minus 104, shifted right by 48. For a 275 wide entry that is 171,
    // from x 100 to 271, so the bar starts right of the picture.
    RectTransform* price = S::Node("Price", &root)->Set({0, 0}, {1, 0}, {0.5f, 0}, {48, 8}, {-104, 36});
    S::Panel(price, S::kOliveDark, 8, 0.2f);
    item->ResourceIcon =
        Ref<UiImage>(S::Picture(price->gameObject(), "ResourceIcon", "", {28, 28}, {18, 0}, {0, 0.5f}));
    item->CostText = Ref<Text>(S::Label(S::Node("CostText", price->gameObject())->Stretch(36, 0, 6, 0), "", 20,
                                        S::kKhaki, TextAnchor::MiddleCenter, true));
    // Sticks out of the top left corner by 4 and 6 units. SetData hides the whole panel for an
    // offer with a negative discount, so its text must stay a child of it.
    RectTransform* offer = S::Node("OfferPanel", &root)->Set({0, 1}, {0, 1}, {0, 1}, {-4, 6}, {64, 26});
    S::Panel(offer, S::kRust, 6, 0.2f);
    item->OfferPanel = Ref<GameObject>(offer->gameObject());
    item->OfferText = Ref<Text>(S::Label(S::Node("OfferText", offer->gameObject())->Stretch(), "", 16, S::kKhaki,
                                         TextAnchor::MiddleCenter, true));
    // Shares its rectangle with the hot deal badge below. SetData switches the two by separate
    // flags, so an offer carrying both shows both in the same place.
    RectTransform* best = S::Node("BestDealComponent", &root)->Set({1, 1}, {1, 1}, {1, 1}, {4, 13}, {96, 24});
    S::Panel(best, S::kBrass, 6, 0.2f);
    S::Label(S::Node("Text", best->gameObject())->Stretch(), "BEST DEAL", 14, S::kSlateDark, TextAnchor::MiddleCenter,
             true);
    item->BestDealComponent = Ref<GameObject>(best->gameObject());
    RectTransform* hot = S::Node("HotDealComponent", &root)->Set({1, 1}, {1, 1}, {1, 1}, {4, 13}, {96, 24});
    S::Panel(hot, S::kRust, 6, 0.2f);
    S::Label(S::Node("Text", hot->gameObject())->Stretch(), "HOT DEAL", 14, S::kKhaki, TextAnchor::MiddleCenter, true);
    item->HotDealComponent = Ref<GameObject>(hot->gameObject());
    // SetData starts the timer only when CountDownTimer is set, so leaving the label out keeps an
    // entry of this kind from scheduling anything.
    if (countDown)
        item->CountDownTimer =
            Ref<Text>(S::Label(S::Node("CountDownTimer", &root)->Set({1, 1}, {1, 1}, {1, 1}, {-8, -30}, {140, 24}), "",
                               18, S::kBrassLight, TextAnchor::MiddleRight, true));
    auto* button = root.AddComponent<Button>();
    // A list rebuild destroys its entries, so the click handler holds a Ref and tests it instead
    // of trusting the plain pointer.
    Ref<ShopItemCtrl> self(item);
    button->onClick.Add([self] {
        if (self) self->OnClickThis();
    });
}

// A possible content of a crate: a small icon.
void BuildPurchaseRewardItem(GameObject& root) {
    // The rewards row has child control switched off, so sizeDelta gives the icon its drawn size;
    // the LayoutElement states the same 64 by 64 for the layout and the two should change
    // together.
    auto* rt = root.AddComponent<RectTransform>();
    rt->sizeDelta = {64, 64};
    auto* le = root.AddComponent<LayoutElement>();
    le->preferredWidth = 64;
    le->preferredHeight = 64;
    // PurchaseItemWindowCtrl finds this picture with GetComponentInChildren, not by name. Another
    // UiImage placed before it would receive the reward's sprite instead.
    S::Picture(&root, "Icon", "", {60, 60}, {0, 0});
    S::Label(S::Node("CountText", &root)->Stretch(), "", 16, S::kKhaki, TextAnchor::LowerCenter, true);
}

// An empty holder: ShopItemMapCtrl::SetData creates the real entry inside it, using the template
// the offer names. The holder can then be switched off as a whole when the offer is redundant.
void BuildShopItemMap(GameObject& root) {
    auto* rt = root.AddComponent<RectTransform>();
    rt->sizeDelta = {275, 100};
    root.AddComponent<ShopItemMapCtrl>();
}

// The tab knows nothing of the window. Its click ends in onSelect, which ShopWindowCtrl::Refresh
// sets after creating the tab, and a tab without that callback only plays its sound.
void BuildTab(GameObject& root) {
    auto* rt = root.AddComponent<RectTransform>();
    rt->sizeDelta = {200, 60};
    auto* le = root.AddComponent<LayoutElement>();
    le->preferredWidth = 200;
    le->preferredHeight = 60;
    auto* tab = root.AddComponent<ShopWindowTabItemCtrl>();
    S::Panel(S::Node("BG", &root)->Stretch(), S::kOlive, 10, 0.25f, 2, S::kBrass, 3, true);
    tab->Icon = Ref<UiImage>(S::Picture(&root, "Icon", "", {44, 44}, {30, 0}, {0, 0.5f}));
    tab->Text = Ref<Text>(
        S::Label(S::Node("Text", &root)->Stretch(56, 0, 6, 0), "", 20, S::kKhaki, TextAnchor::MiddleCenter, true));
    auto* button = root.AddComponent<Button>();
    Ref<ShopWindowTabItemCtrl> self(tab);
    button->onClick.Add([self] {
        if (self) self->OnClickThis();
    });
}

// Builds a titled grid but leaves its rectangle unplaced: the caller gets it through out and must
// position it. The pointer is written without a test, so it can't be null.
ShopSetItemCtrl* BuildSetList(GameObject* parent, const std::string& name, RectTransform** out) {
    RectTransform* rt = S::Node(name, parent);
    auto* set = rt->gameObject()->AddComponent<ShopSetItemCtrl>();
    set->TitleText =
        Ref<Text>(S::Label(S::Node("TitleText", rt->gameObject())->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 28}), "",
                           20, S::kBrassLight, TextAnchor::MiddleLeft, true));
    // The top inset of 32 leaves room for the 28 high title and a gap of 4.
    RectTransform* grid = S::Node("DataList", rt->gameObject())->Stretch(0, 32, 0, 0);
    auto* layout = grid->gameObject()->AddComponent<GridLayoutGroup>();
    // A starting value for the main list, whose cell size RenderItems sets again at each change of
    // set. The special list keeps this one.
    layout->cellSize = {275, 100};
    layout->spacing = {12, 12};
    set->DataList = Ref<GameObject>(grid->gameObject());
    *out = rt;
    return set;
}

void BuildShopWindow(GameObject& root) {
    Root(root);
    S::Dimmer(&root);
    RectTransform* frame = S::Frame(&root, {900, 560}, "");
    // The strip covers 14 to 74 below the frame's top, and the lists start at 84. Its width is 900
    // - 40 = 860.
    RectTransform* tabs =
        S::Node("TabComponent", frame->gameObject())->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -14}, {-40, 60});
    auto* row = tabs->gameObject()->AddComponent<HorizontalLayoutGroup>();
    row->spacing = 10;
    row->childAlignment = TextAnchor::MiddleLeft;
    // Tabs keep their own 200 by 60 size. With gaps of 10, four of them take 830 of the strip's
    // 860, and a fifth would run past its end.
    row->childControlWidth = row->childControlHeight = false;
    row->childForceExpandWidth = row->childForceExpandHeight = false;
    RectTransform* special = nullptr;
    RectTransform* main = nullptr;
    ShopSetItemCtrl* specialSet = BuildSetList(frame->gameObject(), "ShopSetItemSpecial", &special);
    // Covers 84 to 220 below the top: 32 for the title area, 100 for one row of offers and 4 to
    // spare. RenderItems moves the main list down to 230 while this row shows, so a change of
    // height here needs a change there.
    special->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -84}, {-40, 136});
    ShopSetItemCtrl* mainSet = BuildSetList(frame->gameObject(), "ShopSetItemMain", &main);
    main->Stretch(20, 16, 20, 84);
    auto* window = root.AddComponent<ShopWindowCtrl>();
    window->TabComponent = Ref<GameObject>(tabs->gameObject());
    window->ShopSetItemMain = Ref<ShopSetItemCtrl>(mainSet);
    window->ShopSetItemSpecial = Ref<ShopSetItemCtrl>(specialSet);
    // The same grid object the main set fills, not a second list.
    window->DataList = mainSet->DataList;
    // Handlers here hold the plain window pointer, as the buttons sit under the same root object
    // as the window component.
    window->BindButton(S::MakeButton(frame->gameObject(), "WatchButton", "FREE COINS", {200, 44}, {-150, -44},
                                     S::ButtonKind::Normal, {1, 1}),
                       [window] { window->OnClickWatchButton(); });
    window->BindButton(S::CloseButton(frame), [window] { window->Close(); });
}

void BuildPurchaseItemWindow(GameObject& root) {
    Root(root);
    S::Dimmer(&root);
    RectTransform* frame = S::Frame(&root, {640, 440}, "PURCHASE");
    auto* window = root.AddComponent<PurchaseItemWindowCtrl>();
    window->Image = Ref<UiImage>(S::Picture(frame->gameObject(), "Image", "", {140, 140}, {-190, 40}));
    window->DescriptionText =
        Ref<Text>(S::Label(S::Node("DescriptionText", frame->gameObject())->Stretch(250, 220, 40, 90), "", 24,
                           S::kKhaki, TextAnchor::MiddleLeft, true));
    // Covers 120 to 220 above the frame's bottom, between the cost box (36 to 96) and the
    // description, which starts at 220. It stays empty unless the offer is one of the crates that
    // PurchaseItemWindowCtrl::SetOptions knows.
    RectTransform* rewards =
        S::Node("RewardsPanel", frame->gameObject())->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 120}, {-60, 100});
    auto* row = rewards->gameObject()->AddComponent<HorizontalLayoutGroup>();
    row->spacing = 6;
    row->childAlignment = TextAnchor::MiddleCenter;
    row->childControlWidth = row->childControlHeight = false;
    row->childForceExpandWidth = row->childForceExpandHeight = false;
    window->RewardsPanel = Ref<GameObject>(rewards->gameObject());
    window->DescriptionText->fontSize = 24;
    RectTransform* cost =
        S::Node("CostResourceItem", frame->gameObject())->Set({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {-150, 36}, {160, 60});
    S::Panel(cost, S::kOliveDark, 8, 0.2f);
    window->CostIcon = Ref<UiImage>(S::Picture(cost->gameObject(), "Icon", "", {40, 40}, {28, 0}, {0, 0.5f}));
    window->CostText = Ref<Text>(S::Label(S::Node("CountText", cost->gameObject())->Stretch(50, 0, 8, 0), "", 26,
                                          S::kKhaki, TextAnchor::MiddleCenter, true));
    window->BindButton(
        S::MakeButton(frame->gameObject(), "BuyButton", "BUY", {220, 70}, {120, 30}, S::ButtonKind::Primary),
        [window] { window->OnClickBuyButton(); });
    window->BindButton(S::CloseButton(frame), [window] { window->OnClickCloseButton(); });
}

// Holds a fixed message and a close button; nothing can be bought from here.
void BuildBoosterPackPurchaseWindow(GameObject& root) {
    Root(root);
    S::Dimmer(&root);
    RectTransform* frame = S::Frame(&root, {560, 320}, "BOOSTER PACK");
    S::Label(S::Node("MessageText", frame->gameObject())->Stretch(40, 90, 40, 90), "Boosters are sold in the shop.", 24,
             S::kKhaki, TextAnchor::MiddleCenter);
    auto* window = root.AddComponent<BoosterPackPurchaseWindowCtrl>();
    window->BindButton(S::CloseButton(frame), [window] { window->Close(); });
}

}  // namespace

void RegisterShopWindowTemplates() {
    // An offer's prefabName may match one of these names directly, since EntryTemplate accepts a
    // name that Templates::Has finds. Renaming an entry sends such offers to their fallback.
    Templates::Register("ShopItem", [](GameObject& root) { BuildShopItem(root, {275, 100}, false); });
    Templates::Register("ShopItemBoosterCombo", [](GameObject& root) { BuildShopItem(root, {275, 100}, false); });
    // The width of 570 matches the cell size RenderItems gives the bonus set.
    Templates::Register("ShopItemBonus", [](GameObject& root) { BuildShopItem(root, {570, 100}, false); });
    Templates::Register("ShopItemDeal", [](GameObject& root) { BuildShopItem(root, {570, 100}, true); });
    Templates::Register("ShopItemMap", BuildShopItemMap);
    Templates::Register("PurchaseRewardItem", BuildPurchaseRewardItem);
    Templates::Register("ShopWindowTabItem", BuildTab);
    Templates::Register("ShopWindow", BuildShopWindow);
    Templates::Register("PurchaseItemWindow", BuildPurchaseItemWindow);
    Templates::Register("BoosterPackPurchaseWindow", BuildBoosterPackPurchaseWindow);
}
