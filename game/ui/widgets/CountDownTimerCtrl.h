#pragma once
// A count-down text in real time (it runs on while the game is paused): the
// clock form "mm:ss" / "hh:mm:ss" or the label form "1h 2m 3s", with an
// optional bar that fills as the time runs out of a known total.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}
class ProgressPanelCtrl;

class CountDownTimerCtrl : public engine::Component {
public:
    engine::Ref<engine::Text> TimerText;
    engine::Ref<ProgressPanelCtrl> ProgressBar;
    bool enableProgressBar = false;
    bool labelFormat = false;
    bool showSeconds = false;

    void OnEnable() override;
    void Update() override;
    void SetTime(int counter);
    void SetTime(int counter, int totalTime);

    // The text for s seconds left.
    static std::string Format(int s, bool labelFormat, bool showSeconds);
    bool started() const { return _timerStarted; }

private:
    bool _enabledOnce = false;
    bool _timerStarted = false;
    double _startTime = 0;
    int _counter = 0;
    int _totalTime = 0;
};
