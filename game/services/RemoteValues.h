#pragma once
// Two remote values: the first mission of the remotely gated interstitial and
// the battle's difficulty factor. Fetched once per start of the component.
// After a successful fetch DifficultyValue is the value active at that moment
// (the default 1 on a first fetch) until the fetched one is activated; a
// failed fetch leaves it as it was (5 from the start of the process).
// InterValue() reads the active value at each call.
#include "engine/core/Component.h"
#include "game/battle/director/SceneItemBattleWorld.h"
#include "game/services/Liveness.h"
#include "platform/RemoteConfig.h"

class RemoteValues : public engine::Component {
public:
    static constexpr const char* kInterstitialLevelKey = "GPS318_first_interstitial_level";
    static constexpr const char* kDifficultyKey = "GPS318_difficulty_system";
    static constexpr const char* kOtherDifficultyKey = "IOS318_difficulty_system";
    static constexpr int kInterstitialLevelDefault = 8;
    static constexpr int kDifficultyDefault = 1;

    // The battle's own (5 until a fetch succeeds).
    static inline int& DifficultyValue = SceneItemBattleWorld::difficultyValue;

    // The service; the process's (PlatformServices) when null.
    platform::RemoteConfig* config = nullptr;

    void Start() override;
    void OnDestroy() override;

    static int InterValue();
    static int DifficultySystemValue();

    bool finished() const { return finished_; }

private:
    platform::RemoteConfig* _Config() const;
    void _OnFetched(bool ok);
    void _OnActivated();

    bool finished_ = false;
    Liveness alive_;
    static inline platform::RemoteConfig* s_config = nullptr;  // the one the static reads use
};
