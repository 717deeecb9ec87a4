// The battle overlay's templates, built from the canvas toolkit in the field
// palette of the loading screen: the overlay window, the unit button, the
// booster slot and the dialogue bubble. Laid out for the 1280x720 reference
// canvas; anchors keep each group at its edge on other aspect ratios. The
// middle band, between the top strip (y above -136) and the bottom row (below
// 148), is the battlefield's: the camera frames the three lanes inside it.
#include "game/ui/overlay/OverlayTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ShineEffect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilders.h"
#include "engine/ui/UiImage.h"
#include "game/battle/units/SceneItemBaseCtrl.h"
#include "game/ui/overlay/BoosterPackItemCtrl.h"
#include "game/ui/overlay/GameOverlayWindowCtrl.h"
#include "game/ui/overlay/ItemButtonCtrl.h"
#include "game/ui/overlay/OverlayElements.h"
#include "game/ui/overlay/StageItemDragComponentCtrl.h"
#include "game/ui/widgets/CountDownTimerCtrl.h"
#include "game/ui/widgets/ProgressPanelCtrl.h"
#include "game/ui/widgets/ResourcePanelCtrl.h"
#include "game/ui/widgets/WidgetSprites.h"

using namespace engine;

namespace {

// Palette shared by the builders below. Changing an entry recolours every element that uses it,
// including the colours handed to controllers, such as a unit button's normal background.
constexpr Color kOliveDark = Color::Rgba8(58, 66, 38);
constexpr Color kOlive = Color::Rgba8(128, 138, 82);
constexpr Color kKhaki = Color::Rgba8(206, 193, 150);
constexpr Color kKhakiDim = Color::Rgba8(160, 150, 116);
constexpr Color kBrass = Color::Rgba8(186, 150, 70);
constexpr Color kBrassLight = Color::Rgba8(222, 186, 104);
constexpr Color kSlateDark = Color::Rgba8(27, 33, 35);
constexpr Color kSlate = Color::Rgba8(43, 52, 55);
constexpr Color kRust = Color::Rgba8(146, 70, 48);
constexpr Color kTrack = Color::Rgba8(18, 22, 23);

RectTransform* Node(const char* name, GameObject* parent) { return RectTransform::Create(name, parent); }

// Forwards to MakePanel with this window's defaults: a brass border colour, no border width, no
// shadow and no pointer hits. Anything that must be tapped or must hold back a tap has to ask for
// raycast explicitly.
UiImage* Panel(RectTransform* rt, Color color, float radius, float shade, float border = 0, Color borderColor = kBrass,
               float shadow = 0, bool raycast = false) {
    return MakePanel(rt, color, radius, shade, border, borderColor, shadow, raycast);
}

Text* Label(RectTransform* rt, const std::string& s, int size, Color color, TextAnchor align, bool bold = false) {
    Text* t = MakeLabel(rt, s, size, color, align, bold);
    // Gives all captions the same small drop shadow. The text is returned so a caller can still
    // change it, as the instant message and the dialogue bubble do.
    t->shadowOffset = {0, -2};
    return t;
}

// A framed bar with a filler anchored at its left edge.
ProgressPanelCtrl* Bar(RectTransform* bar, Color fill, float width) {
    Panel(bar, kSlateDark, 8, 0.2f, 2, kBrass);
    // The inset of 5 on each side is what the width calculation below takes off again.
    RectTransform* track = Node("Track", bar->gameObject())->Stretch(5, 5, 5, 5);
    Panel(track, kTrack, 4, 0.1f);
    // Starts with no width and grows to the right, because both its anchor and its pivot lie on
    // the track's left edge.
    RectTransform* filler = Node("Filler", track->gameObject())->Set({0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0});
    Panel(filler, fill, 4, 0.3f);
    auto* progress = bar->gameObject()->AddComponent<ProgressPanelCtrl>();
    progress->ProgressFiller = Ref<RectTransform>(filler);
    // The track is 5 narrower on both sides, so a 320-wide bar has a filler of at most 310. The
    // caller must pass the bar's real width, or a full bar would stop short of the track's end or
    // run past it.
    progress->fillerFullWidth = width - 10;
    // Draws the bar full. It comes last because the filler and its full width have to be set by
    // then.
    progress->SetProgress(1);
    return progress;
}

// A raised button with a caption; the handler runs on the overlay while it is not closing.
Button* ActionButton(RectTransform* rt, const std::string& caption, int size, GameOverlayWindowCtrl* overlay,
                     void (GameOverlayWindowCtrl::*handler)(), Color color = kOlive) {
    Panel(rt, color, 12, 0.35f, 2, kBrass, 4, true);
    Label(Node("Label", rt->gameObject())->Stretch(), caption, size, kKhaki, TextAnchor::MiddleCenter, true);
    auto* button = rt->gameObject()->AddComponent<Button>();
    button->transition = SelectableTransition::Scale;
    // The handler keeps a Ref and tests it on each tap, so a tap after the overlay has gone does
    // nothing.
    Ref<GameOverlayWindowCtrl> self(overlay);
    overlay->BindButton(button, [self, handler] {
        if (self) (self.Get()->*handler)();
    });
    return button;
}

// A counter of a battle resource (courage or rage) with its caption.
GameObject* ResourceCounter(GameObject* parent, const char* name, const char* caption, int resourceId, Vector2 pos,
                            Color accent, void (ResourcePanelCtrl::*onTap)()) {
    RectTransform* rt = Node(name, parent)->Set({0, 1}, {0, 1}, {0, 1}, pos, {170, 44});
    Panel(rt, kOliveDark, 10, 0.3f, 2, kBrass, 0, true);
    RectTransform* dot = Node("Icon", rt->gameObject())->Set({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {8, 0}, {28, 28});
    Panel(dot, accent, 14, 0.4f, 2, kBrassLight);
    Label(Node("Caption", rt->gameObject())->Set({0, 0}, {1, 1}, {0, 0.5f}, {42, -3}, {-42, -6}), caption, 13,
          kKhakiDim, TextAnchor::UpperLeft);
    Text* count = Label(Node("CountText", rt->gameObject())->Set({0, 0}, {1, 1}, {0, 0.5f}, {42, -4}, {-50, -8}), "0",
                        22, kKhaki, TextAnchor::LowerLeft, true);
    auto* counter = rt->gameObject()->AddComponent<ResourcePanelCtrl>();
    counter->resourceItemId = resourceId;
    counter->CountText = Ref<Text>(count);
    Ref<ResourcePanelCtrl> self(counter);
    rt->gameObject()->AddComponent<Button>()->onClick.Add([self, onTap] {
        if (self) (self.Get()->*onTap)();
    });
    return rt->gameObject();
}

// The drag-and-drop panel of a unit button: a drag that starts on it carries
// the unit to the battlefield (a tap on it falls through to the button).
class DragNDropPanelCtrl : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    // Set by BuildItemButton right after the panel is created; until then the three handlers do
    // nothing.
    Ref<ItemButtonCtrl> button;
    // The start position is not passed on. The button gets its first ground point from OnDrag, so
    // a release without any movement has no point to drop on.
    void OnBeginDrag(PointerEventData&) override {
        if (button) button->OnBeginDragFromPanel();
    }
    void OnDrag(PointerEventData& e) override {
        if (button) button->OnDragFromPanel(e.position);
    }
    void OnEndDrag(PointerEventData& e) override {
        if (button) button->OnEndDragFromPanel(e.position);
    }
};

void BuildItemButton(GameObject& root) {
    auto* rt = root.GetComponent<RectTransform>();
    if (!rt) rt = root.AddComponent<RectTransform>();
    rt->sizeDelta = {104, 128};
    auto* layout = root.AddComponent<LayoutElement>();
    layout->preferredWidth = 104;
    layout->preferredHeight = 128;
    auto* button = root.AddComponent<ItemButtonCtrl>();

    RectTransform* container = Node("Container", &root)->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    UiImage* bg = Panel(container, kOliveDark, 12, 0.3f, 3, kBrass, 4, true);
    auto* click = container->gameObject()->AddComponent<Button>();
    click->transition = SelectableTransition::Scale;
    Ref<ItemButtonCtrl> self(button);
    click->onClick.Add([self] {
        if (self) self->OnClickThis();
    });

    RectTransform* group = Node("Group", container->gameObject())->Stretch();
    auto* canvasGroup = group->gameObject()->AddComponent<CanvasGroup>();
    RectTransform* frame = Node("ThumbFrame", group->gameObject())->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -7}, {-14, 64});
    Panel(frame, kSlate, 8, 0.25f);
    RectTransform* thumb = Node("Thumb", frame->gameObject())->Set({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 2}, {76, 60});
    auto* thumbImage = thumb->gameObject()->AddComponent<UiImage>();
    thumbImage->raycastTarget = false;
    thumbImage->color = kKhaki;
    Text* name = Label(Node("NameText", group->gameObject())->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {-8, 26}), "", 15,
                       kKhaki, TextAnchor::MiddleCenter, true);
    name->resizeTextForBestFit = true;
    name->resizeTextMinSize = 10;
    name->resizeTextMaxSize = 15;
    RectTransform* pricePanel =
        Node("PricePanel", group->gameObject())->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 6}, {-20, 24});
    Panel(pricePanel, kSlateDark, 8, 0.2f);
    RectTransform* coin =
        Node("CourageIcon", pricePanel->gameObject())->Set({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {6, 0}, {16, 16});
    Panel(coin, kBrassLight, 8, 0.4f);
    Text* price =
        Label(Node("PriceText", pricePanel->gameObject())->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {10, 0}, {-24, 0}), "", 17,
              kKhaki, TextAnchor::MiddleCenter, true);

    RectTransform* filler = Node("ProgressFiller", container->gameObject())->Stretch(3, 3, 3, 3);
    UiImage* fill = Panel(filler, Color{0, 0, 0, 0.6f}, 10, 0);
    fill->type = ImageType::Filled;
    fill->fillMethod = UiFillMethod::Vertical;
    fill->fillOrigin = 0;

    RectTransform* lock = Node("LockIcon", container->gameObject())->Stretch();
    Panel(lock, Color{0.05f, 0.06f, 0.06f, 0.75f}, 12, 0);
    Label(Node("Label", lock->gameObject())->Stretch(), "LOCKED", 18, kKhakiDim, TextAnchor::MiddleCenter, true);
    RectTransform* max =
        Node("MaxLabel", container->gameObject())->Set({0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -4}, {70, 24});
    Panel(max, kRust, 8, 0.3f, 2, kBrass);
    Label(Node("Label", max->gameObject())->Stretch(), "MAX", 15, kKhaki, TextAnchor::MiddleCenter, true);

    // Last, so a drag on a drag-and-drop button starts on it.
    RectTransform* dnd = Node("DragNDropPanel", container->gameObject())->Stretch();
    UiImage* dndImage = Panel(dnd, Color{0, 0, 0, 0}, 12, 0, 0, kBrass, 0, true);
    dnd->gameObject()->AddComponent<DragNDropPanelCtrl>()->button = self;
    Label(Node("DragHint", dnd->gameObject())->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 6}, {-20, 24}), "DRAG", 15,
          kBrassLight, TextAnchor::MiddleCenter, true);
    Ref<UiImage> dndLook(dndImage);
    button->OnStartDrag.Add([dndLook] {
        // Ready to drop: the panel lights up until the drag ends.
        if (dndLook) dndLook->color = Color{1, 0.85f, 0.4f, 0.18f};
    });

    button->Thumb = Ref<UiImage>(thumbImage);
    button->PriceText = Ref<Text>(price);
    button->NameText = Ref<Text>(name);
    button->Container = Ref<RectTransform>(container);
    button->Group = Ref<CanvasGroup>(canvasGroup);
    button->LockIcon = Ref<GameObject>(lock->gameObject());
    button->MaxLabel = Ref<GameObject>(max->gameObject());
    button->ProgressFiller = Ref<UiImage>(fill);
    button->DragNDropPanel = Ref<GameObject>(dnd->gameObject());
    button->PricePanel = Ref<GameObject>(pricePanel->gameObject());
    button->BG = Ref<UiImage>(bg);
    button->NormalColor = kOliveDark;
    button->SelectedColor = Color::Rgba8(150, 120, 52);
    lock->gameObject()->SetActive(false);
    max->gameObject()->SetActive(false);
    filler->gameObject()->SetActive(false);
    dnd->gameObject()->SetActive(false);
}

