// The custom battle window in the look of the other windows: the battle's
// settings in a column on the left, the ground and air units on the right.
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiImage.h"
#include "game/screens/custom/CustomBattleEditorAction.h"
#include "game/screens/custom/CustomBattleWindowCtrl.h"
#include "game/ui/windows/WindowStyle.h"

using namespace engine;
using S = WindowStyle;

namespace {

// The settings column runs from 28 to 384 in the 900 wide frame. The unit panels, 472 wide and 28
// from the right edge, begin at 400, which leaves 16 between the two.
constexpr float kColumnLeft = 28, kColumnWidth = 356;
// Serves both as the unit button's own size and as the grid's cell size, so the two stay equal.
constexpr Vector2 kUnitCell{62, 74};

// A caption over a row of toggles at `top` below the frame's top edge.
RectTransform* Row(GameObject* frame, const std::string& name, const std::string& caption, float top) {
    // The anchor is the frame's top left corner and y grows upwards, hence the minus: a `top` of
    // 70 becomes -70. Of the 62 in height the caption takes the upper 22 and the toggles the lower
    // 36, which leaves 4 between them.
    RectTransform* row = S::Node(name, frame)->Set({0, 1}, {0, 1}, {0, 1}, {kColumnLeft, -top}, {kColumnWidth, 62});
    S::Label(S::Node("Caption", row->gameObject())->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 22}), caption, 16,
             S::kKhakiDim, TextAnchor::MiddleLeft, true);
    return row;
}

// A toggle of a settings row: a framed tile whose olive mark shows while it is on.
Toggle* SettingToggle(RectTransform* row, const std::string& name, const std::string& caption, float x, float width,
                      ToggleGroup* group, const std::function<void()>& changed, Color mark = S::kOlive) {
    // Anchored to the row's bottom left corner, so `x` counts from the column's left edge and the
    // tile keeps clear of the caption above.
    RectTransform* t = S::Node(name, row->gameObject())->Set({0, 0}, {0, 0}, {0, 0}, {x, 0}, {width, 36});
    S::Panel(t, S::kSlate, 9, 0.2f, 2, S::kKhakiDim, 0, true);
    RectTransform* checkmark = S::Node("Checkmark", t->gameObject())->Stretch(3, 3, 3, 3);
    Graphic* g = S::Panel(checkmark, mark, 7, 0.25f, 2, S::kBrassLight, 0);
    S::Label(S::Node("Text", t->gameObject())->Stretch(), caption, 15, S::kKhaki, TextAnchor::MiddleCenter, true);
    auto* toggle = t->gameObject()->AddComponent<Toggle>();
    toggle->graphic = Ref<Graphic>(g);
    // Without a group the toggle is independent of its neighbours, as the FIELD row needs.
    if (group) toggle->SetGroup(group);
    // The new state is dropped: the window's handlers read the toggles themselves. `changed` is
    // copied into the listener because it is called long after this function has returned.
    toggle->onValueChanged.Add([changed](bool) { changed(); });
    return toggle;
}

// Three choices of one setting, one of them on at a time.
void ThreeChoices(RectTransform* row, const char* names[3], const char* captions[3], Ref<Toggle>* refs[3],
                  const std::function<void()>& changed) {
    // `refs` holds the addresses of the window's own fields, so filling them here is what lets the
    // window's handlers read these toggles later. The three arrays must keep the same order.
    auto* group = row->gameObject()->AddComponent<ToggleGroup>();
    // Two gaps of 8 are taken off first: (356 - 16) / 3 is about 113.3. The third tile then starts
    // at about 242.7 and ends at 356, flush with the column.
    const float w = (kColumnWidth - 16) / 3;
    for (int i = 0; i < 3; ++i)
        *refs[i] = Ref<Toggle>(SettingToggle(row, names[i], captions[i], float(i) * (w + 8), w, group, changed));
}

// Builds a caption with an empty grid 26 below its top and returns the grid's object, to which the
// window later adds its unit buttons. The ground panel covers 92 to 338 from the frame's top, so
// the next caption fits at 350; the air panel ends at 542 of 560.
GameObject* UnitsPanel(GameObject* frame, const std::string& name, const std::string& caption, float top,
                       float height) {
    S::Label(S::Node(name + "Caption", frame)->Set({1, 1}, {1, 1}, {1, 1}, {-28, -top}, {472, 24}), caption, 16,
             S::kKhakiDim, TextAnchor::MiddleLeft, true);
    RectTransform* rt = S::Node(name, frame)->Set({1, 1}, {1, 1}, {1, 1}, {-28, -top - 26}, {472, height});
    S::Panel(rt, Color{0.06f, 0.07f, 0.07f, 0.45f}, 10, 0, 0);
    auto* grid = rt->gameObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize = kUnitCell;
    grid->spacing = {6, 6};
    grid->padding.left = grid->padding.top = 6;
    grid->constraint = GridConstraint::FixedColumnCount;
    // Seven to a row, and further units start new rows. With cells 74 high, gaps of 6 and 6 of
    // padding on top, the 246 high panel has room for three rows (6 + 3 * 74 + 2 * 6 = 240) and
    // the 166 high one for two (160).
    grid->constraintCount = 7;
    return rt->gameObject();
}

