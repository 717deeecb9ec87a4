#pragma once
// The bot opponent of a NPC game: a made-up handle, a purse, a skill level
// 0..9 drawn at each start and a table of choices, played on the enemy side
// every 0.5 s of game time until the war ends or its battle is unloaded.
#include <array>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Scheduler.h"
#include "game/data/UserData.h"

class MultiplayerController;
class StageItemBaseCtrl;

class MC_NPCHelperCtrl {
public:
    static const std::array<const char*, 49> randomNames;
    static constexpr const char* userId = "2";
    static constexpr int kRifleman = 56, kFighterJet = 141, kGas = 66, kMask = 68, kOpenTrench = 1001;
    static constexpr std::array<int, 11> _itemIDs{56, 57, 60, 58, 59, 76, 141, 66, 1001, 1001, 1001};

    explicit MC_NPCHelperCtrl(MultiplayerController& host) : _host(host) {}
    ~MC_NPCHelperCtrl();

    Data::UserData opponent;
    int _difficultyLevel = 1;
    int _moneyResource = 0;
    double _lastMoneyResourceUpdateTime = 0, _startTime = 0;
    int _lastOpenedTrenchIndex = 0;
    bool _isMaskActivated = false, _isAircraftUsed = false, _isGasUsed = false;
    bool isMaskNeeded = false;

    void CreateQuickGame();
    void DestroyQuickGame();
    void StartGame();
    // One choice; returns the item chosen and carried out, or -1.
    int Decide();
    void UseMask();
    engine::Vector3 GetBestPositionForAircraft() const;
    // The decision loop runs (its battle is still loaded).
    bool playing() const { return bool(_decisionRoutine); }

private:
    engine::Routine _StartAfter(double seconds);
    engine::Routine _DecisionLoop();
    void _SetMasks(bool on);
    // The battle the bot plays, or null once it was unloaded.
    StageItemBaseCtrl* _Stage() const;

    MultiplayerController& _host;
    engine::RoutineHandle _startRoutine{}, _decisionRoutine{};
    engine::TimerHandle _maskTimer{};
    engine::Ref<StageItemBaseCtrl> _stage;
};
