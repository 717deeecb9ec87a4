/*
 * Builds a screen with fixed content from the UI toolkit and registers it as a scene. Build
 * creates a root canvas and hangs a backdrop, title bar, button column, morale card, dispatch list
 * and progress dock on it. The helpers create a node and dress it with a panel or a text; buttons
 * and list rows also state a preferred height for the parent's layout group to use. Captions and
 * values are literals and no click handler is attached, so nothing here reads game state.
 */
#include "engine/ui/sample/UiSampleScene.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/ShineEffect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilders.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRenderer.h"

namespace engine {
namespace {

// Muted field palette.
constexpr Color kSlateDark = Color::Rgba8(27, 33, 35);
constexpr Color kSlate = Color::Rgba8(43, 52, 55);
constexpr Color kSlateLight = Color::Rgba8(60, 71, 72);
constexpr Color kOlive = Color::Rgba8(88, 98, 54);
constexpr Color kOliveDark = Color::Rgba8(58, 66, 38);
constexpr Color kKhaki = Color::Rgba8(206, 193, 150);
constexpr Color kKhakiDim = Color::Rgba8(160, 150, 116);
constexpr Color kBrass = Color::Rgba8(186, 150, 70);
constexpr Color kBrassLight = Color::Rgba8(222, 186, 104);
constexpr Color kRust = Color::Rgba8(146, 70, 48);

RectTransform* Node(const std::string& name, GameObject* parent) { return RectTransform::Create(name, parent); }

UiImage* Panel(RectTransform* rt, Color color, float radius, float shade, float border = 0, Color borderColor = kBrass,
               float shadow = 0) {
    // Panels of the sample screen take pointer events, as a real screen's would.
    return MakePanel(rt, color, radius, shade, border, borderColor, shadow, true);
}

// The text gets its own child stretched over the parent, so a caller places a label by sizing the
// node it passes in.
Text* Label(GameObject* parent, const std::string& text, int size, Color color, TextAnchor align, bool bold = false) {
    RectTransform* rt = Node("Text", parent);
    rt->Stretch();
    return MakeLabel(rt, text, size, color, align, bold);
}

// Needs a parent with a vertical layout group, since the button states only its preferred height.
// Stretch insets run left, bottom, right, top, so of the 86 units the caption takes 86 - 30 - 10 =
// 46 and the hint 86 - 10 - 52 = 24.
Button* MenuButton(GameObject* parent, const std::string& caption, const std::string& hint, bool primary) {
    RectTransform* rt = Node(caption, parent);
    rt->gameObject()->AddComponent<LayoutElement>()->preferredHeight = 86;
    Panel(rt, primary ? kOlive : kOliveDark, 12, 0.22f, 3, primary ? kBrassLight : kBrass, 4);
    auto* b = rt->gameObject()->AddComponent<Button>();
    b->transition = SelectableTransition::Scale;
    RectTransform* face = Node("Caption", rt->gameObject());
    face->Stretch(28, 30, 20, 10);
    Label(face->gameObject(), caption, 30, kKhaki, TextAnchor::MiddleLeft, true);
    RectTransform* sub = Node("Hint", rt->gameObject());
    sub->Stretch(30, 10, 20, 52);
    Label(sub->gameObject(), hint, 15, kKhakiDim, TextAnchor::MiddleLeft);
    // Brass chevron on the right.
    RectTransform* pip = Node("Pip", rt->gameObject());
    pip->Set({1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-22, 0}, {14, 36});
    Panel(pip, primary ? kBrassLight : kBrass, 4, 0.3f);
    if (primary) rt->gameObject()->AddComponent<ShineEffect>()->color = Color{1, 0.97f, 0.85f, 0.22f};
    return b;
}

// The zero-based index drives both the striping and the printed number: index 0 gets the even
// colour and shows 1. Title and detail keep 110 units free on the right; the value is inset by 18
// there, so text wider than 92 would run into them.
void ListEntry(GameObject* content, int index, const std::string& title, const std::string& detail,
               const std::string& value, Color badge) {
    RectTransform* rt = Node("Entry" + std::to_string(index), content);
    rt->gameObject()->AddComponent<LayoutElement>()->preferredHeight = 64;
    Panel(rt, index % 2 ? kSlateLight : Color::Rgba8(66, 77, 76), 8, 0.12f, 1.5f, Color::Rgba8(20, 24, 25, 200));
    rt->gameObject()->AddComponent<Button>();
    RectTransform* icon = Node("Badge", rt->gameObject());
    icon->Set({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {14, 0}, {36, 36});
    Panel(icon, badge, 18, 0.35f, 2, Color::Rgba8(30, 30, 24, 220));
    RectTransform* num = Node("Number", icon->gameObject());
    num->Stretch();
    Label(num->gameObject(), std::to_string(index + 1), 16, kSlateDark, TextAnchor::MiddleCenter, true)
        ->shadowOffset = {};
    RectTransform* t = Node("Title", rt->gameObject());
    t->Stretch(64, 30, 110, 6);
    Label(t->gameObject(), title, 19, kKhaki, TextAnchor::MiddleLeft, true);
    RectTransform* d = Node("Detail", rt->gameObject());
    d->Stretch(64, 6, 110, 34);
    Label(d->gameObject(), detail, 14, kKhakiDim, TextAnchor::MiddleLeft);
    RectTransform* v = Node("Value", rt->gameObject());
    v->Stretch(0, 0, 18, 0);
    Label(v->gameObject(), value, 18, kBrassLight, TextAnchor::MiddleRight, true);
}

void Build(Scene&) {
    // Skipped when no engine is current. RunTrenchwork installs the renderer before it loads a
    // scene, so InstallInto can meet an engine that already has it.
    if (Engine* e = Engine::TryCurrent()) UiRenderer::InstallInto(*e);
    GameObject* root = GameObject::Create("UiSample");
    auto* canvas = root->AddComponent<Canvas>();
    canvas->referenceResolution = {1280, 720};
    canvas->matchWidthOrHeight = 0.5f;
    GameObject* c = root;

    // Backdrop: slate, darker towards the edges, with faint horizon bands.
    Panel(Node("Backdrop", c)->Stretch(), kSlate, 0, 0.35f);

    // Title bar.
    RectTransform* bar = Node("TitleBar", c)->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 110});
    Panel(bar, kOliveDark, 0, 0.28f, 0, kBrass, 5);
    Panel(Node("Trim", bar->gameObject())->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 4}), kBrass, 0, 0.4f);
    RectTransform* title = Node("Title", bar->gameObject())->Stretch(48, 34, 400, 8);
    Label(title->gameObject(), "TRENCHWORK", 52, kKhaki, TextAnchor::MiddleLeft, true)->shadowOffset = {0, -3};
    RectTransform* sub = Node("Subtitle", bar->gameObject())->Stretch(52, 10, 400, 76);
    Label(sub->gameObject(), "Field Command  \xE2\x80\xA2  Western Sector", 18, kKhakiDim, TextAnchor::MiddleLeft);
    // Rank plate on the right of the bar.
    RectTransform* plate = Node("Plate", bar->gameObject())->Set({1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-40, 0}, {260, 62});
    Panel(plate, kSlateDark, 10, 0.2f, 2, kBrass, 3);
    Label(Node("Rank", plate->gameObject())->Stretch(18, 0, 18, 0)->gameObject(), "Captain", 20, kKhaki,
          TextAnchor::MiddleLeft, true);
    Label(Node("Medals", plate->gameObject())->Stretch(18, 0, 18, 0)->gameObject(), "1 240", 20, kBrassLight,
          TextAnchor::MiddleRight, true);

    // Command buttons on the left.
    RectTransform* menu = Node("Menu", c)->Set({0, 0}, {0, 1}, {0, 0.5f}, {48, -5}, {420, -300});
    auto* col = menu->gameObject()->AddComponent<VerticalLayoutGroup>();
    col->spacing = 22;
    // With expansion on, the group would share its spare height among the buttons instead of
    // keeping them at 86.
    col->childForceExpandHeight = false;
    col->childAlignment = TextAnchor::UpperLeft;
    MenuButton(menu->gameObject(), "Deploy", "Send the next wave to the line", true);
    MenuButton(menu->gameObject(), "Campaign", "Missions of the western sector", false);
    MenuButton(menu->gameObject(), "Quartermaster", "Units, boosters and supply crates", false);

    // Morale card under the buttons: a radial gauge.
    RectTransform* card = Node("Morale", c)->Set({0, 0}, {0, 0}, {0, 0}, {48, 148}, {420, 86});
    Panel(card, kSlateDark, 12, 0.15f, 2, kBrass, 4);
    RectTransform* ring = Node("Gauge", card->gameObject())->Set({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {16, 0}, {64, 64});
    Panel(ring, Color::Rgba8(16, 20, 21), 32, 0.1f, 2, Color::Rgba8(70, 66, 50));
    // Radii are half of each side, so the parts are concentric discs: 64 has 32, the sweep's 64 -
    // 10 = 54 has 27, the hub's 64 - 26 = 38 has 19. The hub hides the middle of the sweep and
    // leaves a band 13 - 5 = 8 wide.
    auto* sweep = Panel(Node("Sweep", ring->gameObject())->Stretch(5, 5, 5, 5), kBrass, 27, 0);
    sweep->type = ImageType::Filled;
    sweep->fillMethod = UiFillMethod::Radial360;
    sweep->fillOrigin = 2;
    // The fill and the "70" printed on the hub are separate literals and have to change together.
    sweep->SetFillAmount(0.7f);
    Panel(Node("Hub", ring->gameObject())->Stretch(13, 13, 13, 13), kSlateDark, 19, 0.2f);
    Label(Node("Pct", ring->gameObject())->Stretch()->gameObject(), "70", 17, kKhaki, TextAnchor::MiddleCenter, true);
    Label(Node("Caption", card->gameObject())->Stretch(98, 42, 16, 10)->gameObject(), "Morale", 22, kKhaki,
          TextAnchor::MiddleLeft, true);
    Label(Node("Detail", card->gameObject())->Stretch(98, 10, 16, 44)->gameObject(),
          "The men hold firm. Rage is building.", 15, kKhakiDim, TextAnchor::MiddleLeft);

    // Dispatches: a framed scroll list on the right.
    RectTransform* frame = Node("Dispatches", c)->Set({1, 0}, {1, 1}, {1, 0.5f}, {-48, -5}, {680, -300});
    Panel(frame, kSlateDark, 14, 0.15f, 3, kBrass, 6);
    // Moved down by 3 and 6 narrower than the frame, so the header lies inside the frame's border
    // of 3. It ends 3 + 52 = 55 below the frame's top, 11 short of the viewport.
    RectTransform* head = Node("Header", frame->gameObject())->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -3}, {-6, 52});
    Panel(head, kOliveDark, 10, 0.25f);
    Label(Node("Caption", head->gameObject())->Stretch(22, 0, 22, 0)->gameObject(), "DISPATCHES", 22, kKhaki,
          TextAnchor::MiddleLeft, true);
    Label(Node("Count", head->gameObject())->Stretch(22, 0, 22, 0)->gameObject(), "8 new", 17, kBrassLight,
          TextAnchor::MiddleRight, true);
    RectTransform* view = Node("Viewport", frame->gameObject())->Stretch(14, 14, 14, 66);
    view->gameObject()->AddComponent<RectMask2D>();
    auto* viewImg = Panel(view, Color::Rgba8(0, 0, 0, 40), 6, 0);
    viewImg->raycastTarget = true;
    // Starts with zero height at the viewport's top edge; the fitter sets the height from the
    // rows, and the top pivot makes it grow downwards. Eight rows need 8 * 64 + 7 * 8 + 2 * 6 =
    // 580, while a canvas 720 high gives the viewport 420 - 14 - 66 = 340, so the list scrolls.
    RectTransform* content = Node("Content", view->gameObject())->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
    auto* list = content->gameObject()->AddComponent<VerticalLayoutGroup>();
    list->spacing = 8;
    list->padding = {6, 6, 6, 6};
    list->childForceExpandHeight = false;
    content->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    struct Row {
        const char* title;
        const char* detail;
        const char* value;
        Color badge;
    };
    const Row rows[] = {
        {"Ridge trench held", "Lane 2 - enemy assault repelled at dawn", "+120", kBrassLight},
        {"Supply convoy arrived", "Rations, wire and two mortar crates", "+3", kKhaki},
        {"Sniper spotted", "No man's land, north of the crater", "!", kRust},
        {"Reinforcements ready", "Rifle squad waiting at the depot", "x4", kBrass},
        {"Artillery on call", "Battery reports two salvos left", "2", kKhaki},
        {"Medals awarded", "Bravery under fire, second company", "+40", kBrassLight},
        {"Wire cut at lane 3", "Engineers request cover", "!", kRust},
        {"Mail from home", "Letters for the first platoon", "12", kKhaki},
    };
    // The bound, the number of rows and the "8 new" text in the header have to agree.
    for (int i = 0; i < 8; ++i)
        ListEntry(content->gameObject(), i, rows[i].title, rows[i].detail, rows[i].value, rows[i].badge);

    // Progress bar along the bottom.
    RectTransform* dock = Node("Progress", c)->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {-96, 92});
    Panel(dock, kSlateDark, 12, 0.15f, 2, kBrass, 5);
    Label(Node("Label", dock->gameObject())->Stretch(24, 50, 24, 8)->gameObject(), "Front line advance", 19, kKhaki,
          TextAnchor::MiddleLeft, true);
    Label(Node("Value", dock->gameObject())->Stretch(24, 50, 24, 8)->gameObject(), "62%", 19, kBrassLight,
          TextAnchor::MiddleRight, true);
    RectTransform* track = Node("Track", dock->gameObject())->Stretch(24, 16, 24, 48);
    Panel(track, Color::Rgba8(16, 20, 21), 12, 0.2f, 2, Color::Rgba8(70, 66, 50));
    // The inset of 3 keeps the fill clear of the track's border of 2. Progress is shown by the
    // fill amount, not by resizing this node, and the "62%" label is a separate literal to keep in
    // step.
    RectTransform* fill = Node("Fill", track->gameObject())->Stretch(3, 3, 3, 3);
    auto* bar2 = Panel(fill, Color::Rgba8(124, 132, 70), 10, 0.35f);
    bar2->type = ImageType::Filled;
    bar2->fillMethod = UiFillMethod::Horizontal;
    bar2->SetFillAmount(0.62f);
    bar2->style.innerGlow = 0.25f;
    // Tick marks over the bar.
    for (int i = 1; i < 10; ++i) {
        // Anchoring at a fraction of the track places a tick without knowing the width: i = 3 sits
        // at 30 percent. The float divisor is needed, as the integer i / 10 would be 0 throughout
        // this loop.
        RectTransform* tick =
            Node("Tick", track->gameObject())->Set({i / 10.f, 0}, {i / 10.f, 1}, {0.5f, 0.5f}, {0, 0}, {2, -10});
        // Panel turns pointer events on, so these thin overlays switch them off again.
        Panel(tick, Color{0, 0, 0, 0.35f}, 0, 0)->raycastTarget = false;
    }
}

}  // namespace

// Has to run before RunTrenchwork checks IsRegistered, or the scene name is reported as unknown.
// Build itself is only handed over here, not called.
void RegisterUiSampleScene() { SceneManager::Register("UiSampleScene", Build); }

}  // namespace engine
