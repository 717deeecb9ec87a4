#include "game/startup/StartupScenes.h"

#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/io/Files.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilders.h"
#include "engine/ui/UiImage.h"
#include "game/battle/decor/RainItemCtrl.h"
#include "game/battle/director/SceneController.h"
#include "game/battle/opponent/AIController.h"
#include "game/battle/stage/CameraController.h"
#include "game/battle/stage/StageItemBaseCtrl.h"
#include "game/common/UtilsCommon.h"
#include "game/data/BuildConfig.h"
#include "game/multiplayer/MultiplayerController.h"
#include "game/render/SceneItemRenderTemplates.h"
#include "game/screens/army/DeckWindowCtrl.h"
#include "game/screens/battle/BattleWindowTemplates.h"
#include "game/screens/custom/CustomBattleWindowCtrl.h"
#include "game/screens/lobby/LobbyWindows.h"
#include "game/screens/map/MapWindowTemplates.h"
#include "game/screens/menu/MenuWindows.h"
#include "game/screens/shop/RewardWindows.h"
#include "game/screens/social/SocialTemplates.h"
#include "game/screens/tutorials/TutorialController.h"
#include "game/screens/tutorials/TutorialTemplates.h"
#include "game/services/APIController.h"
#include "game/services/AdController.h"
#include "game/services/AnalyticsController.h"
#include "game/services/Banner.h"
#include "game/services/CloudServicesController.h"
#include "game/services/ConsentManagementSystem.h"
#include "game/services/GameServicesController.h"
#include "game/services/InAppReviewController.h"
#include "game/services/MediationController.h"
#include "game/services/PassiveComponents.h"
#include "game/services/PlatformServices.h"
#include "game/services/PlayServicesController.h"
#include "game/services/RemoteValues.h"
#include "game/services/SocketController.h"
#include "game/services/WorldClock.h"
#include "game/sound/SoundController.h"
#include "game/startup/Main.h"
#include "game/ui/localization/LocalizationController.h"
#include "game/ui/localization/LocalizationText.h"
#include "game/ui/localization/ScaleWidthCamera.h"
#include "game/ui/localization/VersionPrint.h"
#include "game/ui/overlay/OverlayTemplates.h"
#include "game/ui/widgets/ConnectionLostComponent.h"
#include "game/ui/widgets/ProgressPanelCtrl.h"
#include "game/ui/windows/DebugListener.h"
#include "game/ui/windows/WindowCanvas.h"
#include "game/ui/windows/WindowController.h"

using namespace engine;

namespace {

constexpr Color kSky = Color::Rgba8(52, 60, 62);
constexpr Color kDusk = Color::Rgba8(92, 96, 84);
constexpr Color kEarth = Color::Rgba8(48, 42, 33);
constexpr Color kOliveDark = Color::Rgba8(58, 66, 38);
constexpr Color kOlive = Color::Rgba8(128, 138, 82);
constexpr Color kKhaki = Color::Rgba8(206, 193, 150);
constexpr Color kKhakiDim = Color::Rgba8(160, 150, 116);
constexpr Color kBrass = Color::Rgba8(186, 150, 70);
constexpr Color kSlateDark = Color::Rgba8(27, 33, 35);

UiImage* Panel(RectTransform* rt, Color color, float radius, float shade, float border = 0,
               Color borderColor = kBrass) {
    return MakePanel(rt, color, radius, shade, border, borderColor);
}

Text* Label(RectTransform* rt, const std::string& s, int size, Color color, TextAnchor align, bool bold) {
    Text* t = MakeLabel(rt, s, size, color, align, bold);
    t->shadowOffset = {0, -2};
    return t;
}

// A soldier silhouette from the baked art, darkened against the dusk.
void Silhouette(GameObject* parent, const std::string& frame, Vector2 pos, float height, bool flip) {
    auto texture = Texture::LoadPng(io::Join(io::AssetsPath(), "art/soldier/" + frame + ".png"));
    if (!texture) return;
    RectTransform* rt = RectTransform::Create("Soldier", parent);
    const float aspect = float(texture->width()) / float(texture->height());
    rt->Set({0, 0}, {0, 0}, {0.5f, 0}, pos, {height * aspect, height});
    if (flip) rt->SetLocalScale({-1, 1});
    auto* img = rt->gameObject()->AddComponent<UiImage>();
    img->sprite = Sprite::Create(texture);
    img->color = Color::Rgba8(24, 26, 22, 235);
    img->raycastTarget = false;
}

// The loading screen's dusk backdrop: sky, horizon glow, ground, soldiers and the title.
// `framed`: the soldiers stand clear of a form in the middle.
void Backdrop(GameObject* root, bool framed = false) {
    Panel(RectTransform::Create("Sky", root)->Stretch(), kSky, 0, 0.45f);
    // Dusk light on the horizon, fading up into the sky.
    for (int i = 0; i < 6; ++i)
        Panel(
            RectTransform::Create("Glow", root)->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 150}, {0, 60.f + 45.f * float(i)}),
            kDusk.WithAlpha(0.22f), 0, 0);
    Panel(RectTransform::Create("Ground", root)->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 190}), kEarth, 0, 0.3f);
    if (framed) {
        Silhouette(root, "walk_02", {125, 150}, 190, false);
        Silhouette(root, "idle_00", {1130, 155}, 185, true);
    } else {
        Silhouette(root, "walk_02", {250, 150}, 190, false);
        Silhouette(root, "shoot_01", {420, 160}, 180, false);
        Silhouette(root, "idle_00", {1040, 155}, 185, true);
    }

    RectTransform* title = RectTransform::Create("Title", root)->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -120}, {0, 120});
    Label(title, "TRENCHWORK", 88, kKhaki, TextAnchor::MiddleCenter, true)->shadowOffset = {0, -4};
}

