#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/storage/Settings.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/director/SceneController.h"
#include "game/common/StartupHooks.h"
#include "game/data/BuildConfig.h"
#include "game/data/Items.h"
#include "game/services/APIController.h"
#include "game/services/ConsentManagementSystem.h"
#include "game/services/SocketController.h"
#include "game/sound/SoundController.h"
#include "game/startup/Main.h"
#include "game/startup/StartupScenes.h"
#include "game/storage/LocalStore.h"
#include "game/ui/widgets/ProgressPanelCtrl.h"
#include "game/ui/windows/UIController.h"

using namespace engine;

namespace {

const std::string kAsset = std::string(TW_TEST_BINARY_DIR) + "/assets/config/AppConfig.json";

TEST(ProgressPanel, ClampsFillsAndLabelsTruncatedPercent) {
    Engine engine;
    GameObject* root = GameObject::Create("bar");
    auto* filler = RectTransform::Create("Filler", root);
    filler->Set({0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0});
    auto* label = RectTransform::Create("Pct", root)->gameObject()->AddComponent<Text>();
    auto* panel = root->AddComponent<ProgressPanelCtrl>();
    panel->ProgressFiller = Ref<RectTransform>(filler);
    panel->PercentageText = Ref<Text>(label);
    struct Case {
        float value;
        float width;
        const char* text;
    };
    for (const Case& c :
         {Case{1.7f, 225, "100%"}, Case{-0.2f, 0, "0%"}, Case{0.999f, 224.775f, "99%"}, Case{0.5f, 112.5f, "50%"}}) {
        panel->SetProgress(c.value);
        EXPECT_NEAR(filler->sizeDelta.x, c.width, 1e-3) << c.value;
        EXPECT_EQ(label->text, c.text) << c.value;
    }
    // Without a label only the filler moves.
    panel->PercentageText.Reset();
    panel->SetProgress(0.2f);
    EXPECT_NEAR(filler->sizeDelta.x, 45, 1e-3);
}

// Drives the real start-up scenes headless, frame by frame.
class StartupTest : public ::testing::Test {
protected:
    // Runs once for the whole suite. The migration test does not use this fixture and registers
    // the scenes itself.
    static void SetUpTestSuite() { RegisterStartupScenes(); }
    void SetUp() override {
        Main::ResetForTests();
        // Keeps the settings in memory, so nothing stored by one test reaches the next.
        Main::paths.settings = ":memory:";
        Main::paths.configAsset = kAsset;
    }
    // Runs before the fixture's members are destroyed, so Main is reset while the engine still
    // exists.
    void TearDown() override {
        Main::ResetForTests();
        Main::paths = {};
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0 / 60);
    }
    Engine engine;
};

TEST_F(StartupTest, SequenceRunsInOrderAndTheBarStaysInItsBand) {
    std::vector<std::string> order;
    // Keeps just two messages out of the whole log. The comparison at the end therefore fails on a
    // wrong order, on a missing message and also on one that was logged twice.
    int token = Log::AddListener([&](const LogMessage& m) {
        if (m.text == "Items loaded" || m.text == "Battle director initialised") order.push_back(m.text);
    });
    engine.scenes().LoadScene("ConsentScene");
    Frames(1);  // a first run is asked
    ASSERT_NE(ConsentManagementSystem::instance, nullptr);
    ASSERT_TRUE(ConsentManagementSystem::instance->asking());
    // The loading scene waits for an answer, not for a yes: a refusal moves on as well.
    ConsentManagementSystem::instance->Choose(false);
    Frames(1);
    ASSERT_EQ(engine.scenes().activeScene().name(), "LoadingScene");
    ASSERT_NE(Main::instance, nullptr);
    EXPECT_TRUE(Main::appLoaded);
    ASSERT_NE(Items::instance, nullptr);
    ASSERT_NE(LocalStore::instance, nullptr);
    ProgressPanelCtrl* bar = Main::instance->ProgressPanel.Get();
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->progress(), 0.3f);  // records and user data are in

    // 418 frames are about 6.97 s, just short of the 7 s, so the bar must not have moved yet.
    Frames(7 * 60 - 2);  // the 7 s wait
    EXPECT_FLOAT_EQ(bar->progress(), 0.3f);
    bool reachedMain = false;
    // The two start at opposite ends, so the first sample can lower one and raise the other.
    float lowest = 1, highest = 0;
    // At most 600 frames, or 10 s, so that loading which never ends fails the assertion below and
    // does not hang the test.
    for (int i = 0; i < 600 && !reachedMain; ++i) {
        Frames(1);
        reachedMain = engine.scenes().activeScene().name() == "MainScene";
        // Sampling begins a few frames after the 7 s mark, when the bar has left 0.3. The bar
        // belongs to the loading scene, so it is not read once the main scene is active.
        if (!reachedMain && Time::time() > 7.05) {
            lowest = std::min(lowest, bar->progress());
            highest = std::max(highest, bar->progress());
        }
    }
    ASSERT_TRUE(reachedMain);
    EXPECT_GE(lowest, 0.4f);
    EXPECT_LT(highest, 1.0f);
    // Sound and director start at the end of the first frame of the main scene, in that order.
    ASSERT_NE(SceneController::instance, nullptr);
    ASSERT_NE(SoundController::instance, nullptr);
    Frames(1);
    EXPECT_EQ(SoundController::instance->soundEffectsSourceSlots().size(), 10u);
    EXPECT_EQ(SoundController::instance->musicSourceSlots().size(), 3u);
    EXPECT_TRUE(SceneController::instance->initialised());
    EXPECT_EQ(order, (std::vector<std::string>{"Items loaded", "Battle director initialised"}));
    Log::RemoveListener(token);

    // The backend pieces of the main scene: the client (switched off in this
    // build) drives the facade's connection-lost marker, hidden while the
    // connection is not lost; the socket placeholder is registered.
    ASSERT_NE(APIController::instance, nullptr);
    ASSERT_NE(UIController::instance, nullptr);
    EXPECT_NE(SocketController::instance, nullptr);
    GameObject* marker = UIController::instance->ConnectionLostComponent.Get();
    ASSERT_NE(marker, nullptr);
    EXPECT_FALSE(marker->activeSelf());
    // Compared with the build constant and not with a fixed value, so the check holds whichever
    // way the build is configured.
    EXPECT_EQ(APIController::instance->options.enabled, BuildConfig::inHouseServerEnabled);
    // The flag is set by hand in place of a real connection failure. The marker follows it during
    // the next frame, which is why a frame is stepped before each check.
    APIController::instance->connectionLost = true;
    Frames(1);
    EXPECT_TRUE(marker->activeSelf());
    APIController::instance->connectionLost = false;
    Frames(1);
    EXPECT_FALSE(marker->activeSelf());

    // A second Main in a later scene starts nothing and leaves the first registered.
    Main* first = Main::instance;
    GameObject::Create("Main2")->AddComponent<Main>();
    EXPECT_EQ(Main::instance, first);
}

