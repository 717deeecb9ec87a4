/*
 * Registers the builders that turn an empty root object into a general window, a tutorial arrow, a
 * unit preview or a message-log line. Registration only stores a builder under a name; the tree is
 * made later, when a template of that name is instantiated. Window builders share one order:
 * stretch the root, lay out the visuals from back to front, add the controller, then hand it
 * references and bind its buttons. The fixed templates are registered together, while previews and
 * log lines are registered on demand, guarded by a check of the name.
 */
#include "game/ui/windows/WindowTemplates.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/data/Items.h"
#include "game/data/SceneItemData.h"
#include "game/render/UnitFigurePreviewCtrl.h"
#include "game/ui/widgets/TutorialArrowCtrl.h"
#include "game/ui/windows/AlertWindowCtrl.h"
#include "game/ui/windows/CompanyLogoWindowCtrl.h"
#include "game/ui/windows/LoadingWindowCtrl.h"
#include "game/ui/windows/MessageWindowCtrl.h"
#include "game/ui/windows/OverlayMessageWindowCtrl.h"
#include "game/ui/windows/WindowStyle.h"

using namespace engine;
using S = WindowStyle;

namespace {

// A window's root fills its layer, so dimmers and backdrops stretched inside it cover the whole
// layer.
RectTransform* Root(GameObject& root) { return root.AddComponent<RectTransform>()->Stretch(); }

// A short message in a brass-rimmed box over the screen; the X closes it.
void BuildMessageWindow(GameObject& root) {
    Root(root);
    RectTransform* box = S::Centered("Box", &root, {640, 180}, {0, 40});
    S::Panel(box, S::kSlateDark.WithAlpha(0.95f), 16, 0.2f, 3, S::kBrass, 8, true);
    S::Picture(box->gameObject(), "Icon", "icon_notice", {84, 84}, {70, 0}, {0, 0.5f}, S::kBrass);
    // The side insets clear the neighbours: the icon ends at 70 + 42 = 112 from the left and the
    // text starts at 130, while the close button reaches 40 in from the right, inside the 70 left
    // free.
    Text* text = S::Label(S::Node("MessageText", box->gameObject())->Stretch(130, 16, 70, 16), "", 32, S::kKhaki,
                          TextAnchor::MiddleCenter, true);
    auto* window = root.AddComponent<MessageWindowCtrl>();
    window->MessageText = Ref<Text>(text);
    // The lambda keeps a plain pointer to the window. The button sits under the same root as the
    // controller, so the two belong to one object tree.
    window->BindButton(S::CloseButton(box), [window] { window->OnClickCloseButton(); });
}

// A message on the pop-up layer over a dimmed screen; nothing to press.
void BuildOverlayMessageWindow(GameObject& root) {
    Root(root);
    // Made before the box, so it lies behind it and still catches taps beside it.
    S::Dimmer(&root, 0.5f);
    RectTransform* box = S::Centered("Box", &root, {600, 150});
    S::Panel(box, S::kSlateDark, 16, 0.2f, 3, S::kBrassLight, 8, true);
    Text* text = S::Label(S::Node("MessageText", box->gameObject())->Stretch(30, 10, 30, 10), "", 32, S::kKhaki,
                          TextAnchor::MiddleCenter, true);
    auto* window = root.AddComponent<OverlayMessageWindowCtrl>();
    window->MessageText = Ref<Text>(text);
}

// A question with two answers and a close button.
void BuildAlertWindow(GameObject& root) {
    Root(root);
    S::Dimmer(&root);
    Text* title = nullptr;
    // The title is a space, not an empty string, because Frame makes the plate and fills the title
    // pointer only for a title that is not empty.
    RectTransform* frame = S::Frame(&root, {680, 380}, " ", &title);
    // The message gets 380 - 120 - 86 = 174 units of height, between the buttons, whose tops are
    // at 99 from the bottom, and the plate, which ends 70 from the top. Moving either means
    // changing these insets.
    Text* message = S::Label(S::Node("MessageText", frame->gameObject())->Stretch(48, 120, 48, 86), "", 26, S::kKhaki,
                             TextAnchor::MiddleCenter);
    Text* caption1 = nullptr;
    Text* caption2 = nullptr;
    // Centres at -140 and 140 with a width of 240 leave a gap of 40 between the two answers.
    Button* b1 = S::MakeButton(frame->gameObject(), "Button1", "", {240, 70}, {-140, 64}, S::ButtonKind::Primary,
                               {0.5f, 0}, &caption1);
    Button* b2 = S::MakeButton(frame->gameObject(), "Button2", "", {240, 70}, {140, 64}, S::ButtonKind::Normal,
                               {0.5f, 0}, &caption2);
    Button* close = S::CloseButton(frame);
    auto* window = root.AddComponent<AlertWindowCtrl>();
    window->TitleText = Ref<Text>(title);
    window->MessageText = Ref<Text>(message);
    window->Button1Text = Ref<Text>(caption1);
    window->Button2Text = Ref<Text>(caption2);
    window->CloseButton = Ref<GameObject>(close->gameObject());
    window->BindButton(b1, [window] { window->OnClickButton1(); });
    window->BindButton(b2, [window] { window->OnClickButton2(); });
    window->BindButton(close, [window] { window->OnClickCloseButton(); });
}

// The curtain: the dusk of the loading screen with marching soldiers and a caption.
void BuildLoadingWindow(GameObject& root) {
    Root(root);
    // The group sits on the root, so the one reference given to the controller covers sky, ground,
    // emblem and caption together.
    auto* group = root.AddComponent<CanvasGroup>();
    // The sky panel takes the pointer over the full screen, so taps do not reach what lies under
    // the curtain.
    S::Panel(S::Node("Sky", &root)->Stretch(), S::kSky, 0, 0.45f, 0, S::kBrass, 0, true);
    S::Panel(S::Node("Ground", &root)->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 170}), Color::Rgba8(48, 42, 33), 0,
             0.3f);
    S::Picture(&root, "Emblem", "emblem", {150, 150}, {0, 60}, {0.5f, 0.5f}, S::kBrass);
    S::Label(S::Node("Caption", &root)->Set({0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, -60}, {0, 50}), "LOADING...", 34,
             S::kKhaki, TextAnchor::MiddleCenter, true);
    auto* window = root.AddComponent<LoadingWindowCtrl>();
    window->Curtain = Ref<CanvasGroup>(group);
}