// The consent gate: the backdrop of the loading screen and, on a first run,
// the form that asks whether data may leave the device.
void BuildConsentScene(Scene&) {
    GameObject* root = GameObject::Create("ConsentCanvas");
    auto* canvas = root->AddComponent<Canvas>();
    canvas->referenceResolution = {1280, 720};
    canvas->matchWidthOrHeight = 0.5f;
    Backdrop(root, true);

    RectTransform* form =
        RectTransform::Create("ConsentForm", root)->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -60}, {760, 360});
    MakePanel(form, kSlateDark.WithAlpha(0.94f), 14, 0.25f, 3, kBrass, 6, true);
    GameObject* formObject = form->gameObject();
    Label(RectTransform::Create("Heading", formObject)->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -22}, {-60, 50}),
          "BEFORE YOU DEPLOY", 36, kKhaki, TextAnchor::MiddleCenter, true);
    Panel(RectTransform::Create("Rule", formObject)->Set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -80}, {560, 3}),
          kBrass.WithAlpha(0.7f), 1, 0);
    Label(RectTransform::Create("Body", formObject)->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -98}, {-90, 150}),
          "Trenchwork can send anonymous game events to its server, fetch battle settings from it and "
          "show ads chosen for you. Nothing leaves this device unless you agree, and you can play either way.",
          22, kKhakiDim, TextAnchor::UpperCenter, false);
    ConsentManagementSystem* gate = nullptr;
    auto button = [&](const char* name, const char* label, float x, Color color, bool accept) {
        RectTransform* rt =
            RectTransform::Create(name, formObject)->Set({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {x, 30}, {250, 64});
        MakePanel(rt, color, 12, 0.35f, 2, kBrass, 4, true);
        Label(RectTransform::Create("Label", rt->gameObject())->Stretch(), label, 28, kKhaki, TextAnchor::MiddleCenter,
              true);
        rt->gameObject()->AddComponent<Button>()->onClick.Add([accept] {
            if (ConsentManagementSystem::instance) ConsentManagementSystem::instance->Choose(accept);
        });
    };
    button("AcceptButton", "ACCEPT", -145, kOlive, true);
    button("RefuseButton", "REFUSE", 145, kOliveDark, false);
    formObject->SetActive(false);  // shown only when the player is asked

    GameObject* consent = GameObject::Create("ConsentManagementSystem");
    consent->SetActive(false);
    gate = consent->AddComponent<ConsentManagementSystem>();
    gate->Form = Ref<GameObject>(formObject);
    consent->SetActive(true);
}

// The languages and their fonts, for the scene's texts and the settings' language picker.
void BuildLocalizationController() {
    GameObject* localization = GameObject::Create("LocalizationController");
    localization->SetActive(false);
    auto* controller = localization->AddComponent<LocalizationController>();
    controller->localizedLanguages = LocalizationController::GameLanguages();
    if (auto table = io::ReadText(LocalizationController::GameTablePath()))
        controller->localizationData = std::move(*table);
    else
        Log::Warning("No localisation table at " + LocalizationController::GameTablePath() + "; texts stay in English");
    localization->SetActive(true);
}