// Builds one unit tile from the back to the front: children added later are drawn over earlier
// ones, so the order here is chosen mark, thumb, name, lock. The texts and the picture are generic
// until SetData gives the button its unit.
void BuildItemButton(GameObject& root) {
    auto* rt = root.AddComponent<RectTransform>();
    rt->sizeDelta = kUnitCell;
    S::Panel(rt, S::kSlate, 9, 0.25f, 2, S::kSlateLight, 0, true);
    // Chosen: the tile turns olive with a bright rim, under the thumb.
    RectTransform* chosen = S::Node("Checkmark", &root)->Stretch();
    Graphic* frame = S::Panel(chosen, S::kOlive, 9, 0.3f, 3, S::kBrassLight);
    UiImage* thumb = S::Picture(&root, "Thumb", "", {52, 52}, {0, 9}, {0.5f, 0.5f}, S::kSlateLight);
    // The picture lets presses through to the tile below it.
    thumb->raycastTarget = false;
    Text* name = S::Label(S::Node("NameText", &root)->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 1}, {-4, 18}), "", 10,
                          S::kKhaki, TextAnchor::MiddleCenter, true);
    // Long unit names shrink from size 10 down to 7 to stay within the tile's width.
    name->resizeTextForBestFit = true;
    name->resizeTextMinSize = 7;
    name->resizeTextMaxSize = 10;
    // Added last so that its dark sheet covers the whole tile; Init shows or hides it with the
    // unit's lock.
    RectTransform* lock = S::Node("LockImage", &root)->Stretch();
    S::Panel(lock, Color{0.04f, 0.05f, 0.05f, 0.7f}, 9, 0);
    S::Picture(lock->gameObject(), "Icon", "icon_lock", {30, 30}, {0, 6}, {0.5f, 0.5f}, S::kKhakiDim);
    auto* button = root.AddComponent<CustomBattleWindowItemButtonCtrl>();
    auto* toggle = root.AddComponent<Toggle>();
    toggle->graphic = Ref<Graphic>(frame);
    button->Thumb = Ref<UiImage>(thumb);
    button->NameText = Ref<Text>(name);
    button->LockImage = Ref<GameObject>(lock->gameObject());
    button->Toggle = Ref<Toggle>(toggle);
    // The window destroys its buttons each time it rebuilds its lists, so the listener holds a Ref
    // and tests it before use.
    Ref<CustomBattleWindowItemButtonCtrl> self(button);
    toggle->onValueChanged.Add([self](bool) {
        if (self) self->OnChangeToggle();
    });
}