void BuildCompanyLogoWindow(GameObject& root) {
    Root(root);
    RectTransform* backdrop = S::Node("Backdrop", &root)->Stretch();
    // The backdrop takes the pointer and carries the window's only button. The logo and the name
    // are kept out of hit tests, so a tap on them lands on the backdrop as well.
    S::Panel(backdrop, S::kSlateDark, 0, 0.4f, 0, S::kBrass, 0, true);
    S::Picture(&root, "Logo", "emblem", {220, 220}, {0, 50})->raycastTarget = false;
    S::Label(S::Node("Name", &root)->Set({0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, -110}, {0, 70}), "TRENCHWORK", 56,
             S::kKhaki, TextAnchor::MiddleCenter, true)
        ->raycastTarget = false;
    auto* window = root.AddComponent<CompanyLogoWindowCtrl>();
    // A tap goes on to the menu.
    window->BindButton(backdrop->gameObject()->AddComponent<Button>(), [window] { window->OnClickBackButton(); });
}

// The arrow and the drag hint: a brass arrow picture that follows its target.
void BuildArrow(GameObject& root, const char* art) {
    // Unlike a window root this one is not stretched: it is a 72-unit square, and the controller
    // gets its rectangle along with the picture.
    auto* rt = root.AddComponent<RectTransform>();
    rt->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {72, 72});
    UiImage* img = S::Picture(&root, "Arrow", art, {72, 72}, {0, 0}, {0.5f, 0.5f}, S::kBrassLight);
    // The arrow may lie over the control it points at, so it must not take that control's press.
    img->raycastTarget = false;
    auto* arrow = root.AddComponent<TutorialArrowCtrl>();
    arrow->Arrow = Ref<GameObject>(img->gameObject());
    arrow->RectTransform = Ref<RectTransform>(rt);
}

// A message-log line leaves by itself after a while.
struct MessageLogLineTimer : Component {
    void Start() override {
        // The timer fires once. The line may be gone by then, so the callback holds a reference
        // and tests it before destroying, rather than using a raw pointer.
        Ref<GameObject> self(gameObject());
        Engine::Current().scheduler().AddTimer(
            4,
            [self] {
                if (self) Destroy(self.Get());
            },
            false, gameObject());
    }
};

}  // namespace

