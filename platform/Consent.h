#pragma once
// The player's choice about data leaving the device (ads personalisation,
// analytics, remote values). Until a choice is made nothing is sent; a refusal
// is honoured by every service for as long as it stands.
#include <string>

namespace engine {
class Settings;
}

namespace platform {

enum class ConsentChoice { Unknown, Granted, Refused };
const char* ToString(ConsentChoice choice);

// Where the choice is kept between runs.
class ConsentStorage {
public:
    virtual ~ConsentStorage() = default;
    virtual ConsentChoice Load() = 0;
    virtual bool Store(ConsentChoice choice) = 0;
};

// The desktop storage: one integer in the stored settings (1 granted, 2 refused).
class SettingsConsentStorage : public ConsentStorage {
public:
    static constexpr const char* kKey = "privacy_consent";
    explicit SettingsConsentStorage(engine::Settings& settings) : settings_(&settings) {}
    ConsentChoice Load() override;
    bool Store(ConsentChoice choice) override;

private:
    engine::Settings* settings_;
};

// The choice in force for this process. Services ask before sending anything.
class Consent {
public:
    static ConsentChoice Current();
    static void Set(ConsentChoice choice);
    static bool Granted() { return Current() == ConsentChoice::Granted; }
};

}  // namespace platform
