#pragma once
// A campaign battle on the shipped configuration and unit template, with one
// trench per lane, the interface's hooks recorded and an overlay that exists.
#include <map>
#include <string>
#include <vector>

#include "../BattleFixture.h"
#include "game/battle/units/SceneItemTemplates.h"
#include "game/battle/units/SceneItemWalkHelperCtrl.h"
#include "game/battle/units/SceneItemWorld.h"
#include "game/data/BoosterPackItemData.h"
#include "game/data/SceneItemData.h"

class SpecialsTest : public BattleTest {
public:
    std::vector<std::pair<std::string, engine::Color>> logLines;
    std::map<std::string, int> overlayCalls;  // hook name -> calls

    void SetUp() override {
        laneFiles[1] = "---C1--------\n---C1--------\n---C1--------\n";  // lanes to x 5.4
        BattleTest::SetUp();
        // The real unit template, with its render helper and collider.
        for (SceneItemPooler* pool : {&director->userUnitsPooler, &director->enemyUnitsPooler})
            pool->itemToPool = SceneItemTemplates::kUnit;
        BattleHooks& hooks = BattleHooks::Get();
        hooks.showMessageLog = [this](const std::string& t, engine::Color c, bool) { logLines.push_back({t, c}); };
        hooks.overlayExists = [] { return true; };
        auto count = [this](const char* name) { return [this, name] { ++overlayCalls[name]; }; };
        hooks.overlayOnArtilleryMode = count("artillery");
        hooks.overlayOnExitArtilleryMode = count("exitArtillery");
        hooks.overlayOnAircraftMode = count("aircraft");
        hooks.overlayOnExitAircraftMode = count("exitAircraft");
        hooks.overlayResetArtilleryRangeCirclePosition = count("rangeCircle");
        hooks.overlayRefreshBoosterPackButtons = count("boosterSlots");
        InitDirector();
    }

    std::vector<SceneItemBaseCtrl*> LiveUnits(bool enemy, int itemId = -1) const {
        std::vector<SceneItemBaseCtrl*> out;
        const SceneItemPooler& pool = enemy ? director->enemyUnitsPooler : director->userUnitsPooler;
        for (int i = 0; i < pool.Count(); ++i)
            if (SceneItemBaseCtrl* u = pool.At(i); u && u->IsLive() && (itemId == -1 || u->itemData->itemId == itemId))
                out.push_back(u);
        return out;
    }
    // Whether the side has live units and every one wears a mask.
    bool AllMasked(bool enemy) const {
        for (SceneItemBaseCtrl* u : LiveUnits(enemy))
            if (!u->isMaskActivated) return false;
        return !LiveUnits(enemy).empty();
    }
    // A unit that stands where it is put.
    SceneItemBaseCtrl* Standing(bool enemy, int itemId, float x, int lane = 0) {
        SceneItemBaseCtrl* u = director->AddSceneItem(itemId, "", enemy, {x, LaneY(lane), 0}, lane);
        EXPECT_NE(u, nullptr);
        if (u && u->WalkHelper) u->WalkHelper->StopWalk();
        return u;
    }
    float LaneY(int lane) const { return SceneItemWorld::instance->Point(lane, 0).y; }
    float PackTime(int id) const { return items->GetBoosterPackItem(id)->prepareTime; }
    SceneController::BattleRecord Record() const { return director->BattleSummary().back(); }
};