void BuildBoosterPackItem(GameObject& root) {
    auto* rt = root.GetComponent<RectTransform>();
    if (!rt) rt = root.AddComponent<RectTransform>();
    rt->sizeDelta = {76, 76};
    auto* layout = root.AddComponent<LayoutElement>();
    layout->preferredWidth = 76;
    layout->preferredHeight = 76;
    auto* slot = root.AddComponent<BoosterPackItemCtrl>();
    auto* group = root.AddComponent<CanvasGroup>();
    RectTransform* face = Node("Face", &root)->Stretch();
    Panel(face, kOliveDark, 38, 0.35f, 3, kBrass, 3, true);
    auto* button = face->gameObject()->AddComponent<Button>();
    button->transition = SelectableTransition::Scale;
    Ref<BoosterPackItemCtrl> self(slot);
    button->onClick.Add([self] {
        if (self) self->OnClickThis();
    });
    RectTransform* icon = Node("Icon", face->gameObject())->Stretch(12, 12, 12, 12);
    // Without a picture the icon is a disc in the booster's colour.
    UiImage* iconImage = Panel(icon, kOlive, 26, 0.35f, 2, kBrassLight);
    RectTransform* glow = Node("Glow", face->gameObject())->Stretch(-4, -4, -4, -4);
    UiImage* glowImage = Panel(glow, Color{1, 0.9f, 0.5f, 0.25f}, 42, 0);
    glow->gameObject()->SetActive(false);
    RectTransform* filler = Node("ProgressFiller", face->gameObject())->Stretch(3, 3, 3, 3);
    UiImage* fill = Panel(filler, Color{0, 0, 0, 0.6f}, 35, 0);
    fill->type = ImageType::Filled;
    fill->fillMethod = UiFillMethod::Radial360;
    filler->gameObject()->SetActive(false);
    RectTransform* countPanel = Node("CountPanel", face->gameObject())->Set({1, 0}, {1, 0}, {1, 0}, {4, -4}, {34, 24});
    Panel(countPanel, kRust, 10, 0.3f, 2, kBrass);
    Text* count =
        Label(Node("CountText", countPanel->gameObject())->Stretch(), "0", 15, kKhaki, TextAnchor::MiddleCenter, true);
    RectTransform* timer =
        Node("CountDownTimer", face->gameObject())->Set({0.5f, 0}, {0.5f, 0}, {0.5f, 1}, {0, -2}, {80, 22});
    Text* timerText = Label(timer, "", 14, kKhaki, TextAnchor::MiddleCenter, true);
    auto* countdown = timer->gameObject()->AddComponent<CountDownTimerCtrl>();
    countdown->TimerText = Ref<Text>(timerText);
    timer->gameObject()->SetActive(false);
    RectTransform* plus = Node("PlusButton", face->gameObject())->Set({1, 1}, {1, 1}, {1, 1}, {4, 4}, {26, 26});
    Panel(plus, kOlive, 13, 0.4f, 2, kBrassLight);
    Label(Node("Label", plus->gameObject())->Stretch(), "+", 20, kKhaki, TextAnchor::MiddleCenter, true);
    plus->gameObject()->SetActive(false);

    slot->Icon = Ref<UiImage>(iconImage);
    slot->Glow = Ref<UiImage>(glowImage);
    slot->CountPanel = Ref<GameObject>(countPanel->gameObject());
    slot->CountText = Ref<Text>(count);
    slot->CountDownTimer = Ref<CountDownTimerCtrl>(countdown);
    slot->ProgressFiller = Ref<UiImage>(fill);
    slot->CanvasGroup = Ref<CanvasGroup>(group);
    slot->PlusButton = Ref<GameObject>(plus->gameObject());
    slot->boosterAttackColor = kRust;
    slot->boosterProductionColor = kOlive;
    slot->boosterShieldColor = Color::Rgba8(74, 96, 120);
}

