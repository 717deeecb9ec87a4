#pragma once
// The briefing shown while a mission's stage loads: the mission's labels, a
// hint, and a progress bar paced over four seconds of game time, after which
// the loading curtain covers the screen and the battle begins.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "game/ui/windows/ClosableWindowCtrl.h"
#include "game/ui/windows/WindowOptions.h"

namespace engine {
class Text;
}
class ProgressPanelCtrl;

class MissionLoadingWindowCtrl : public ClosableWindowCtrl {
public:
    static MissionLoadingWindowCtrl* instance;
    // Game seconds from opening until the curtain is asked for.
    static constexpr double kLoadingSeconds = 4.0;

    engine::Ref<ProgressPanelCtrl> ProgressPanel;
    engine::Ref<engine::Text> MissionLabel;
    engine::Ref<engine::Text> MissionText;
    engine::Ref<engine::Text> HintText;  // may be absent
    std::vector<std::string> hints;
    engine::Ref<engine::GameObject> BossContainer;
    engine::Ref<engine::Text> BossNameText;
    engine::Ref<engine::GameObject> BorderPanel;
    engine::Ref<engine::GameObject> ArmatureUIPrefabPlaceHolder;

    void OnDestroy() override;
    void SetOptions(ClosableWindowOptionsPtr options) override;
    void SetOptions(const std::shared_ptr<MissionLoadingWindowOptions>& options);
    void Init();

private:
    engine::Routine _Loading();
    std::shared_ptr<MissionLoadingWindowOptions> _options;
    engine::RoutineHandle _loading{};
    // The template's own label texts, shown again for battles that set none
    // (the window is kept and reused, so a previous battle's labels would stay).
    std::string _templateLabel, _templateText;
    bool _templateKept = false;
};
