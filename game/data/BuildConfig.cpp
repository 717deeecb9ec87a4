#include "game/data/BuildConfig.h"

#include <cmath>
#include <cstdlib>

namespace {
std::string FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}
}  // namespace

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

int BuildConfig::ScaleReward(int amount) {
    // Kept in float on purpose: in double, 0.8f widens to 0.80000001 and
    // 10 coins would come out as 19.
    const float n = static_cast<float>(amount);
    const float product = n * rewardsMultiplier;
    const float scaled = n + product;
    return static_cast<int>(std::ceil(scaled));
}
