/*
 * Counts down from a start stamp: SetTime stores the duration and the clock reading, and each
 * Update derives the seconds left from the difference, so slow or skipped frames add no drift.
 * Until SetTime is called, Update leaves the text and the bar alone. At zero the timer stays
 * started and goes on showing zero.
 */
#include "game/ui/widgets/CountDownTimerCtrl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/ui/widgets/ProgressPanelCtrl.h"

using namespace engine;

// Blanks the display on the first enabling only, so enabling it again does not wipe a running
// countdown.
void CountDownTimerCtrl::OnEnable() {
    if (_enabledOnce) return;
    _enabledOnce = true;
    if (TimerText) TimerText->SetText("");
    if (ProgressBar) ProgressBar->SetProgress(0);
}

void CountDownTimerCtrl::SetTime(int counter) { SetTime(counter, 0); }

void CountDownTimerCtrl::SetTime(int counter, int totalTime) {
    _counter = counter;
    _totalTime = totalTime;
    _startTime = Time::realtimeSinceStartup();
    _timerStarted = true;
}

// 3725 s gives "01:02:05" as a clock and "1h 2m" or "1h 2m 5s" as a label; negative input counts
// as 0.
std::string CountDownTimerCtrl::Format(int s, bool label, bool seconds) {
    s = std::max(0, s);
    const int h = s / 3600, m = (s % 3600) / 60, sec = s % 60;
    char text[48];
    if (!label) {
        if (s >= 3600) std::snprintf(text, sizeof text, "%02d:%02d:%02d", h, m, sec);
        else std::snprintf(text, sizeof text, "%02d:%02d", m, sec);
    } else if (s >= 60) {
        if (seconds) std::snprintf(text, sizeof text, "%dh %dm %ds", h, m, sec);
        else std::snprintf(text, sizeof text, "%dh %dm", h, m);
    } else {
        std::snprintf(text, sizeof text, "%ds", sec);
    }
    return text;
}

void CountDownTimerCtrl::Update() {
    if (!_timerStarted) return;
    const int elapsed = int(std::floor(Time::realtimeSinceStartup() - _startTime));
    const int s = std::max(0, _counter - elapsed);
    if (TimerText) TimerText->SetText(Format(s, labelFormat, showSeconds));
    // A total of 0, which the one-argument SetTime passes, leaves the bar alone and avoids a
    // division by zero. With 45 of 60 s left the bar is at 0.25.
    if (enableProgressBar && ProgressBar && _totalTime != 0) {
        const float value = float(_totalTime - s) / float(_totalTime);
        if (value >= 0) ProgressBar->SetProgress(value);
    }
}
