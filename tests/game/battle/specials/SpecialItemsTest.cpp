// The overlay's special items: masks, artillery mode with its officer and
// aircraft mode, their requirements, the strikes they call and leaving them.
#include "SpecialsFixture.h"

namespace {

using namespace SceneItemIds;
// The colour expected with each refusal message. The log stores colours as fractions, hence the
// division by 255.
constexpr engine::Color kYellow{1, 235.f / 255, 4.f / 255, 1};

using SpecialItemsTest = SpecialsTest;

TEST_F(SpecialItemsTest, MasksFromTheSpecialButtonAreUsedOnceAtATime) {
    director->LoadCampaign(1);
    director->SetCurrentRagePoints(20);
    director->DropSpecialItem(MASK);
    EXPECT_TRUE(director->isMaskActivatedUser);
    // Remembered after the first payment, so the refused second press can be shown to cost nothing
    // without knowing the price.
    const int rage = director->currentRagePoints();
    EXPECT_LT(rage, 20);
    director->DropSpecialItem(MASK);
    ASSERT_FALSE(logLines.empty());
    EXPECT_EQ(logLines.back().first, "Already used!");
    EXPECT_EQ(logLines.back().second, kYellow);
    EXPECT_EQ(director->currentRagePoints(), rage) << "not paid twice";
    EXPECT_EQ(director->GetUsedItemCount(MASK), 1);
}

TEST_F(SpecialItemsTest, ArtilleryModeNeedsAnOfficerWhoDirectsIt) {
    director->LoadCampaign(1);
    director->SetCurrentRagePoints(40);
    director->DropSpecialItem(USER_ARTILLERY);
    ASSERT_FALSE(logLines.empty());
    EXPECT_EQ(logLines.back().first, "No Officer!");
    EXPECT_EQ(logLines.back().second, kYellow);
    // Twice the half second a mode takes to open, so a refused press that had still started the
    // delay would show up here.
    StepSeconds(1);
    EXPECT_FALSE(director->isArtilleryModeActive);
    EXPECT_EQ(overlayCalls["artillery"], 0);

    // The officer furthest forward directs the fire; the mode is on half a second later.
    SceneItemBaseCtrl* back = Standing(false, OFFICER, -6);
    // The player's side advances towards larger x, so the officer at -4 is ahead of the one at -6.
    // He is added second, which means that simply taking the first officer found would fail.
    SceneItemBaseCtrl* front = Standing(false, OFFICER, -4);
    ASSERT_TRUE(back && front);
    director->DropSpecialItem(USER_ARTILLERY);
    EXPECT_EQ(director->artilleryOfficer.Get(), front);
    EXPECT_EQ(overlayCalls["artillery"], 1);
    StepSeconds(0.4);
    EXPECT_FALSE(director->isArtilleryModeActive);
    // Together with the 0.4 seconds before it this makes 0.55, so the two checks sit on either
    // side of the half-second delay.
    StepSeconds(0.15);
    EXPECT_TRUE(director->isArtilleryModeActive);
    director->DropSpecialItem(USER_ARTILLERY);
    EXPECT_EQ(overlayCalls["artillery"], 1) << "already on";
    front->SetPosition(front->GetPosition() + engine::Vector3(0.5f, 0, 0));
    EXPECT_EQ(overlayCalls["rangeCircle"], 1) << "the range circle follows the officer";
    // The other officer's movement must not touch the circle, so the count stays at 1.
    back->SetPosition(back->GetPosition() + engine::Vector3(0.5f, 0, 0));
    EXPECT_EQ(overlayCalls["rangeCircle"], 1);

    // His death ends the mode.
    front->Kill();
    // Checked without a step in between: his death has to end the mode, clear the officer and tell
    // the overlay at once.
    EXPECT_FALSE(director->isArtilleryModeActive);
    EXPECT_EQ(director->artilleryOfficer.Get(), nullptr);
    EXPECT_EQ(overlayCalls["exitArtillery"], 1);
}

TEST_F(SpecialItemsTest, ATapInArtilleryModeCallsTheBarrageThere) {
    director->LoadCampaign(1);
    // An enemy squad seated in the trench is the target.
    director->DropBunchEnemy(RIFLEMAN, std::string(), 0);
    // True only when at least one enemy is alive and each live one is in cover. The size check
    // matters because the loop alone would also accept an empty list.
    auto seated = [&] {
        for (SceneItemBaseCtrl* u : LiveUnits(true))
            if (!u->isInCover) return false;
        return !LiveUnits(true).empty();
    };
    // Waits up to 30 seconds in half-second steps for the squad to reach the trench.
    for (int s = 0; s < 60 && !seated(); ++s) StepSeconds(0.5);
    ASSERT_TRUE(seated());
    // Adds up the living only, so a soldier killed by the shells lowers the sum by all the health
    // he had left.
    auto garrisonHealth = [&] {
        int sum = 0;
        for (SceneItemBaseCtrl* u : LiveUnits(true)) sum += u->healthPoints;
        return sum;
    };
    const float trenchX = LiveUnits(true).front()->GetPositionX();
    ASSERT_NE(Standing(false, OFFICER, -5), nullptr);
    const Data::SceneItemData* artillery = items->GetSceneItemById(USER_ARTILLERY);
    // Exactly one barrage's price, so the zero checked after the tap proves a single full payment.
    director->SetCurrentRagePoints(artillery->cost.cost);
    director->DropSpecialItem(USER_ARTILLERY);
    StepSeconds(0.6);
    ASSERT_TRUE(director->isArtilleryModeActive);
    const engine::Vector3 tap(trenchX, LaneY(0), 0);
    director->OnTapGround(tap, false);
    // The strike is itself a live unit on the player's side, so it can be found by its item id and
    // its position compared with the tap.
    auto strikes = LiveUnits(false, USER_ARTILLERY);
    ASSERT_EQ(strikes.size(), 1u);
    EXPECT_NEAR(strikes[0]->GetPositionX(), trenchX, 1e-4f);
    EXPECT_NEAR(strikes[0]->GetPosition().y, LaneY(0), 1e-4f);
    EXPECT_EQ(director->currentRagePoints(), 0) << "the barrage is paid when called";
    EXPECT_FALSE(director->isArtilleryModeActive);
    EXPECT_EQ(overlayCalls["exitArtillery"], 1);
    EXPECT_EQ(Record().deploysByUser, 1);
    const int health = garrisonHealth();
    StepSeconds(8);
    EXPECT_GT(Record().shotsByUser, 0);
    EXPECT_LT(garrisonHealth(), health) << "the shells landed on the trench";
    StepSeconds(20);
    EXPECT_TRUE(LiveUnits(false, USER_ARTILLERY).empty()) << "the barrage ends";

    // Another tap is an ordinary ground tap again.
    director->OnTapGround(tap, false);
    // Still the one strike from before: with the mode closed, a tap at the same place must not
    // call another.
    EXPECT_EQ(Record().modeStrikes, 1);
}

TEST_F(SpecialItemsTest, AircraftModeSendsAFighterToTheTappedSpot) {
    director->LoadCampaign(1);
    const Data::SceneItemData* jet = items->GetSceneItemById(FIGHTER_JET);
    // Makes sure that the jet needs no other unit, unlike the artillery and its officer, so that
    // the refusal below can only come from the rage.
    ASSERT_TRUE(jet->requiredItems.empty());
    // A mode that cannot be paid does not open: the refusal says why.
    director->SetCurrentRagePoints(jet->cost.cost - 1);
    director->DropSpecialItem(FIGHTER_JET);
    StepSeconds(0.6);
    EXPECT_FALSE(director->isAircraftModeActive);
    EXPECT_EQ(overlayCalls["aircraft"], 0);
    ASSERT_FALSE(logLines.empty());
    EXPECT_EQ(logLines.back().first, "Not enough rage!");
    EXPECT_EQ(logLines.back().second, kYellow);

    // Rage spent after the mode opened: the tap keeps the mode on and sends nothing.
    director->SetCurrentRagePoints(jet->cost.cost);
    director->DropSpecialItem(FIGHTER_JET);
    EXPECT_EQ(overlayCalls["aircraft"], 1);
    StepSeconds(0.6);
    ASSERT_TRUE(director->isAircraftModeActive);
    // The price is checked again at the tap, not just when the mode opens. An unpaid tap must
    // leave the mode on, so the player can try again.
    director->SetCurrentRagePoints(0);
    director->OnTapGround({1.f, LaneY(0), 0}, false);
    EXPECT_TRUE(director->isAircraftModeActive);
    EXPECT_TRUE(LiveUnits(false, FIGHTER_JET).empty());

    director->SetCurrentRagePoints(jet->cost.cost);
    // The same tap as before, now affordable. It works without pressing the button again because
    // the mode was never closed.
    director->OnTapGround({1.f, LaneY(0), 0}, false);
    ASSERT_EQ(LiveUnits(false, FIGHTER_JET).size(), 1u);
    EXPECT_FALSE(director->isAircraftModeActive);
    EXPECT_EQ(overlayCalls["exitAircraft"], 1);
    StepSeconds(12);
    EXPECT_GT(Record().shotsByUser, 0) << "its run fired";
    EXPECT_TRUE(LiveUnits(false, FIGHTER_JET).empty()) << "the jet leaves after its run";
}

TEST_F(SpecialItemsTest, LeavingAModeBeforeItIsOnCancelsIt) {
    director->LoadCampaign(1);
    ASSERT_NE(Standing(false, OFFICER, -5), nullptr);
    director->SetCurrentRagePoints(40);
    director->DropSpecialItem(USER_ARTILLERY);
    director->DropSpecialItem(FIGHTER_JET);
    // Short of the half-second delay, so both modes are still waiting to open when they are left.
    StepSeconds(0.2);
    director->ExitArtillery();
    director->ExitAircraft();
    // Takes the clock well past the moment when both modes would have opened, so a delay that had
    // not been cancelled would turn its mode on.
    StepSeconds(1);
    EXPECT_FALSE(director->isArtilleryModeActive);
    EXPECT_FALSE(director->isAircraftModeActive);
    // The overlay is told to close even though the mode never became active, because it had
    // already been opened at the button press.
    EXPECT_EQ(overlayCalls["exitArtillery"], 1);
    EXPECT_EQ(overlayCalls["exitAircraft"], 1);

    // A mode that is on ends with the battle.
    director->DropSpecialItem(FIGHTER_JET);
    StepSeconds(0.6);
    ASSERT_TRUE(director->isAircraftModeActive);
    director->UnloadMission();
    EXPECT_FALSE(director->isAircraftModeActive);
}

}  // namespace
