/*
 * Builds the main scene's interface tree in code and hands its parts to the two components that
 * drive it. Nodes are created from back to front, since a later sibling is drawn over an earlier
 * one: backgrounds, windows, shared counters and buttons, previews, then pop-ups. WindowController
 * sits on the canvas root and switches the chrome, while UIController gets an object of its own
 * and references into the same tree. Both objects stay inactive while their fields are filled.
 * Chrome buttons and the pop-up blocker look up their target at the moment of the tap, because
 * they are built before it exists.
 */
#include "game/ui/windows/WindowCanvas.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/ui/localization/SafeAreaPanelCtrl.h"
#include "game/ui/localization/ScaleWidthCamera.h"
#include "game/ui/widgets/ConnectionLostComponent.h"
#include "game/ui/widgets/CountDownTimerCtrl.h"
#include "game/ui/widgets/ResourcePanelCtrl.h"
#include "game/ui/windows/UIController.h"
#include "game/ui/windows/WindowController.h"
#include "game/ui/windows/WindowStyle.h"

using namespace engine;
using S = WindowStyle;

namespace {

// The names in <assets>/art/ui/index.json (written by the baker).
std::vector<std::string> BakedPictureNames() {
    // A missing file, malformed JSON and a missing "pictures" array each end in a warning and an
    // empty list, so the interface is still built and merely has no baked names to look up.
    std::vector<std::string> names;
    const std::string path = io::Join(io::AssetsPath(), "art/ui/index.json");
    auto text = io::ReadText(path);
    if (!text) {
        Log::Warning("No interface art index at " + path);
        return names;
    }
    // The false argument turns exceptions off. Malformed text then gives a discarded value, for
    // which is_object() is false, so it takes the same path as JSON of the wrong shape.
    const auto index = nlohmann::json::parse(*text, nullptr, false);
    // The order matters: index is const, and operator[] on a const object is undefined for a key
    // that is not there, so contains has to be asked first.
    if (!index.is_object() || !index.contains("pictures") || !index["pictures"].is_array()) {
        Log::Warning("The interface art index " + path + " is not readable");
        return names;
    }
    // An entry that is not a string is skipped by itself: ["a", 3, "b"] gives "a" and "b".
    for (const auto& name : index["pictures"])
        if (name.is_string()) names.push_back(name.get<std::string>());
    return names;
}

// A shared resource counter: icon and count, read from the player store and
// redrawn on its change event; a tap goes to the counter's handler.
GameObject* ResourcePanel(GameObject* parent, const char* name, const char* icon, float x, int resourceId,
                          void (ResourcePanelCtrl::*onTap)()) {
    // Anchor and pivot are both at the middle of the left edge, so x is where the counter's left
    // side lies in the strip and 170 is its width.
    RectTransform* rt = S::Node(name, parent)->Set({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {x, 0}, {170, 50});
    S::Panel(rt, S::kSlateDark.WithAlpha(0.9f), 12, 0.25f, 2, S::kBrass, 3, true);
    S::Picture(rt->gameObject(), "Icon", icon, {44, 44}, {26, 0}, {0, 0.5f}, S::kBrass);
    // The 56-unit inset keeps the right-aligned number clear of the icon at the left end.
    Text* count = S::Label(S::Node("CountText", rt->gameObject())->Stretch(56, 0, 14, 0), "0", 24, S::kKhaki,
                           TextAnchor::MiddleRight, true);
    auto* counter = rt->gameObject()->AddComponent<ResourcePanelCtrl>();
    counter->resourceItemId = resourceId;
    counter->CountText = Ref<Text>(count);
    // Fuel alone gets the two extra parts below; on the other counters UnlimitedLabel and Timer
    // stay empty. The label fills the same rectangle as the count, so it starts hidden, as the two
    // would overlap if shown together.
    if (resourceId == ResourcePanelCtrl::kFuel) {
        Text* unlimited = S::Label(S::Node("UnlimitedLabel", rt->gameObject())->Stretch(56, 0, 14, 0), "UNLIMITED", 18,
                                   S::kKhaki, TextAnchor::MiddleRight, true);
        unlimited->gameObject()->SetActive(false);
        counter->UnlimitedLabel = Ref<GameObject>(unlimited->gameObject());
        // The time to the next unit of fuel, under the counter while it refills.
        RectTransform* timer = S::Node("Timer", rt->gameObject())->Set({0, 0}, {1, 0}, {0.5f, 1}, {0, -2}, {0, 24});
        Text* timerText = S::Label(timer, "", 18, S::kKhaki, TextAnchor::MiddleCenter, true);
        timerText->shadowOffset = {0, -2};
        auto* countDown = timer->gameObject()->AddComponent<CountDownTimerCtrl>();
        countDown->TimerText = Ref<Text>(timerText);
        timer->gameObject()->SetActive(false);
        counter->Timer = Ref<CountDownTimerCtrl>(countDown);
    }
    // The tap handler holds a Ref and tests it, so a tap that arrives after the counter is gone
    // does nothing. Passing the handler as a member pointer lets this one builder serve counters
    // that react differently.
    Ref<ResourcePanelCtrl> self(counter);
    rt->gameObject()->AddComponent<Button>()->onClick.Add([self, onTap] {
        if (self) (self.Get()->*onTap)();
    });
    return rt->gameObject();
}

// Makes a 64 x 64 button hanging from the top left corner, x units in. The handler is called on
// the WindowController that is current at the click, not on one captured here: the buttons are
// built before that component is added to the root.
GameObject* ChromeButton(GameObject* root, const char* name, const char* icon, float x,
                         void (WindowController::*handler)()) {
    RectTransform* rt = S::Node(name, root)->Set({0, 1}, {0, 1}, {0, 1}, {x, -12}, {64, 64});
    S::Panel(rt, S::kOlive, 14, 0.35f, 3, S::kBrass, 4, true);
    S::Picture(rt->gameObject(), "Icon", icon, {44, 44}, {0, 0});
    auto* button = rt->gameObject()->AddComponent<Button>();
    button->transition = SelectableTransition::Scale;
    button->onClick.Add([handler] {
        if (WindowController::instance) (WindowController::instance->*handler)();
    });
    return rt->gameObject();
}

}  // namespace

void BuildWindowCanvas() {
    GameObject* root = GameObject::Create("WindowCanvas");
    // Stays inactive until the references are set further down. WindowController::Awake hides the
    // chrome through them and skips empty ones, so waking it early would leave buttons and
    // counters showing.
    root->SetActive(false);
    auto* canvas = root->AddComponent<Canvas>();
    // Laid out for 1280 x 720 like the loading screen and the battle overlay;
    // blending width and height keeps at least 640 x 640 units on any shape
    // from square to 20:9.
    canvas->referenceResolution = {1280, 720};
    canvas->matchWidthOrHeight = 0.5f;
    canvas->sortingOrder = 10;
    // The reference follows the screen's shape; the main scene gives it the battle camera too.
    auto* fitting = root->AddComponent<ScaleWidthCamera>();
    fitting->scaler = Ref<Canvas>(canvas);
    fitting->bands = ScaleWidthCamera::Battle();

    // The facade's interface background between battles, under everything.
    RectTransform* menuBg = S::Node("InterfaceBG", root)->Stretch();
    S::Panel(menuBg, S::kSky, 0, 0.45f);
    S::Panel(S::Node("Ground", menuBg->gameObject())->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 150}),
             Color::Rgba8(48, 42, 33), 0, 0.3f);

    // The message log of the battle: up to three lines under the overlay's top strip, below the windows.
    RectTransform* log = S::Node("MessageLogContainer", root)->Set({0, 1}, {0, 1}, {0, 1}, {16, -138}, {520, 100});
    auto* column = log->gameObject()->AddComponent<VerticalLayoutGroup>();
    column->spacing = 4;
    // Lines keep their own height and stack from the top; forced expansion would spread one or two
    // lines over the whole 100 units.
    column->childForceExpandHeight = false;
    column->childAlignment = TextAnchor::UpperLeft;

    // This is the backdrop WindowController switches for each window, not the facade's BG, which
    // is the InterfaceBG node above. It comes before Overlay so that it lies under the windows.
    RectTransform* bg = S::Node("BG", root)->Stretch();
    S::Panel(bg, S::kSlateDark, 0, 0.35f, 0, S::kBrass, 0, true);  // blocks the battle under the screens
    RectTransform* overlay = S::Node("Overlay", root)->Stretch();
    overlay->gameObject()->AddComponent<SafeAreaPanelCtrl>();  // windows keep clear of notches and corners

    // The strip hangs from the top right corner and comes after Overlay, so the counters draw over
    // an open window. With a width of 170 they cover 20 to 190, 210 to 380 and 410 to 580 of its
    // 600 units. ShowCoinResourcePanel moves the strip as a whole.
    RectTransform* resources = S::Node("ResourcePanel", root)->Set({1, 1}, {1, 1}, {1, 1}, {0, 0}, {600, 74});
    GameObject* cash = ResourcePanel(resources->gameObject(), "CashResourcePanel", "cash_icon", 20,
                                     ResourcePanelCtrl::kCash, &ResourcePanelCtrl::OnClickCashResourcePanel);
    GameObject* fuel = ResourcePanel(resources->gameObject(), "FuelResourcePanel", "fuel_icon", 210,
                                     ResourcePanelCtrl::kFuel, &ResourcePanelCtrl::OnClickFuelResourcePanel);
    GameObject* coin = ResourcePanel(resources->gameObject(), "CoinResourcePanel", "coin_icon", 410,
                                     ResourcePanelCtrl::kCoins, &ResourcePanelCtrl::OnClickCoinResourcePanel);
    coin->SetTag("CoinText");  // the main menu finds the shared coin counter by it
    RectTransform* title = S::Node("TitleText", root)->Set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -14}, {360, 60});
    Text* titleText = S::Label(title, "", 34, S::kKhaki, TextAnchor::MiddleCenter, true);
    titleText->shadowOffset = {0, -3};
    // Back covers 16 to 80 and home 92 to 156, which leaves 12 units between them.
    GameObject* back = ChromeButton(root, "BackButton", "icon_back", 16, &WindowController::OnClickBackButton);
    GameObject* home = ChromeButton(root, "HomeButton", "icon_home", 92, &WindowController::OnClickHomeButton);

    // Parent of the previews that ShowArmatureUIPrefab creates. Its place in the order puts them
    // over the windows and under the pop-ups.
    RectTransform* previews = S::Node("ArmatureUIPrefabPlaceHolder", root);
    // The last layer, so it covers the chrome as well. Besides pop-ups it takes the windows whose
    // options set popupOverlay.
    RectTransform* popup = S::Node("PopupOverlay", root)->Stretch();
    popup->gameObject()->AddComponent<SafeAreaPanelCtrl>();
    // As the first child of the pop-up layer it lies under whatever is added there later. It dims
    // the screen, and a tap that misses the pop-up lands here and closes it.
    RectTransform* blocker = S::Node("PopupBlocker", popup->gameObject())->Stretch();
    S::Panel(blocker, Color{0, 0, 0, 0.35f}, 0, 0, 0, S::kBrass, 0, true);
    blocker->gameObject()->AddComponent<Button>()->onClick.Add([] {
        if (UIController::instance) UIController::instance->HidePopup();
    });
    blocker->gameObject()->SetActive(false);

    auto* windows = root->AddComponent<WindowController>();
    windows->Overlay = Ref<GameObject>(overlay->gameObject());
    windows->BG = Ref<GameObject>(bg->gameObject());
    windows->PopupOverlay = Ref<GameObject>(popup->gameObject());
    windows->ArmatureUIPrefabPlaceHolder = Ref<GameObject>(previews->gameObject());
    windows->BackButton = Ref<GameObject>(back);
    windows->HomeButton = Ref<GameObject>(home);
    windows->ResourcePanel = Ref<RectTransform>(resources);
    windows->CashResourcePanel = Ref<GameObject>(cash);
    windows->CoinResourcePanel = Ref<GameObject>(coin);
    windows->FuelResourcePanel = Ref<GameObject>(fuel);
    windows->TitleText = Ref<Text>(titleText);
    root->SetActive(true);

    // The facade is filled while inactive, like the root, and is activated after it so that the
    // window controller is in place first.
    GameObject* facade = GameObject::Create("UIController");
    facade->SetActive(false);
    auto* ui = facade->AddComponent<UIController>();
    ui->BG = Ref<GameObject>(menuBg->gameObject());
    ui->MessageLogContainer = Ref<GameObject>(log->gameObject());
    ui->PopupOverlay = Ref<GameObject>(popup->gameObject());
    ui->PopupBlocker = Ref<GameObject>(blocker->gameObject());
    ui->ConnectionLostComponent = Ref<GameObject>(ConnectionLostComponent::Create()->gameObject());
    ui->bakedPictures = BakedPictureNames();
    // The index is the Data::SkinColor value, so the order of these four entries has to follow
    // that enum; inserting one in the middle would recolour the skins after it.
    ui->skinColors = {Color::White(), Color::Rgba8(236, 206, 92), Color::Rgba8(206, 84, 66),
                      Color::Rgba8(92, 136, 214)};
    ui->couragePointsColor = Color::Rgba8(236, 196, 84);
    ui->ragePointsColor = Color::Rgba8(222, 92, 64);
    ui->coinColor = Color::Rgba8(240, 204, 96);
    ui->fuelColor = Color::Rgba8(150, 196, 110);
    ui->xpColor = Color::Rgba8(120, 180, 230);
    facade->SetActive(true);
}