// A line of the in-battle message log; it leaves after 4 s of game time.
void BuildMessageLogItem(GameObject& root) {
    auto* rt = root.GetComponent<RectTransform>();
    if (!rt) rt = root.AddComponent<RectTransform>();
    rt->sizeDelta = {420, 30};
    root.AddComponent<LayoutElement>()->preferredHeight = 30;
    Panel(rt, Color{0.1f, 0.12f, 0.12f, 0.7f}, 8, 0.1f);
    auto* line = root.AddComponent<MessageLogItemCtrl>();
    line->Text =
        Ref<Text>(Label(Node("Text", &root)->Stretch(12, 0, 12, 0), "", 18, kKhaki, TextAnchor::MiddleLeft, true));
    auto* animator = root.AddComponent<Animator>();
    auto clip = std::make_shared<AnimationClip>("Shown", 4.f, false);
    Ref<MessageLogItemCtrl> self(line);
    clip->AddEvent(4.f, [self] {
        if (self) self->Remove();
    });
    animator->AddState("Shown", clip);
}

void BuildDialogue(GameObject& root) {
    auto* rt = root.GetComponent<RectTransform>();
    if (!rt) rt = root.AddComponent<RectTransform>();
    // Anchored at the parent's centre with the pivot at the bottom middle. LateUpdate overwrites
    // the position with the unit's point in the parent's rectangle.
    rt->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0}, {0, 0}, {220, 56});
    auto* bubble = root.AddComponent<DialogueComponentCtrl>();
    // Raised by 70 inside the root. The root stays exactly on the unit's point while the visible
    // bubble stands above it.
    RectTransform* box = Node("Box", &root)->Set({0, 0}, {1, 1}, {0.5f, 0}, {0, 70}, {0, 0});
    Panel(box, kKhaki, 14, 0.15f, 2, kBrass, 3);
    Text* text = Label(Node("MessageText", box->gameObject())->Stretch(10, 6, 10, 6), "", 16, kSlateDark,
                       TextAnchor::MiddleCenter, true);
    // Takes away the shadow the label would have, since the text is dark on a light box.
    text->shadowColor = Color{0, 0, 0, 0};
    bubble->RectTransform = Ref<RectTransform>(rt);
    bubble->MessageText = Ref<Text>(text);
}