TEST_F(StartupTest, AConfigurationThatCannotBeReadStopsStartUp) {
    Main::paths.configAsset = ::testing::TempDir() + "no_such_asset.json";
    Log::SetEcho(false);
    // The configuration is read inside LoadScene, so the result can be checked without stepping a
    // frame. The log echo is off just for this call, where an error is expected.
    engine.scenes().LoadScene("LoadingScene");
    Log::SetEcho(true);
    EXPECT_FALSE(Main::appLoaded);
    EXPECT_EQ(LocalStore::instance->xp(), 0);  // nothing was loaded over the fresh store
    // 10 s is longer than the 7 s wait of a normal start, so a sequence that was still running
    // would have got past the wait.
    Frames(60 * 10);
    EXPECT_EQ(engine.scenes().activeScene().name(), "LoadingScene");
}

TEST(StartupMigration, CampaignWinsMoveToDDayOnlyWhenAhead) {
    struct Case {
        int campaignWins;  // -1: not stored
        int ddayWins;      // -1: not stored
        int expectedDDay;  // -1: left as first load stores it
    };
    const std::vector<Case> cases = {
        {100, -1, 100},  {81, -1, -1},                   // behind D-Day's first value (its first mission - 1): kept
        {80, -1, -1},    {-1, -1, -1}, {100, 110, 110},  // a player who has since won more D-Day missions keeps them
        {110, 100, 110},
    };
    for (const Case& c : cases) {
        Main::ResetForTests();
        // One file per process: another build's run of this test may share the folder.
        const std::string path = ::testing::TempDir() + "migration-" + std::to_string(::getpid()) + ".db";
        std::remove(path.c_str());
        int firstLoadDDay = 0;
        {
            Settings s(path);
            if (c.campaignWins >= 0) s.SetInt("campaign_wins", c.campaignWins);
            if (c.ddayWins >= 0) s.SetInt("dday_wins", c.ddayWins);
        }
        {
            Engine engine;
            RegisterStartupScenes();
            Main::paths = {path, kAsset};
            engine.scenes().LoadScene("LoadingScene");
            firstLoadDDay = LocalStore::instance->GetDataInt("dday_wins", -99);
            Main::ResetForTests();
        }
        Settings s(path);
        if (c.expectedDDay >= 0) EXPECT_EQ(s.GetInt("dday_wins", -99), c.expectedDDay) << c.campaignWins;
        else EXPECT_EQ(s.GetInt("dday_wins", -99), firstLoadDDay) << c.campaignWins;
        Main::paths = {};
    }
}

TEST_F(StartupTest, RestartWithResetClearsTheStoreBeforeTheMenu) {
    engine.scenes().LoadScene("LoadingScene");
    LocalStore::instance->SetCoinCount(777);
    std::vector<std::string> calls;
    StartupHooks::Get().windows.closeAllWindows = [&] { calls.push_back("close"); };
    StartupHooks::Get().windows.showMainMenuWindow = [&] {
        calls.push_back("menu:" + std::to_string(LocalStore::instance->coinCount()));
    };
    Main::instance->Restart(false);
    EXPECT_EQ(LocalStore::instance->coinCount(), 777);
    Main::instance->Restart(true);
    EXPECT_NE(LocalStore::instance->coinCount(), 777);
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[1], "menu:777");
    EXPECT_NE(calls[3], "menu:777");
    StartupHooks::Get().windows = {};
}

}  // namespace