void BuildLoadingScene(Scene&) {
    GameObject* root = GameObject::Create("LoadingCanvas");
    auto* canvas = root->AddComponent<Canvas>();
    canvas->referenceResolution = {1280, 720};
    canvas->matchWidthOrHeight = 0.5f;

    Backdrop(root);
    RectTransform* sub = RectTransform::Create("Subtitle", root)->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -225}, {0, 40});
    Text* subtitle = Label(sub, "Hold the line. Take the next trench.", 24, kKhakiDim, TextAnchor::MiddleCenter, false);

    // The progress bar: a framed track, the filler anchored at its left edge, the percentage beside it.
    RectTransform* bar =
        RectTransform::Create("ProgressPanel", root)->Set({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 70}, {660, 44});
    Panel(bar, kSlateDark, 10, 0.2f, 3, kBrass);
    RectTransform* track = RectTransform::Create("Track", bar->gameObject())->Stretch(8, 8, 8, 8);
    Panel(track, Color::Rgba8(18, 22, 23), 5, 0.1f);
    RectTransform* filler =
        RectTransform::Create("Filler", track->gameObject())->Set({0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0});
    Panel(filler, kOlive, 5, 0.3f);
    RectTransform* pct =
        RectTransform::Create("Percentage", bar->gameObject())->Set({1, 0.5f}, {1, 0.5f}, {0, 0.5f}, {16, 0}, {90, 40});
    Text* percentage = Label(pct, "0%", 24, kKhaki, TextAnchor::MiddleLeft, true);
    RectTransform* caption =
        RectTransform::Create("Caption", bar->gameObject())->Set({0, 1}, {1, 1}, {0.5f, 0}, {0, 8}, {0, 30});
    Text* captionText = Label(caption, "Preparing the front...", 20, kKhakiDim, TextAnchor::MiddleCenter, false);
    // With localisation switched off the texts carry no holder and show as written.
    if constexpr (BuildConfig::localizationEnabled) {
        subtitle->gameObject()->AddComponent<LocalizationText>();
        captionText->gameObject()->AddComponent<LocalizationText>();
    }

    RectTransform* version = RectTransform::Create("Version", root)->Set({1, 0}, {1, 0}, {1, 0}, {-16, 8}, {240, 24});
    Text* versionText = Label(version, "", 16, kKhakiDim, TextAnchor::MiddleRight, false);
    version->gameObject()->AddComponent<VersionPrint>()->VersionText = Ref<Text>(versionText);

    auto* progress = bar->gameObject()->AddComponent<ProgressPanelCtrl>();
    progress->ProgressFiller = Ref<RectTransform>(filler);
    progress->PercentageText = Ref<Text>(percentage);
    progress->Text = Ref<Text>(captionText);
    progress->fillerFullWidth = 660 - 16;

    // Main is built last so its Awake finds the bar.
    GameObject* mainObject = GameObject::Create("Main");
    mainObject->SetActive(false);
    auto* main = mainObject->AddComponent<Main>();
    main->ProgressPanel = Ref<ProgressPanelCtrl>(progress);
    mainObject->SetActive(true);

    // After Main, so the player store holds the stored language when the table is read.
    BuildLocalizationController();
}

// The platform services: ads, remote values, analytics, the game services and
// the cloud flow, the review prompt, and the components without behaviour.
void BuildPlatformServices() {
    auto* app = Application::Current();
    PlatformServices& services = PlatformServices::Get();
    services.InstallDesktop(&Main::ProcessSettings(), app ? &app->http() : nullptr);
    if (!UtilsCommon::internetReachable && services.network)
        UtilsCommon::internetReachable = [] {
            auto& network = PlatformServices::Get().network;
            return !network || network->IsReachable();
        };
    GameObject::Create("MediationController")->AddComponent<MediationController>();
    GameObject::Create("AdController")->AddComponent<AdController>();
    GameObject::Create("Banner")->AddComponent<Banner>();
    GameObject::Create("RemoteValues")->AddComponent<RemoteValues>();
    GameObject::Create("AnalyticsController")->AddComponent<AnalyticsController>();
    GameObject::Create("RemoteSettingsController")->AddComponent<RemoteSettingsController>();
    GameObject::Create("RemoteConfigController")->AddComponent<RemoteConfigController>();
    GameObject::Create("LocalNotificationController")->AddComponent<LocalNotificationController>();
    GameObject::Create("RemoteNotificationController")->AddComponent<RemoteNotificationController>();
    GameObject::Create("GameServicesController")->AddComponent<GameServicesController>();
    GameObject::Create("PlayServicesController")->AddComponent<PlayServicesController>();
    GameObject::Create("CloudServicesController")->AddComponent<CloudServicesController>();
    GameObject::Create("InAppReviewController")->AddComponent<InAppReviewController>();
    GameObject::Create("NetworkConnectivityController")->AddComponent<NetworkConnectivityController>();
    GameObject::Create("Store")->AddComponent<Store>();
}