// The crosshair of a drag-and-drop strike: the baked crosshair picture when
// there is one, else a ring with a cross; the tinted part shows whether the
// point is allowed (white) or not (black).
RectTransform* Crosshair(GameObject* parent, UiImage*& tintImage) {
    RectTransform* target = Node("TargetItem", parent)->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {44, 44});
    RectTransform* image = Node("TargetItemImage", target->gameObject())->Stretch();
    if (auto sprite = WidgetSprites::Get("crosshair")) {
        tintImage = image->gameObject()->AddComponent<UiImage>();
        tintImage->sprite = sprite;
        tintImage->raycastTarget = false;
        return target;
    }
    UiImage* ring =
        Panel(Node("Ring", target->gameObject())->Stretch(), Color{1, 0.95f, 0.8f, 0.15f}, 400, 0, 3, kRust);
    ring->style.shadowOffset = {0, -1};
    Panel(Node("CrossH", target->gameObject())->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {58, 2}), kRust,
          1, 0);
    Panel(Node("CrossV", target->gameObject())->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {2, 58}), kRust,
          1, 0);
    image->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {12, 12});
    tintImage = Panel(image, Color{1, 1, 1, 1}, 6, 0, 2, kRust);
    return target;
}

void BuildOverlay(GameObject& root) {
    auto* rect = root.GetComponent<RectTransform>();
    if (!rect) rect = root.AddComponent<RectTransform>();
    rect->Stretch();
    auto* o = root.AddComponent<GameOverlayWindowCtrl>();

    // Layers: the middle (bubbles, crosshair), the bottom row, the top strip.
    RectTransform* middle = Node("MiddleContainer", &root)->Stretch();
    RectTransform* top = Node("TopContainer", &root)->Stretch();
    // The unit row between the booster grid (left) and the intel panel (right).
    RectTransform* bottom = Node("BottomContainer", &root)->Set({0, 0}, {1, 0}, {0.5f, 0}, {-8, 12}, {-484, 130});
    auto* row = bottom->gameObject()->AddComponent<HorizontalLayoutGroup>();
    row->spacing = 10;
    row->childAlignment = TextAnchor::LowerCenter;
    row->childControlWidth = row->childControlHeight = false;
    row->childForceExpandWidth = row->childForceExpandHeight = false;
    RectTransform* customRow =
        Node("BottomContainerForCustomBattle", &root)->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 12}, {-500, 130});
    // The editing layer's placeable items, and its play button at the row's right end.
    RectTransform* customItems = Node("CustomBattleItemButtonsRow", customRow->gameObject())->Stretch(0, 0, 190, 0);
    auto* itemsRow = customItems->gameObject()->AddComponent<HorizontalLayoutGroup>();
    itemsRow->spacing = 10;
    itemsRow->childAlignment = TextAnchor::LowerCenter;
    itemsRow->childControlWidth = itemsRow->childControlHeight = false;
    itemsRow->childForceExpandWidth = itemsRow->childForceExpandHeight = false;
    RectTransform* trenchButtons = Node("TrenchActionButtonsContainer", middle->gameObject())->Stretch();
    RectTransform* dialogues = Node("DialogueComponentsContainer", middle->gameObject())->Stretch();
    RectTransform* actions = Node("ActionButtons", &root)->Set({1, 0}, {1, 0}, {1, 0}, {-14, 12}, {226, 126});
    o->MiddleContainer = Ref<GameObject>(middle->gameObject());
    o->TopContainer = Ref<GameObject>(top->gameObject());
    o->BottomContainer = Ref<GameObject>(bottom->gameObject());
    o->BottomContainerForCustomBattle = Ref<GameObject>(customRow->gameObject());
    o->TrenchActionButtonsContainer = Ref<GameObject>(trenchButtons->gameObject());
    o->DialogueComponentsContainer = Ref<GameObject>(dialogues->gameObject());
    o->ActionButtons = Ref<GameObject>(actions->gameObject());

    // Artillery: the range circle and the crosshair over the battlefield.
    RectTransform* range =
        Node("RangeCircle", middle->gameObject())->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {420, 420});
    Panel(range, Color{1, 0.9f, 0.6f, 0.06f}, 210, 0, 3, Color{0.87f, 0.73f, 0.41f, 0.7f});
    range->gameObject()->SetActive(false);
    UiImage* targetImage = nullptr;
    RectTransform* target = Crosshair(middle->gameObject(), targetImage);
    target->gameObject()->SetActive(false);
    o->RangeCircle = Ref<RectTransform>(range);
    o->TargetItem = Ref<RectTransform>(target);
    o->TargetItemImage = Ref<UiImage>(targetImage);

    // Morale bars: ours at the top left, the enemy's at the top right.
    auto moraleBar = [&](const char* name, const char* caption, bool left, Color fill) {
        const float ax = left ? 0.f : 1.f;
        RectTransform* holder =
            Node(name, top->gameObject())->Set({ax, 1}, {ax, 1}, {ax, 1}, {left ? 20.f : -20.f, -14}, {320, 58});
        Label(Node("Caption", holder->gameObject())->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 22}), caption, 16,
              kKhaki, left ? TextAnchor::MiddleLeft : TextAnchor::MiddleRight, true);
        RectTransform* bar = Node("Bar", holder->gameObject())->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 30});
        return Bar(bar, fill, 320);
    };
    o->MoraleProgressBarUser = Ref<ProgressPanelCtrl>(moraleBar("MoraleProgressBarUser", "OUR MORALE", true, kOlive));
    o->MoraleProgressBarEnemy =
        Ref<ProgressPanelCtrl>(moraleBar("MoraleProgressBarEnemy", "ENEMY MORALE", false, kRust));

    // The battle purse under our bar: courage pays for soldiers, rage for strikes.
    GameObject* courage =
        ResourceCounter(top->gameObject(), "CourageResourcePanel", "COURAGE", ResourcePanelCtrl::kCourage, {20, -80},
                        kBrassLight, &ResourcePanelCtrl::OnClickCourageResourcePanel);
    ResourceCounter(top->gameObject(), "RagePointsResourcePanel", "RAGE", ResourcePanelCtrl::kRage, {200, -80}, kRust,
                    &ResourcePanelCtrl::OnClickRageResourcePanel);
    o->CourageResourcePanel = Ref<GameObject>(courage);
    RectTransform* coins =
        Node("CoinResourcePanel", top->gameObject())->Set({1, 1}, {1, 1}, {1, 1}, {-20, -80}, {170, 44});
    Panel(coins, kOliveDark, 10, 0.3f, 2, kBrass);
    coins->gameObject()->SetActive(false);
    o->CoinResourcePanel = Ref<GameObject>(coins->gameObject());

    // Pause, and the finish button of development builds.
    RectTransform* pause =
        Node("PauseButton", top->gameObject())->Set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -14}, {64, 56});
    ActionButton(pause, "II", 26, o, &GameOverlayWindowCtrl::OnClickPauseButton);
    o->PauseButton = Ref<GameObject>(pause->gameObject());
    // In its place in a game on the local network, which has no pause: leave.
    RectTransform* exitGame =
        Node("ExitGameButton", top->gameObject())->Set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -14}, {64, 56});
    ActionButton(exitGame, "EXIT", 16, o, &GameOverlayWindowCtrl::OnClickExitGameButton, kRust);
    exitGame->gameObject()->SetActive(false);
    o->ExitGameButton = Ref<GameObject>(exitGame->gameObject());
    RectTransform* finish =
        Node("FinishButton", top->gameObject())->Set({0.5f, 1}, {0.5f, 1}, {0, 1}, {42, -14}, {96, 56});
    ActionButton(finish, "FINISH", 16, o, &GameOverlayWindowCtrl::OnClickFinishButton, kRust);
    o->FinishButton = Ref<GameObject>(finish->gameObject());

    // The instant message line under the top strip.
    RectTransform* message =
        Node("InstantMessageText", top->gameObject())->Set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -142}, {640, 40});
    Text* messageText = Label(message, "", 28, kKhaki, TextAnchor::MiddleCenter, true);
    messageText->shadowOffset = {0, -3};
    messageText->shadowColor = Color{0, 0, 0, 0.8f};
    message->gameObject()->SetActive(false);
    o->InstantMessageText = Ref<Text>(messageText);
    RectTransform* messagePanel =
        Node("MessagePanel", top->gameObject())->Set({0, 1}, {0, 1}, {0, 1}, {20, -140}, {420, 120});
    o->MessagePanel = Ref<GameObject>(messagePanel->gameObject());

    // The boss bar under the pause button, inside the top strip.
    RectTransform* boss =
        Node("BossHealthComponent", top->gameObject())->Set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -76}, {280, 56});
    auto* bossCtrl = boss->gameObject()->AddComponent<BossHealthComponentCtrl>();
    RectTransform* bossThumb =
        Node("ThumbImage", boss->gameObject())->Set({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {52, 52});
    Panel(bossThumb, kSlate, 28, 0.3f, 2, kBrass);
    auto* bossThumbImage =
        Node("Picture", bossThumb->gameObject())->Stretch(4, 4, 4, 4)->gameObject()->AddComponent<UiImage>();
    bossThumbImage->raycastTarget = false;
    RectTransform* bossBar = Node("ProgressBar", boss->gameObject())->Set({0, 0}, {1, 0}, {0, 0}, {60, 2}, {-60, 26});
    ProgressPanelCtrl* bossProgress = Bar(bossBar, kRust, 220);
    Text* bossText = Label(Node("HealthText", boss->gameObject())->Set({0, 1}, {1, 1}, {0, 1}, {60, 0}, {-60, 24}), "",
                           15, kKhaki, TextAnchor::MiddleLeft, true);
    bossCtrl->ThumbImage = Ref<UiImage>(bossThumbImage);
    bossCtrl->ProgressBar = Ref<ProgressPanelCtrl>(bossProgress);
    bossCtrl->HealthText = Ref<Text>(bossText);
    o->BossHealthComponent = Ref<BossHealthComponentCtrl>(bossCtrl);
    RectTransform* scope =
        Node("BossScope", middle->gameObject())->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {180, 180});
    Panel(scope, Color{0, 0, 0, 0}, 90, 0, 4, kRust);
    scope->gameObject()->SetActive(false);
    o->BossScope = Ref<GameObject>(scope->gameObject());

    // The intel panel with the selected squad's orders, right of the unit row.
    RectTransform* intel = Node("IntelPanel", actions->gameObject())->Stretch();
    Panel(intel, Color{0.1f, 0.12f, 0.12f, 0.82f}, 12, 0.2f, 2, kBrass, 0, true);
    Text* heading =
        Label(Node("IntelMessageHeadingText", intel->gameObject())->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -14}, {-20, 32}),
              "Select a Unit", 20, kKhaki, TextAnchor::MiddleCenter, true);
    Text* description = Label(Node("IntelMessageDescriptionText", intel->gameObject())
                                  ->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -16}, {-24, -60}),
                              "Click on a squad to select it.", 16, kKhakiDim, TextAnchor::MiddleCenter);
    auto orderButton = [&](const char* name, const char* caption, float x, void (GameOverlayWindowCtrl::*handler)()) {
        RectTransform* b =
            Node(name, intel->gameObject())->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0}, {96, 80});
        ActionButton(b, caption, 20, o, handler);
        auto* g = b->gameObject()->AddComponent<CanvasGroup>();
        b->gameObject()->SetActive(false);
        return g;
    };
    CanvasGroup* move =
        orderButton("UnitActionMoveButton", "MOVE", -52, &GameOverlayWindowCtrl::OnClickUnitActionMoveButton);
    CanvasGroup* grenade =
        orderButton("UnitActionGranadeButton", "GRENADE", 52, &GameOverlayWindowCtrl::OnClickUnitActionGranadeButton);
    RectTransform* grenadeFill = Node("UnitActionGranadeProgressFiller", grenade->gameObject())->Stretch(2, 2, 2, 2);
    UiImage* grenadeFillImage = Panel(grenadeFill, Color{0, 0, 0, 0.6f}, 10, 0);
    grenadeFillImage->type = ImageType::Filled;
    grenadeFillImage->fillMethod = UiFillMethod::Vertical;
    grenadeFill->gameObject()->SetActive(false);
    o->UnitActionMoveButton = Ref<CanvasGroup>(move);
    o->UnitActionGranadeButton = Ref<CanvasGroup>(grenade);
    o->UnitActionGranadeProgressFiller = Ref<UiImage>(grenadeFillImage);
    o->IntelMessageHeadingText = Ref<Text>(heading);
    o->IntelMessageDescriptionText = Ref<Text>(description);

    // The special actions under the enemy's morale bar, each with its rage price.
    RectTransform* specials =
        Node("SpecialItemButtons", top->gameObject())->Set({1, 1}, {1, 1}, {1, 1}, {-20, -80}, {320, 52});
    struct Special {
        const char* name;
        const char* caption;
        int itemId;
    };
    const Special kSpecials[] = {{"MaskButton", "MASKS", SceneItemIds::MASK},
                                 {"ArtilleryButton", "ARTILLERY", SceneItemIds::USER_ARTILLERY},
                                 {"AircraftButton", "AIRCRAFT", SceneItemIds::FIGHTER_JET}};
    float x = 0;
    for (const Special& sp : kSpecials) {
        RectTransform* b = Node(sp.name, specials->gameObject())->Set({0, 0}, {0, 1}, {0, 0.5f}, {x, 0}, {102, 0});
        x += 109;
        Panel(b, kSlate, 12, 0.35f, 2, kBrass, 4, true);
        auto* group = Node("Group", b->gameObject())->Stretch()->gameObject()->AddComponent<CanvasGroup>();
        group->blocksRaycasts = false;
        Label(Node("Label", group->gameObject())->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -3}, {-8, 22}), sp.caption, 13,
              kKhaki, TextAnchor::MiddleCenter, true);
        RectTransform* pricePanel =
            Node("PricePanel", group->gameObject())->Set({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 4}, {70, 22});
        Panel(pricePanel, kSlateDark, 8, 0.2f);
        Panel(Node("RageIcon", pricePanel->gameObject())->Set({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {5, 0}, {14, 14}), kRust,
              7, 0.4f, 1, kBrassLight);
        Text* price =
            Label(Node("PriceText", pricePanel->gameObject())->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {9, 0}, {-22, 0}), "",
                  15, kKhaki, TextAnchor::MiddleCenter, true);
        auto* button = b->gameObject()->AddComponent<Button>();
        button->transition = SelectableTransition::Scale;
        Ref<GameOverlayWindowCtrl> self(o);
        const int id = sp.itemId;
        o->BindButton(button, [self, id] {
            if (self) self->OnClickSpecialActionButton(id);
        });
        o->specialButtons.push_back({id, Ref<GameObject>(b->gameObject()), Ref<CanvasGroup>(group), Ref<Text>(price)});
    }
    RectTransform* exitMode =
        Node("SpecialItemModeExitButton", &root)->Set({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 20}, {180, 60});
    ActionButton(exitMode, "CANCEL", 20, o, &GameOverlayWindowCtrl::OnClickSpecialItemModeExitButton, kRust);
    exitMode->gameObject()->SetActive(false);
    o->SpecialItemButtons = Ref<GameObject>(specials->gameObject());
    o->SpecialItemModeExitButton = Ref<GameObject>(exitMode->gameObject());

    // Booster slots in a grid at the bottom left, beside the unit row: up to six in two rows.
    RectTransform* boosters = Node("BoosterPacksPanel", &root)->Set({0, 0}, {0, 0}, {0, 0}, {16, 12}, {206, 130});
    auto* grid = boosters->gameObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize = {62, 62};
    grid->spacing = {10, 6};
    grid->constraint = GridConstraint::FixedColumnCount;
    grid->constraintCount = 3;
    boosters->gameObject()->SetActive(false);
    RectTransform* activeBoosters =
        Node("ActivedBoosterPacksPanel", &root)->Set({0, 0}, {0, 0}, {0, 0}, {16, 12}, {206, 130});
    o->BoosterPacksPanel = Ref<GameObject>(boosters->gameObject());
    o->ActivedBoosterPacksPanel = Ref<GameObject>(activeBoosters->gameObject());

    // Courage for an ad, under the purse.
    RectTransform* ad =
        Node("CouragePointsByRewardedAdButton", top->gameObject())->Set({0, 1}, {0, 1}, {0, 1}, {380, -80}, {120, 44});
    ActionButton(ad, "+", 22, o, &GameOverlayWindowCtrl::OnCLickCouragePointsByRewardedAdButton);
    RectTransform* adFill = Node("CouragePointsAdFiller", ad->gameObject())->Stretch(2, 2, 2, 2);
    UiImage* adFillImage = Panel(adFill, Color{1, 1, 1, 0.18f}, 10, 0);
    adFillImage->type = ImageType::Filled;
    RectTransform* shiny = Node("CouragePointsAdFillerUIShiny", ad->gameObject())->Stretch();
    shiny->gameObject()->AddComponent<ShineEffect>();
    Text* adCount = Label(Node("CouragePointsByRewardedAdCountText", ad->gameObject())
                              ->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {18, 0}, {-36, 0}),
                          "", 16, kKhaki, TextAnchor::MiddleCenter, true);
    ad->gameObject()->SetActive(false);
    o->CouragePointsByRewardedAdButton = Ref<GameObject>(ad->gameObject());
    o->CouragePointsAdFiller = Ref<UiImage>(adFillImage);
    o->CouragePointsAdFillerUIShiny = Ref<GameObject>(shiny->gameObject());
    o->CouragePointsByRewardedAdCountText = Ref<Text>(adCount);

    // Indicators, name plates and the tutorial hint area (shown on demand).
    auto hidden = [&](const char* name, GameObject* parent) {
        RectTransform* rt = Node(name, parent)->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
        rt->gameObject()->SetActive(false);
        return Ref<GameObject>(rt->gameObject());
    };
    o->RealPlayerIndicator = hidden("RealPlayerIndicator", top->gameObject());
    o->SniperUserIndicator = hidden("SniperUserIndicator", top->gameObject());
    o->SniperEnemyIndicator = hidden("SniperEnemyIndicator", top->gameObject());
    o->MultiplayerComponents = hidden("MultiplayerComponents", top->gameObject());
    // The two players' names, in the caption rows of their morale bars.
    RectTransform* players = o->MultiplayerComponents->GetComponent<RectTransform>();
    players->Stretch();
    auto plate = [&](const char* name, bool left) {
        const float ax = left ? 0.f : 1.f;
        RectTransform* rt =
            Node(name, players->gameObject())->Set({ax, 1}, {ax, 1}, {ax, 1}, {left ? 20.f : -20.f, -14}, {320, 22});
        Text* text = Label(Node("NameText", rt->gameObject())->Stretch(), "", 16, kBrassLight,
                           left ? TextAnchor::MiddleRight : TextAnchor::MiddleLeft, true);
        rt->gameObject()->SetActive(false);
        return text;
    };
    o->UserComponentText = Ref<Text>(plate("UserComponent", true));
    o->EnemyComponentText = Ref<Text>(plate("EnemyComponent", false));
    o->UserComponent = Ref<GameObject>(o->UserComponentText->gameObject()->parent());
    o->EnemyComponent = Ref<GameObject>(o->EnemyComponentText->gameObject()->parent());
    RectTransform* customPlay =
        Node("CustomBattlePlayButton", customRow->gameObject())->Set({1, 0}, {1, 0}, {1, 0}, {0, 20}, {170, 84});
    ActionButton(customPlay, "PLAY", 28, o, &GameOverlayWindowCtrl::OnClickCustomBattlePlayButton);
    customPlay->gameObject()->SetActive(false);
    o->CustomBattlePlayButton = Ref<GameObject>(customPlay->gameObject());
    o->CustomBattleItemButtonsRow = Ref<GameObject>(customItems->gameObject());
    customRow->gameObject()->SetActive(false);
    // The lesson's tap area: the overlay fits it over the three lanes whenever it shows.
    RectTransform* click =
        Node("ClickRegion", middle->gameObject())->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 160}, {0, 260});
    Panel(click, Color{1, 0.95f, 0.7f, 0.08f}, 0, 0, 3, Color{0.87f, 0.73f, 0.41f, 0.6f});
    click->gameObject()->SetActive(false);
    o->ClickRegion = Ref<GameObject>(click->gameObject());

    // The time-out overlay over everything else.
    RectTransform* timeout = Node("TimeoutCatastropheOverlay", &root)->Stretch();
    Panel(timeout, Color{0.25f, 0.06f, 0.04f, 0.55f}, 0, 0.3f, 0, kBrass, 0, true);
    Label(Node("Label", timeout->gameObject())->Stretch(), "TIME IS UP", 64, kKhaki, TextAnchor::MiddleCenter, true);
    timeout->gameObject()->SetActive(false);
    o->TimeoutCatastropheOverlay = Ref<GameObject>(timeout->gameObject());
}

}  // namespace

// Connects each template name with its builder; Templates::Instantiate later asks for them by the
// same name. It has to run before the overlay or one of its parts is instantiated. Further calls
// return at once, so the templates are registered a single time.
void RegisterOverlayTemplates() {
    static bool done = false;
    if (done) return;
    done = true;
    Templates::Register(GameOverlayWindowCtrl::kTemplate, BuildOverlay);
    Templates::Register(GameOverlayWindowCtrl::kItemButtonTemplate, BuildItemButton);
    Templates::Register(GameOverlayWindowCtrl::kBoosterPackItemTemplate, BuildBoosterPackItem);
    Templates::Register(GameOverlayWindowCtrl::kDialogueTemplate, BuildDialogue);
    Templates::Register(GameOverlayWindowCtrl::kMessageLogItemTemplate, BuildMessageLogItem);
    Templates::Register(GameOverlayWindowCtrl::kStageItemDragComponentTemplate, BuildStageItemDragComponent);
}
