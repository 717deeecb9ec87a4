/*
 * Checks the game's shared helpers and the player-dependent unlock rules against small worlds
 * built in the tests. The store tests share a fixture that loads a hand-made configuration and
 * puts a fresh player store over it; they then change experience, wins or flags and watch locks,
 * the deck and bosses react. The helper tests create an engine where they need one and step it by
 * hand, so waits and pointer queries depend on the steps taken. Time scale and pointer input are
 * static state, which the tests that change them put back.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "game/common/Extensions.h"
#include "game/common/UtilsCommon.h"
#include "game/data/AppConfig.h"
#include "game/data/Items.h"
#include "game/storage/ItemsStoreCatalog.h"
#include "game/storage/LocalStore.h"
#include "game/storage/StoreProgress.h"
#include "game/storage/UnitRules.h"

namespace {

// LevelValuesAndBosses derives its expected numbers from these ranges: 10 to 30 hit points, 100 to
// 500 health and a single speed.
Data::SceneItemData Unit(int id, int unlockRank, bool vehicle = false, int hireCost = -1) {
    Data::SceneItemData unit;
    unit.itemId = id;
    unit.unlockRank = unlockRank;
    unit.isVehicle = vehicle;
    unit.hireCost.costType = hireCost;
    unit.hitPoints = 10;
    unit.hitPointsMax = 30;
    unit.healthPoints = 100;
    unit.healthPointsMax = 500;
    unit.speed = 1.5f;
    return unit;
}

// Each id is stored with its position as the value, so {56, 57} becomes 56 with 0 and 57 with 1.
Data::MarketItemData Market(int id, const std::vector<int>& ids) {
    Data::MarketItemData market;
    market.itemId = id;
    for (size_t i = 0; i < ids.size(); ++i) market.itemsData.Add(ids[i], int(i));
    return market;
}

// The configuration store over a tiny asset, with the player store on top of
// it as start-up wires them.
class ConfiguredStore : public ::testing::Test {
public:
    // Members are constructed in declaration order and the later ones are handed the earlier ones,
    // so this order must stay. GoogleTest builds a new fixture object for each test, so experience
    // or wins set in one do not reach the next.
    Items items;
    engine::Settings settings{":memory:"};
    ItemsStoreCatalog catalog{items};
    LocalStore store{settings, catalog};
    StoreProgress progress{store};

    void SetUp() override {
        auto config = std::make_shared<AppConfig>();
        // These thresholds make 0 XP rank 1 and 100 XP rank 2, the step the tests take with
        // SetXp(100).
        for (int threshold : {0, 100, 300}) {
            Data::PlayerLevelItemData level;
            level.requiredXP = threshold;
            config->playerLevelItems.push_back(level);
        }
        for (int i = 0; i < 5; ++i) config->unitLevelItems.push_back({});
        for (int i = 0; i < 4; ++i) {
            Data::UnitLevelItemData level;
            level.itemId = 600 + i;
            config->bossLevelItems.push_back(level);
        }
        // Unit 226 is in no market list and is here as the unit linked to boss 230. Vehicle 263
        // asks for rank 5, which must not matter, since vehicles open by wins.
        config->sceneItems = {Unit(56, 2),  Unit(57, 0),        Unit(297, 3, false, 272),
                              Unit(348, 9), Unit(259, 0, true), Unit(263, 5, true),
                              Unit(226, 0)};
        config->marketItems = {Market(159, {56, 57, 297, 348}), Market(645, {}), Market(260, {259, 263}),
                               Market(223, {230, 231})};
        Data::BossItemData boss;
        boss.itemId = 230;
        boss.linkedUnit = 226;
        boss.levelUnlocksData.Add(600, 2);
        config->bossItems.push_back(boss);
        // The vector holds its own copy of the first boss, so the variable can be reused. Its
        // unlock map must be emptied, or boss 231 would inherit the entry for level 600.
        boss.itemId = 231;
        boss.linkedUnit = 57;
        boss.levelUnlocksData = {};
        config->bossItems.push_back(boss);
        Data::LocationItemData location;
        location.itemId = 445;
        location.storeField = "campaign_wins";
        location.startMisison = 1;
        config->locationItems.push_back(location);
        // The request answers at once with no file, so loading has to succeed on the configuration
        // alone.
        items.SetFileRequest([](const std::string&, Items::FileDone done) { done(std::nullopt); });
        ASSERT_TRUE(items.LoadConfigs(config, nullptr));
        // Configuration and progress are both in place before the user data loads, because a new
        // player's deck depends on the configured units and on their locks.
        items.SetPlayerProgress(&progress);
        engine::Log::SetEcho(false);
        store.LoadUserData(nullptr, nullptr);
        engine::Log::SetEcho(true);
    }
    // items is declared before progress and outlives it, so the pointer is cleared before progress
    // is destroyed.
    void TearDown() override { items.SetPlayerProgress(nullptr); }
};

}  // namespace

TEST_F(ConfiguredStore, LockRuleThroughTheConfigurationStore) {
    EXPECT_EQ(store.currentRank(), 1);
    struct Case {
        const char* what;
        std::function<void()> setUp;
        int id;
        bool locked;
    };
    // The rows share one store and their changes add up, so their order matters: the flag set for
    // the third row is what frees unit 297 in the fourth, and the 100 XP of the last row must come
    // after the rows that need rank 1. A row with an empty setUp tests the state it finds.
    const std::vector<Case> cases = {
        {"rank reached", {}, 57, false},
        {"below rank", {}, 56, true},
        {"below rank, flags do not free it", [&] { store.UnlockPillBox(); }, 56, true},
        {"pillbox below rank with its flag", {}, 297, false},
        {"spy below rank without its flag", {}, 348, true},
        {"no unit record", {}, 9999, true},
        {"vehicle below 5 wins", {}, 263, true},
        {"vehicle at 5 wins, whatever the rank", [&] { store.SetWins(0, 5); }, 263, false},
        {"rank 2 frees unit 56", [&] { store.SetXp(100); }, 56, false},
    };
    for (const auto& c : cases) {
        if (c.setUp) c.setUp();
        EXPECT_EQ(UnitRules::IsItemLocked(c.id), c.locked) << c.what;
        EXPECT_EQ(progress.IsItemLocked(c.id), c.locked) << c.what;
    }
    // By now 56 is free by rank, 57 was free from the start and 297 is free by its flag, while 348
    // still lacks its own.
    EXPECT_EQ(items.GetUnlockedUnits(), (std::vector<int>{56, 57, 297}));
    EXPECT_EQ(items.GetUnlockedTrucks(), (std::vector<int>{259, 263}));
}

TEST_F(ConfiguredStore, FirstDeckComesFromTheConfiguration) {
    // Unit 56 waits for rank 2; the pillbox is locked and has a hire cost.
    EXPECT_EQ(store.GetDeck(), std::vector<int>{57});
    EXPECT_EQ(store.GetWins(0), 0);
    // The flag alone adds unit 297, though it asks for rank 3 and the player is still at rank 1.
    store.UnlockPillBox();
    EXPECT_EQ(store.GetDeck(), (std::vector<int>{57, 297}));
}

TEST_F(ConfiguredStore, LevelValuesAndBosses) {
    const Data::SceneItemData& unit = *items.GetSceneItemById(56);
    std::vector<float> damage;
    // Level 0 gives the minimum and level 5, the number of unit levels, the maximum. The step is
    // (30 - 10) / 5 = 4, so level 2 gives 10 + 2 * 4 = 18.
    for (int level = 0; level <= 5; ++level)
        damage.push_back(UtilsCommon::GetLevelItemValue(unit, level, false, LevelItemValueType::DAMAGE));
    EXPECT_EQ(damage, (std::vector<float>{10, 14, 18, 22, 26, 30}));
    // With the flag set the range starts at level 1, not 0, which leaves four steps between 100
    // and 500.
    EXPECT_FLOAT_EQ(UtilsCommon::GetLevelItemValue(unit, 1, true, LevelItemValueType::HEALTH), 100.f);
    EXPECT_FLOAT_EQ(UtilsCommon::GetLevelItemValue(unit, 5, true, LevelItemValueType::HEALTH), 500.f);
    for (int level : {0, 3, 5}) {
        EXPECT_FLOAT_EQ(UtilsCommon::GetLevelItemValue(unit, level, false, LevelItemValueType::SPEED), 1.5f);
        EXPECT_EQ(UtilsCommon::GetLevelItemValue(unit, level, false, LevelItemValueType::DURATION), 0.f);
    }

    // The lookup runs backwards through linkedUnit and gives -1 when no boss links the unit.
    EXPECT_EQ(UnitRules::GetBossItemFromUnit(226), 230);
    EXPECT_EQ(UnitRules::GetBossItemFromUnit(57), 231);
    EXPECT_EQ(UnitRules::GetBossItemFromUnit(56), -1);
    EXPECT_FALSE(UnitRules::IsBossUnlocked(230));
    // Boss 230 has one unlock entry, level 600 at rank 2, and 100 XP lifts the player from rank 1
    // to exactly that.
    store.SetXp(100);
    EXPECT_TRUE(UnitRules::IsBossUnlocked(230));
    EXPECT_FALSE(UnitRules::IsBossUnlocked(231)) << "no unlock entry";
    EXPECT_FALSE(UnitRules::IsBossUnlocked(999)) << "no boss record";
}

TEST(UtilsCommon, RandomDecisionBounds) {
    engine::Random random(7);
    for (int i = 0; i < 1000; ++i) {
        EXPECT_FALSE(UtilsCommon::MakeRandomDecision(0.f, &random));
        EXPECT_TRUE(UtilsCommon::MakeRandomDecision(1.5f, &random));
    }
}

namespace {
class Host : public engine::Component {};

// The flag is written when the coroutine resumes, so the bool must still exist then.
engine::Routine WaitThenSet(float delay, bool* flag) {
    engine::Routine wait = UtilsCommon::WaitForRealTime(delay);
    co_await std::move(wait);
    *flag = true;
}
}  // namespace

TEST(UtilsCommon, WaitForRealTimeRunsWhilePaused) {
    engine::Engine engine;
    Host* host = engine::GameObject::Create("host")->AddComponent<Host>();
    // At scale 0 game time stands still, so only a wait that counts real time can end.
    engine::Time::SetTimeScale(0.f);
    bool done = false, immediate = false;
    host->StartRoutine(WaitThenSet(2.f, &done));
    host->StartRoutine(WaitThenSet(0.f, &immediate));
    engine.Step(0.1);
    EXPECT_TRUE(immediate) << "a zero wait ends on its first step";
    int frames = 1;
    // The limit of 1000 turns a wait that never ends into a failed check instead of a hang.
    while (!done && frames < 1000) {
        engine.Step(0.1);
        ++frames;
    }
    EXPECT_TRUE(done);
    // 2 s in steps of 0.1 s takes 20 frames, counting the one before the loop; the tolerance
    // absorbs rounding in the summed steps.
    EXPECT_NEAR(frames, 20, 1);
    engine::Time::SetTimeScale(1.f);
}

TEST(Extensions, FindDeepChildIsDepthFirst) {
    engine::Engine engine;
    engine::GameObject* root = engine::GameObject::Create("root");
    engine::GameObject* a = engine::GameObject::Create("A");
    engine::GameObject* b = engine::GameObject::Create("B");
    engine::GameObject* deep = engine::GameObject::Create("Target");
    engine::GameObject* later = engine::GameObject::Create("Target");
    engine::GameObject* art = engine::GameObject::Create("Art");
    a->SetParent(root);
    b->SetParent(root);
    deep->SetParent(a);
    later->SetParent(b);
    art->SetParent(deep);
    // Both A and B hold a child called Target. A was attached to the root first, so its branch is
    // searched first and its child wins.
    EXPECT_EQ(Extensions::FindDeepChild(root, "Target"), deep);
    EXPECT_EQ(Extensions::FindDeepChild(root, "B"), b);
    // A slash makes the name a path: Art is looked up below Target.
    EXPECT_EQ(Extensions::FindDeepChild(root, "Target/Art"), art);
    EXPECT_EQ(Extensions::FindDeepChild(root, "Nothing"), nullptr);
    EXPECT_EQ(Extensions::FindDeepChild(nullptr, "A"), nullptr);
}

TEST(UtilsCommonPointer, OverAnInterfaceElementUnlessItsLayerIsLeftOut) {
    engine::Engine engine;
    engine.AddSystem(std::make_unique<engine::InputSystem>());
    engine::Input::Reset();
    EXPECT_FALSE(UtilsCommon::IsPointerOverUIObject(-1)) << "no interface at all";
    engine::UiSystem& ui = engine::UiSystem::Install(engine);
    ui.SetScreenSize({800, 600});
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    // The reference resolution equals the screen size, so one canvas unit is one pixel. The
    // centred 200 by 200 panel then covers x 300 to 500 and y 200 to 400, which holds (400, 300)
    // but not (20, 20).
    canvas->AddComponent<engine::Canvas>()->referenceResolution = {800, 600};
    engine::RectTransform* panel = engine::RectTransform::Create("Panel", canvas);
    panel->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
    panel->gameObject()->AddComponent<engine::UiImage>();
    panel->gameObject()->SetLayer(5);
    // The filter names a layer to ignore: 5 hides the panel from the query, 3 is another layer and
    // changes nothing, and -1 ignores none.
    struct Row {
        engine::Vector2 at;  // screen pixels from the top left
        int filter;
        bool over;
    } rows[] = {{{400, 300}, -1, true}, {{400, 300}, 5, false}, {{400, 300}, 3, true}, {{20, 20}, -1, false}};
    for (const Row& r : rows) {
        engine::Input::InjectPointer(r.at.x, r.at.y, false);
        // The step lets the engine's systems run on the injected position before the query is
        // made.
        engine.Step(1.0 / 60);
        EXPECT_EQ(UtilsCommon::IsPointerOverUIObject(r.filter), r.over) << r.at.x << " " << r.filter;
    }
    engine::Input::Reset();
}
