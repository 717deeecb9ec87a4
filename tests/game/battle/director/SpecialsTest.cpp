// Gas masks and the two sides' gas, the spy's time bomb, the boss on its
// stage, rain and the stage's multiplayer helper, on the shipped content.
#include <nlohmann/json.hpp>

#include "../specials/SpecialsFixture.h"
#include "engine/core/Transform.h"
#include "game/battle/decor/RainItemCtrl.h"
#include "game/data/BossItemData.h"
#include "game/data/MissionItemData.h"
#include "game/render/SceneItemRenderHelperCtrl.h"

namespace {

using namespace SceneItemIds;

// Walks one mask purchase through refusal, payment, cover for troops dropped later, and expiry.
// Time is advanced in fractions of the item's own duration, so the test keeps working if the
// shipped value changes.
TEST_F(SpecialsTest, MasksArePaidForAndLastTheirDuration) {
    director->LoadCampaign(1);
    const Data::SceneItemData* mask = items->GetSceneItemById(MASK);
    ASSERT_TRUE(mask && mask->specialItemDuration > 0);
    director->DropBunchUnit(RIFLEMAN, 0);
    // One point below the price, so the drop has to be refused and the flag has to stay off.
    director->SetCurrentRagePoints(mask->cost.cost - 1);
    director->DropBunchUnit(MASK, 0);
    EXPECT_FALSE(director->isMaskActivatedUser) << "not paid";

    // Twice the price: the first use must leave exactly one price behind, and that remainder pays
    // for the second use further down.
    director->SetCurrentRagePoints(2 * mask->cost.cost);
    director->DropBunchUnit(MASK, 0);
    EXPECT_EQ(director->currentRagePoints(), mask->cost.cost);
    EXPECT_TRUE(director->isMaskActivatedUser);
    EXPECT_TRUE(AllMasked(false));
    EXPECT_EQ(director->GetUsedItemCount(MASK), 1);
    director->SetCurrentCouragePoints(1000);
    director->DropBunchUnit(RIFLEMAN, 1);
    EXPECT_TRUE(AllMasked(false)) << "new soldiers get the side's masks";

    // A second use halfway restarts the duration.
    StepSeconds(mask->specialItemDuration / 2);
    director->DropBunchUnit(MASK, 0);
    // With a duration D, the second use comes at 0.5 D, so this point is 1.25 D after the first
    // use but only 0.75 D after the second. Masks still on here prove that the timer restarted
    // instead of running on from the first use.
    StepSeconds(mask->specialItemDuration * 0.75);
    EXPECT_TRUE(AllMasked(false));
    // Now 1.05 D after the second use, just past the end. Both the side's flag and each live
    // soldier's own flag must have been cleared.
    StepSeconds(mask->specialItemDuration * 0.3);
    EXPECT_FALSE(director->isMaskActivatedUser);
    for (SceneItemBaseCtrl* u : LiveUnits(false)) EXPECT_FALSE(u->isMaskActivated);
}

// The bool passed to the gas calls names the attacking side: true is the enemy, false the player.
// The side that sends the gas masks at once, while an opponent facing the player's gas reacts only
// after a delay.
TEST_F(SpecialsTest, GasAttacksMaskTheOpponent) {
    // The enemy's gas: a warning, and its own side masks at once.
    director->LoadCampaign(1);
    director->DropEnemy(RIFLEMAN);
    director->OnGasAttackStarted(true);
    ASSERT_FALSE(logLines.empty());
    EXPECT_EQ(logLines.back().first, "GAS GAS GAS!");
    EXPECT_EQ(logLines.back().second, (engine::Color{1, 1, 1, 1}));
    EXPECT_TRUE(director->isGasAttackEnemy);
    EXPECT_TRUE(AllMasked(true));

    // The player's gas: early missions never see a reaction; later ones mask after the delay.
    struct Row {
        // Mission number, whether the gas stops before the opponent reacts, and whether the
        // opponent should be masked at the end. Mission 28 appears twice so that the two outcomes
        // differ only by the early stop.
        int mission;
        bool endsFirst, masks;
    } rows[] = {{26, false, false}, {28, false, true}, {28, true, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.mission);
        director->LoadCampaign(r.mission);
        director->DropEnemy(RIFLEMAN);
        const float delay = director->GetEnemyWearMaskTime();
        if (r.mission < 27) {
            EXPECT_EQ(delay, 0.f);
        } else {
            const float d = float(int(items->GetMissionItem(r.mission)->difficulty));
            // For mission 28, a is 19 - 28/7 = 15, so the delay must lie between d + 11 and 15 -
            // d. With a difficulty value of 1 that is 12 to 14 seconds. Each step of difficulty
            // narrows the range from both ends, and above 2 it would be empty.
            const float a = 19.f - float(r.mission) / 7.f;
            EXPECT_GE(delay, d + a - 4.f);
            EXPECT_LE(delay, a - d);
        }
        director->OnGasAttackStarted(false);
        EXPECT_TRUE(director->isGasAttackUser);
        // Called with no step in between, so the reaction is still pending when the gas ends. The
        // masks must then stay off even though the full delay passes afterwards.
        if (r.endsFirst) director->OnGasAttackEnded(false);
        // Longer than the 15 seconds the delay can reach in mission 28. The masks must also still
        // be on at this moment, so their duration has to outlast what remains of the 20 seconds.
        StepSeconds(20);
        EXPECT_EQ(director->isMaskActivatedEnemy, r.masks);
    }
    director->LoadCustomCampaign(Data::Difficulty::MEDIUM, Data::MapLength::MEDIUM, Data::AISetting::BALANCED, 3, {56},
                                 false, false, 30, "");
    // A custom battle has no mission number to shorten the wait, so the bounds are fixed ones.
    const float custom = director->GetEnemyWearMaskTime();
    EXPECT_GE(custom, 15.f);
    EXPECT_LE(custom, 19.f);
}

TEST_F(SpecialsTest, TheSpyPlantsABombThatGoesOffThreeTimes) {
    director->LoadCampaign(1);
    // Set before the drop, so that the bomb's level checked below can be traced back to the spy
    // who planted it.
    store->SetItemLevel(SPY_GIRL, 2);
    SceneItemBaseCtrl* target = director->DropEnemy(RIFLEMAN);
    ASSERT_NE(target, nullptr);
    const engine::Vector3 at{0, -2.0f, 0};
    director->SetCurrentRagePoints(100);
    director->ReadyDragAndDropUnit(SPY_GIRL);
    ASSERT_EQ(director->GetReadyDropUnit(), SPY_GIRL);
    // A drop by dragging takes three calls in this order: ready the unit, move it, then release
    // it. Both positions are the same because only the release point matters to the checks.
    director->OnUpdateDragAndDrop(at);
    director->OnStopDragAndDrop(at);
    SceneItemBaseCtrl* bomb = nullptr;
    // Steps one frame at a time and stops on the first one with a live bomb, so that the checks
    // see it freshly planted. The limit of 3600 steps turns a spy who never arrives into a failure
    // instead of an endless loop.
    for (int i = 0; i < 60 * 60 && !bomb; ++i) {
        Step();
        if (auto bombs = LiveUnits(true, TIME_BOMB); !bombs.empty()) bomb = bombs.front();
    }
    ASSERT_NE(bomb, nullptr) << "the spy reached her mark";
    EXPECT_EQ(bomb->itemLevel, 2);
    EXPECT_NEAR(bomb->GetPositionX(), at.x, 1e-4f);
    // Planting moves her from the player's live units to the enemy's, so she must be gone from one
    // list and present once in the other.
    EXPECT_EQ(LiveUnits(false, SPY_GIRL).size(), 0u);
    EXPECT_EQ(LiveUnits(true, SPY_GIRL).size(), 1u) << "she walks back on the other side";
    // A soldier beside the bomb when it goes off.
    target->WalkHelper->StopWalk();
    target->SetPosition(bomb->GetPosition() + engine::Vector3(0.5f, 0, 0));
    const int before = target->healthPoints;
    StepSeconds(bomb->itemData->specialItemTime + 1);
    EXPECT_FALSE(bomb->gameObject()->activeSelf()) << "gone after its third blast";
    // A dead target counts as zero health, so the check holds whether the blasts wound him or kill
    // him.
    EXPECT_LT(target->IsLive() ? target->healthPoints : 0, before);
    // The bomb's own end is no soldier killed.
    EXPECT_EQ(director->moraleEnemy(), SceneController::totalMorale - (target->IsLive() ? 0 : 1));
}

TEST_F(SpecialsTest, TheBossStandsIdleWithItsHealthBar) {
    SceneItemBaseCtrl* bound = nullptr;
    int refreshed = 0;
    BattleHooks& hooks = BattleHooks::Get();
    hooks.overlayExists = [] { return true; };
    hooks.overlayBindBossHealthBar = [&](SceneItemBaseCtrl& boss) { bound = &boss; };
    // Counting starts before the boss is loaded, so the single refresh expected at the end also
    // shows that loading caused none.
    hooks.overlayRefreshBossHealthBar = [&] { ++refreshed; };
    const Data::BossItemData& boss = items->GetAllBossItems().front();
    director->currentMissionType = Data::MissionType::BOSSES;
    // Loading goes by the boss item's id, but the unit that appears on the stage carries the id in
    // linkedUnit, which is why the search below uses that one.
    director->LoadBoss(boss.itemId);
    auto bosses = LiveUnits(true, boss.linkedUnit);
    ASSERT_EQ(bosses.size(), 1u);
    EXPECT_EQ(bound, bosses[0]);
    EXPECT_EQ(bosses[0]->RenderHelper->GetState(), Data::State::IDLE);
    bosses[0]->OnReceiveHit(1.f);
    EXPECT_EQ(refreshed, 1);
}

TEST_F(SpecialsTest, RainFollowsTheCameraAndGoesWithTheStage) {
    RegisterDecorTemplates();
    // The rain's template has to be registered and listed before the campaign is loaded and the
    // rain started.
    director->dynamicsItemPrefabs = {RainItemCtrl::kTemplate};
    director->LoadCampaign(1);
    engine::GameObject* rain = director->stage()->StartRain();
    ASSERT_NE(rain, nullptr);
    EXPECT_EQ(rain->transform().parent(), &director->stage()->Art->transform());
    const float x0 = rain->transform().position().x;
    mainCamera->transform().SetPosition({3, 1.5f, -10});
    // The event is raised by hand, since the test moves the camera directly and not through a pan.
    // The rain must then have shifted by the same 3 units.
    camera->OnUpdateScenePan.Invoke();
    EXPECT_NEAR(rain->transform().position().x, x0 + 3, 1e-4f);
    // Tests false once the object is destroyed, which a plain pointer could not show.
    engine::Ref<engine::GameObject> ref(rain);
    director->UnloadMission();
    Step();
    EXPECT_FALSE(ref);
}

TEST_F(SpecialsTest, TheStageHelperSendsTheMaskRoomActions) {
    std::vector<nlohmann::ordered_json> sent;
    int handlers = 0;
    BattleHooks& hooks = BattleHooks::Get();
    // The running count doubles as the handler's token. Adding raises it and removing lowers it,
    // so it always tells how many handlers are registered at that moment.
    hooks.multiplayerAddRoomActionHandler = [&](std::function<void(const nlohmann::ordered_json&)>) {
        return ++handlers;
    };
    hooks.multiplayerRemoveRoomActionHandler = [&](int) { --handlers; };
    hooks.multiplayerEmitEvent = [&](const std::string& name, const nlohmann::ordered_json& data, bool reliable) {
        EXPECT_EQ(name, "roomAction");
        EXPECT_TRUE(reliable);
        sent.push_back(data);
    };
    director->LoadCampaign(1);
    director->isOnMultiplayerMode = true;
    director->stage()->InitMultiplayer("", Data::UserData("1", "Ann"), Data::UserData("2", "Bot"));
    EXPECT_EQ(handlers, 1);
    director->UseMask(false);
    // Slightly longer than the masks last, so that both their start and their expiry have been
    // sent. The user id in the message is that of the first user given to InitMultiplayer.
    StepSeconds(items->GetSceneItemById(MASK)->specialItemDuration + 0.1);
    ASSERT_EQ(sent.size(), 2u);
    // The ordered JSON type keeps keys in insertion order, so comparing the text checks the order
    // of the fields as well as their values.
    EXPECT_EQ(sent[0].dump(), R"({"actionName":"activateMask","data":{"userId":"1"}})");
    EXPECT_EQ(sent[1]["actionName"], "deactivateMask");

    // A single unit's drop and an enemy's death go to the peer too.
    director->SetCurrentCouragePoints(1000);
    SceneItemBaseCtrl* mine = director->DropUnit(RIFLEMAN);
    ASSERT_NE(mine, nullptr);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[2]["actionName"], "dropUnit");
    EXPECT_EQ(sent[2]["data"]["instanceId"], mine->instanceId);
    EXPECT_FALSE(sent[2]["data"].contains("posX"));
    SceneItemBaseCtrl* enemy = director->DropEnemy(RIFLEMAN);
    ASSERT_NE(enemy, nullptr);
    enemy->Kill();
    // The total rises only from 3 to 4 across the enemy's drop and his death, so the drop itself
    // sent nothing.
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[3].dump(),
              R"({"actionName":"unitKilled","data":{"userId":"1","instanceId":")" + enemy->instanceId + R"("}})");
    EXPECT_EQ(director->killedUnits, std::vector<std::string>{enemy->instanceId});
    director->UnloadMission();
    Step();
    EXPECT_EQ(handlers, 0) << "the stage's helper leaves with the stage";
}

}  // namespace
