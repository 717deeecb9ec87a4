/*
 * Supplies the settings that come from outside the source, plus the reward arithmetic. Each
 * environment accessor reads its variable on first call, keeps the text in a function-local static
 * and returns a reference to it, so a variable changed later has no effect. The ad settings also
 * pass through Checked, which turns a malformed value into an empty one.
 */
#include "game/data/BuildConfig.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"

#ifndef TW_APP_VERSION
// Used when the build does not define the macro itself.
#define TW_APP_VERSION "0.0.0"
#endif

namespace {
std::string FromEnvironment(const char* name) {
    // getenv gives null for an unset variable, and a string must not be built from null; unset and
    // empty therefore read the same.
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}
}  // namespace

std::string BuildConfig::appVersion() { return TW_APP_VERSION; }

const std::string& BuildConfig::apiPath() {
    static const std::string value = FromEnvironment("TRENCHWORK_API_PATH");
    return value;
}

const std::string& BuildConfig::patchName() {
    static const std::string value = FromEnvironment("TRENCHWORK_PATCH_NAME");
    return value;
}

const std::string& BuildConfig::storeLink() {
    static const std::string value = FromEnvironment("TRENCHWORK_STORE_LINK");
    return value;
}

const std::string& BuildConfig::TEST_GPG_UID() {
    static const std::string value = FromEnvironment("TRENCHWORK_TEST_GPG_UID");
    return value;
}

namespace {
// The key: 86 letters, digits, "-" or "_"; a unit id: 16 hexadecimal digits.
std::string Checked(const char* name, bool isKey) {
    std::string value = FromEnvironment(name);
    // An unset value returns before the form check, so leaving a setting out logs no warning.
    if (value.empty()) return value;
    bool ok = value.size() == (isKey ? 86u : 16u);
    for (const char c : value)
        ok = ok && (isKey ? (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')
                          : std::isxdigit(static_cast<unsigned char>(c)));
    if (ok) return value;
    // The message names the variable but not its value, which keeps a mistyped key out of the log.
    engine::Log::Warning(std::string("The setting ") + name + " is not of the expected form and is ignored");
    return {};
}
}  // namespace

const std::string& BuildConfig::adKey() {
    static const std::string value = Checked("TRENCHWORK_AD_KEY", true);
    return value;
}
const std::string& BuildConfig::adInterstitialId() {
    static const std::string value = Checked("TRENCHWORK_AD_INTERSTITIAL", false);
    return value;
}
const std::string& BuildConfig::adRewardedId() {
    static const std::string value = Checked("TRENCHWORK_AD_REWARDED", false);
    return value;
}
const std::string& BuildConfig::adBannerId() {
    static const std::string value = Checked("TRENCHWORK_AD_BANNER", false);
    return value;
}
const std::string& BuildConfig::adSecondBannerId() {
    static const std::string value = Checked("TRENCHWORK_AD_BANNER_2", false);
    return value;
}

int BuildConfig::ScaleReward(int amount) {
    // Kept in float on purpose: in double, 0.8f widens to 0.80000001 and
    // 10 coins would come out as 19.
    const float n = static_cast<float>(amount);
    // Storing each step in a float rounds the tiny excess away: 10 x 0.8f becomes exactly 8, so
    // the ceiling sees 18.
    const float product = n * rewardsMultiplier;
    const float scaled = n + product;
    return static_cast<int>(std::ceil(scaled));
}