// Must run before any of these names is requested. The names are the keys callers pass to open a
// window, so renaming one here means renaming it at its callers.
void RegisterWindowTemplates() {
    Templates::Register("MessageWindow", BuildMessageWindow);
    Templates::Register("OverlayMessageWindow", BuildOverlayMessageWindow);
    Templates::Register("AlertWindow", BuildAlertWindow);
    Templates::Register("LoadingWindow", BuildLoadingWindow);
    Templates::Register("CompanyLogoWindow", BuildCompanyLogoWindow);
    // Both hints share one builder and differ only in their picture.
    Templates::Register("TutorialArrow", [](GameObject& root) { BuildArrow(root, "tutorial_arrow_down"); });
    Templates::Register("TutorialDragNDrop", [](GameObject& root) { BuildArrow(root, "tutorial_drag_hint"); });
}

// Gives each item its own template, so item 12 becomes "UnitPreview_12". Repeated calls find the
// name taken and just return it, which lets callers ask every time.
std::string RegisterUnitPreviewTemplate(int itemId) {
    std::string name = "UnitPreview_" + std::to_string(itemId);
    if (Templates::Has(name)) return name;
    Templates::Register(name, [itemId](GameObject& root) {
        root.AddComponent<RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {240, 280});
        const Data::SceneItemData* unit = Items::instance ? Items::instance->GetSceneItemById(itemId) : nullptr;
        // The figure's base is set 22 units up, half the pedestal's height of 44, so the unit
        // stands on its middle. Change the two together.
        RectTransform* pedestal = S::Node("Pedestal", &root)->Set({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 0}, {220, 44});
        S::Panel(pedestal, S::kOliveDark, 22, 0.3f, 2, S::kBrass, 4);
        // The unit's own figure at ease; its portrait when it has none.
        RectTransform* stage = S::Node("Figure", &root)->Set({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 22}, {230, 230});
        // Takes the first name that is not empty, in the order armature, prefab sprite, pixel
        // sprite. With no armature and a prefab sprite "a", the result is "a" and the pixel sprite
        // is ignored.
        std::string figure;
        if (unit)
            for (const std::string* n : {&unit->renderData.armaturePrefabName, &unit->renderData.prefabSpriteName,
                                         &unit->renderData.prefabPixelSpriteName})
                if (figure.empty()) figure = *n;
        // The unit test comes first, so Build is not tried without unit data. When Build reports
        // failure, the portrait takes the figure's place.
        if (!unit || !UnitFigurePreviewCtrl::Build(*stage->gameObject(), figure, 230, 230))
            S::Picture(&root, "Portrait", unit ? unit->renderData.thumbName : "", {200, 200}, {0, 30}, {0.5f, 0});
        S::Label(S::Node("NameText", pedestal->gameObject())->Stretch(), unit ? unit->name : "", 20, S::kKhaki,
                 TextAnchor::MiddleCenter, true);
    });
    return name;
}

// The caller chooses the name, and a template already registered under it is left as it is.
void RegisterMessageLogItemIfMissing(const std::string& name) {
    if (Templates::Has(name)) return;
    Templates::Register(name, [](GameObject& root) {
        auto* rt = root.AddComponent<RectTransform>();
        rt->sizeDelta = {520, 34};
        // Repeats the row height for a parent layout that sizes its children by preferred height;
        // keep it equal to sizeDelta.y.
        root.AddComponent<LayoutElement>()->preferredHeight = 34;
        S::Panel(rt, S::kSlateDark.WithAlpha(0.7f), 8, 0.1f);
        S::Label(S::Node("Text", &root)->Stretch(14, 0, 14, 0), "", 20, S::kKhaki, TextAnchor::MiddleLeft, true);
        // The countdown begins in Start, so it runs for each line made, not from registration.
        root.AddComponent<MessageLogLineTimer>();
    });
}

// Writes to the first Text found under the line, inactive ones included, so a line template should
// hold its message in its first label. A line without a Text is left unchanged.
void SetMessageLogLine(GameObject& line, const std::string& message, Color color) {
    if (Text* text = line.GetComponentInChildren<Text>(true)) {
        text->SetText(message);
        text->color = color;
    }
}