void BuildMainScene(Scene&) {
    // The camera rig: shakes move the rig, pans move the camera inside it.
    GameObject* rig = GameObject::Create("CameraRig");
    rig->transform().SetLocalPosition({0, 1.5f, -10});
    GameObject* cameraObject = GameObject::Create("Main Camera", rig);
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->orthographicSize = 5;
    camera->backgroundColor = kSky;
    auto* cameraController = rig->AddComponent<CameraController>();
    cameraController->MainCamera = Ref<Camera>(camera);

    GameObject* stageContainer = GameObject::Create("StageContainer");
    GameObject* bgContainer = GameObject::Create("StageItemBGContainer");
    GameObject* directorObject = GameObject::Create("SceneController");
    directorObject->SetActive(false);
    SceneItemRenderTemplates::Install();
    auto* director = directorObject->AddComponent<SceneController>();
    director->StageContainer = Ref<GameObject>(stageContainer);
    director->StageItemBGContainer = Ref<GameObject>(bgContainer);
    director->StageItemBase = "StageItemBase";
    director->stagePrefabs = {"StageItemBossBase"};
    director->stageItemBGPrefabs = StageBackgroundNames();
    director->dynamicsItemPrefabs = DecorTemplateNames();
    GameObject* units = GameObject::Create("SceneItemContainer");
    director->userUnitsPooler.container = Ref<GameObject>(units);
    director->enemyUnitsPooler.container = Ref<GameObject>(units);
    directorObject->SetActive(true);

    GameObject::Create("AIController")->AddComponent<AIController>();
    GameObject::Create("TutorialController")->AddComponent<TutorialController>();
    GameObject::Create("MultiplayerController")->AddComponent<MultiplayerController>();

    GameObject* soundObject = GameObject::Create("SoundController");
    auto* sound = soundObject->AddComponent<SoundController>();
    sound->AudioListenerObject = Ref<GameObject>(GameObject::Create("AudioListener", soundObject));
    sound->sounds = Audio::LoadAllClips();

    BuildWindowCanvas();
    // The window canvas frames the battle camera by the screen's shape.
    if (WindowController::instance)
        if (auto* fitting = WindowController::instance->GetComponent<ScaleWidthCamera>())
            fitting->MainCamera = Ref<Camera>(camera);
    BuildLocalizationController();

    // The backend client (kept over scene loads; it wires the player store's
    // backend posts and drives the facade's connection-lost marker), the
    // socket placeholder and the world time.
    GameObject* apiObject = GameObject::Create("APIController");
    apiObject->SetActive(false);
    apiObject->AddComponent<APIController>()->hooks.showConnectionLost = &ConnectionLostComponent::ShowOnFacade;
    apiObject->SetActive(true);
    GameObject::Create("SocketController")->AddComponent<SocketController>();
    GameObject::Create("WorldClock")->AddComponent<WorldClock>();
    BuildPlatformServices();
    DebugListener::Create();  // the log console of development runs
}

}  // namespace

void RegisterStartupScenes() {
    SceneManager::Register("ConsentScene", BuildConsentScene);
    SceneManager::Register("LoadingScene", BuildLoadingScene);
    SceneManager::Register("MainScene", BuildMainScene);
    RegisterStageTemplates();
    RegisterDecorTemplates();
    RegisterInterfaceTemplates();
}

void RegisterInterfaceTemplates() {
    RegisterOverlayTemplates();
    RegisterSocialTemplates();
    RegisterBattleWindowTemplates();
    RegisterMapWindowTemplates();
    RegisterArmyWindowTemplates();
    RegisterRewardWindowTemplates();
    RegisterLobbyTemplates();
    RegisterMenuTemplates();
    RegisterCustomBattleTemplates();
    RegisterTutorialTemplates();
}