void BuildWindow(GameObject& root) {
    root.AddComponent<RectTransform>()->Stretch();
    RectTransform* frame = S::Frame(&root, {900, 560}, "CUSTOM BATTLE");
    GameObject* f = frame->gameObject();
    // Added before the rows because their listeners capture `w` and their toggles are stored in
    // its fields. The plain pointer is enough there: the controls sit under the same root as the
    // window.
    auto* w = root.AddComponent<CustomBattleWindowCtrl>();

    {
        const char* names[3] = {"EasyToggle", "MediumToggle", "HardToggle"};
        const char* captions[3] = {"EASY", "MEDIUM", "HARD"};
        Ref<Toggle>* refs[3] = {&w->EasyToggle, &w->MediumToggle, &w->HardToggle};
        ThreeChoices(Row(f, "DifficultyRow", "DIFFICULTY", 70), names, captions, refs,
                     [w] { w->OnChangeDifficultyToggle(); });
        w->MediumToggle->SetIsOn(true, false);  // the window starts at MEDIUM
    }
    {
        const char* names[3] = {"ShortMapToggle", "MediumMapToggle", "LongMapToggle"};
        const char* captions[3] = {"SHORT", "MEDIUM", "LONG"};
        Ref<Toggle>* refs[3] = {&w->ShortMapToggle, &w->MediumMapToggle, &w->LongMapToggle};
        ThreeChoices(Row(f, "MapLengthRow", "BATTLEFIELD", 136), names, captions, refs,
                     [w] { w->OnChangeMapLengthToggle(); });
        // The window's mapLength also starts at MEDIUM, so the lit tile and the value agree before
        // anything is pressed.
        w->MediumMapToggle->SetIsOn(true, false);
    }
    {
        // No choice shown at first: the opponent keeps to its grouped attacks.
        const char* names[3] = {"AggressiveToggle", "DefensiveToggle", "BalancedToggle"};
        const char* captions[3] = {"AGGRESSIVE", "DEFENSIVE", "BALANCED"};
        // While none of these is on, OnChangeAISettingToggle leaves aiSetting at its starting
        // value GROUPED_AGGRESSIVE, which no toggle stands for.
        Ref<Toggle>* refs[3] = {&w->AggressiveToggle, &w->DefensiveToggle, &w->BalancedToggle};
        ThreeChoices(Row(f, "AISettingRow", "OPPONENT", 202), names, captions, refs,
                     [w] { w->OnChangeAISettingToggle(); });
    }
    {
        RectTransform* row = Row(f, "FieldRow", "FIELD", 268);
        const float w3 = (kColumnWidth - 16) / 3;
        // These three combine freely, so they have no group. Their listeners are empty because
        // OnClickPlay reads the toggles directly when the battle starts.
        w->BunkersToggle = Ref<Toggle>(SettingToggle(row, "BunkersToggle", "BUNKERS", 0, w3, nullptr, [] {}));
        w->WiresToggle = Ref<Toggle>(SettingToggle(row, "WiresToggle", "WIRE", w3 + 8, w3, nullptr, [] {}));
        w->RainToggle = Ref<Toggle>(SettingToggle(row, "RainToggle", "RAIN", 2 * (w3 + 8), w3, nullptr, [] {}));
    }
    {
        RectTransform* row = Row(f, "TrenchesRow", "TRENCHES (0-5)", 334);
        RectTransform* box =
            S::Node("TrenchesInputField", row->gameObject())->Set({0, 0}, {0, 0}, {0, 0}, {0, 0}, {110, 36});
        S::Panel(box, S::kSlateDark, 9, 0.3f, 2, S::kBrass, 0, true);
        Text* text = S::Label(S::Node("Text", box->gameObject())->Stretch(12, 0, 12, 0), "", 20, S::kKhaki,
                              TextAnchor::MiddleCenter, true);
        auto* field = box->gameObject()->AddComponent<InputField>();
        field->textComponent = Ref<Text>(text);
        field->contentType = InputContentType::IntegerNumber;
        // Two characters still allow entries such as 12 or -1; the window's change handler turns
        // those into 5 and 0.
        field->characterLimit = 2;
        // Set before the listener is added and before the window knows the field, so the starting
        // value does not go through the handler.
        field->SetText("3");
        field->onValueChanged.Add([w](const std::string&) { w->OnValueChengedTrenchesInputField(); });
        w->TrenchesInputField = Ref<InputField>(field);
        S::Label(S::Node("Hint", row->gameObject())->Set({0, 0}, {1, 0}, {0, 0}, {124, 0}, {-124, 36}),
                 "trenches in each lane", 15, S::kKhakiDim, TextAnchor::MiddleLeft);
    }
    {
        RectTransform* row = Row(f, "BackgroundRow", "BACKGROUND", 400);
        auto* group = row->gameObject()->AddComponent<ToggleGroup>();
        // Lets the row stand with no tile on, which is how it opens: selectedBG is empty until a
        // background is chosen.
        group->allowSwitchOff = true;
        Ref<Toggle>* refs[5] = {&w->BG1, &w->BG2, &w->BG3, &w->BG4, &w->BG5};
        // Four gaps of 8 leave (356 - 32) / 5 = 64.8 for each tile; the fifth starts at 291.2 and
        // ends at 356.
        const float tile = (kColumnWidth - 32) / 5;
        for (int i = 0; i < 5; ++i)
            *refs[i] = Ref<Toggle>(SettingToggle(
                row, "BG" + std::to_string(i + 1), std::to_string(i + 1), float(i) * (tile + 8), tile, group,
                [w] { w->OnChangeBGSelectionToggle(); }, S::kSlateLight));
    }

    // Both panels stay empty here; SetOptions fills them when the window is shown, as the locks
    // are known only then.
    w->UnitsAvailablePanel = Ref<GameObject>(UnitsPanel(f, "UnitsAvailablePanel", "GROUND TROOPS", 66, 246));
    w->AirUnitsAvailablePanel = Ref<GameObject>(UnitsPanel(f, "AirUnitsAvailablePanel", "AIR SUPPORT", 350, 166));

    // The two answers under the settings column; the unit lists run down to the frame's foot.
    Button* back =
        S::MakeButton(f, "BackButton", "BACK", {150, 56}, {kColumnLeft + 75, 44}, S::ButtonKind::Normal, {0, 0});
    Button* play = S::MakeButton(f, "PlayButton", "PLAY", {194, 56}, {kColumnLeft + kColumnWidth - 97, 44},
                                 S::ButtonKind::Primary, {0, 0});
    w->BindButton(back, [w] { w->OnClickBackButton(); });
    w->BindButton(play, [w] { w->OnClickPlay(); });
}

}  // namespace

// Has to run before the window is opened: _LoadButtons makes each unit button from the item
// template by its name.
void RegisterCustomBattleTemplates() {
    Templates::Register(CustomBattleWindowCtrl::kItemButtonTemplate, BuildItemButton);
    Templates::Register(CustomBattleWindowCtrl::kTemplate, BuildWindow);
    RegisterCustomBattleEditorAction();
}
