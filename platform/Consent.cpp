/*
 * Keeps the consent choice in two separate places: an atomic value for the running process and an
 * integer in the settings. Neither updates the other, so the caller has to load, set and store.
 */
#include "platform/Consent.h"

#include <atomic>

#include "engine/storage/Settings.h"

namespace platform {

namespace {
std::atomic<ConsentChoice> g_current{ConsentChoice::Unknown};
}

const char* ToString(ConsentChoice choice) {
    switch (choice) {
        case ConsentChoice::Granted: return "granted";
        case ConsentChoice::Refused: return "refused";
        case ConsentChoice::Unknown: break;
    }
    return "unknown";
}

ConsentChoice SettingsConsentStorage::Load() {
    switch (settings_->GetInt(kKey, 0)) {
        case 1: return ConsentChoice::Granted;
        case 2: return ConsentChoice::Refused;
        // A missing key or an unexpected number counts as no choice made.
        default: return ConsentChoice::Unknown;
    }
}

bool SettingsConsentStorage::Store(ConsentChoice choice) {
    // Unknown is stored as the absence of the key, which Load reads back as 0.
    if (choice == ConsentChoice::Unknown) return settings_->DeleteKey(kKey);
    return settings_->SetInt(kKey, choice == ConsentChoice::Granted ? 1 : 2);
}

ConsentChoice Consent::Current() { return g_current.load(); }
void Consent::Set(ConsentChoice choice) { g_current.store(choice); }

}  // namespace platform
