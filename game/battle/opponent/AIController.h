#pragma once
// The opponent: holds the enemy's courage and rage, refills courage, collects
// what the player's dead units grant, and on a repeating tick picks a lane and
// either sends a bunch out of its trench or deploys and pays for a new one. In
// the battle behind the main menu it deploys one unit for each side instead.
#include <map>
#include <vector>

#include "engine/core/Component.h"

namespace Data {
class SceneItemData;
}
class SceneItemBaseCtrl;

class AIController : public engine::Component {
public:
    static AIController* instance;

    int currentCouragePoints = 0;
    int currentRagePoints = 0;
    int rewardedCouragePoints = 0;
    std::map<int, float> droppedUnits;
    float _lastTimeDroppedSpecialCase = 0;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void OnMissionLoaded(bool includesInTutorial);
    void OnStartPlayCustomBattle() { OnMissionLoaded(false); }
    void UnloadMission();
    void OnUnitKilled(SceneItemBaseCtrl& unit);
    // The kill rewards of a victim's record (player victims only).
    void OnUnitKilled(bool victimIsEnemy, const Data::SceneItemData& victim);

    void _RefillMoney();
    void MakeDecisionForEnemies();
    void MakeDecisionForEnemiesForLiveMainMenu();
    void MakeDecisionForUnitsForLiveMainMenu();
    // True when a bunch was deployed.
    bool _CloneEnemies(int pathwayIndex);
    void _OpenCoverForEnemyRandom(const std::vector<int>& bunches);
    void HandleSpecialCases();
    bool IsEnableUnit(int itemId) const;
    bool IsMaxCountReachedEnemy(int unitId) const;
    int GetUnitMaxCount(int unitId) const;
    bool UseCost(int costType, int cost);
    void _GainCouragePointsFromUnit(int count);
    void _GainRagePointsFromUnit(int count);

    // Distinct enemy bunch ids on that lane at that cover, from the pool's end.
    static std::vector<int> GetBunchesInCoverEnemy(int pathwayIndex, int coverIndex);
    // The unit ids the opponent may deploy now on that lane.
    std::vector<int> Candidates(int pathwayIndex) const;
};
