/*
 * Answers ad requests on the desktop without any ad service: initialising reports back at once,
 * while loads and shows end in their failure events.
 */
#include "platform/Ads.h"

namespace platform {

void DesktopAdProvider::Initialise(const std::string&, const std::string&, std::function<void()> initialised) {
    // The callback runs inside this call, before it returns; an empty one is skipped.
    if (initialised) initialised();
}

void DesktopAdProvider::LoadInterstitial(const std::string& unit) {
    if (events.loadFailed) events.loadFailed(unit, "no fill");
}

void DesktopAdProvider::ShowInterstitial(const std::string& unit) {
    if (events.displayFailed) events.displayFailed(unit, "not loaded");
}

void DesktopAdProvider::LoadRewarded(const std::string& unit) {
    if (events.loadFailed) events.loadFailed(unit, "no fill");
}

void DesktopAdProvider::ShowRewarded(const std::string& unit) {
    if (events.displayFailed) events.displayFailed(unit, "not loaded");
}

}  // namespace platform
