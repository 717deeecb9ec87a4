#pragma once
// The ad mediation service as the game uses it: banners, interstitials and
// rewarded ads on ad units named by id. Events come back through AdEvents on
// the main thread.
#include <functional>
#include <string>

namespace platform {

enum class BannerPosition { TopLeft, BottomCenter };

struct AdEvents {
    std::function<void(const std::string& unit)> loaded;
    std::function<void(const std::string& unit, const std::string& error)> loadFailed;
    std::function<void(const std::string& unit)> displayed;
    std::function<void(const std::string& unit, const std::string& error)> displayFailed;
    std::function<void(const std::string& unit)> hidden;  // closed by the player
    std::function<void(const std::string& unit)> rewardReceived;
};

class AdProvider {
public:
    virtual ~AdProvider() = default;
    AdEvents events;

    virtual void Initialise(const std::string& key, const std::string& userId, std::function<void()> initialised) = 0;
    // `personalised` false once the player refused: only non-personalised ads.
    virtual void SetPersonalised(bool personalised) = 0;

    virtual void CreateBanner(const std::string& unit, BannerPosition position) = 0;
    virtual void SetBannerExtra(const std::string& unit, const std::string& key, const std::string& value) = 0;
    virtual void ShowBanner(const std::string& unit) = 0;
    virtual void HideBanner(const std::string& unit) = 0;
    virtual void DestroyBanner(const std::string& unit) = 0;

    virtual void LoadInterstitial(const std::string& unit) = 0;
    virtual bool IsInterstitialReady(const std::string& unit) = 0;
    virtual void ShowInterstitial(const std::string& unit) = 0;

    virtual void LoadRewarded(const std::string& unit) = 0;
    virtual bool IsRewardedReady(const std::string& unit) = 0;
    virtual void ShowRewarded(const std::string& unit) = 0;
};

// The desktop provider: no network and no fill. Initialising succeeds at once;
// every load fails with "no fill", so nothing is ever ready or shown.
class DesktopAdProvider : public AdProvider {
public:
    void Initialise(const std::string& key, const std::string& userId, std::function<void()> initialised) override;
    void SetPersonalised(bool) override {}
    void CreateBanner(const std::string&, BannerPosition) override {}
    void SetBannerExtra(const std::string&, const std::string&, const std::string&) override {}
    void ShowBanner(const std::string&) override {}
    void HideBanner(const std::string&) override {}
    void DestroyBanner(const std::string&) override {}
    void LoadInterstitial(const std::string& unit) override;
    bool IsInterstitialReady(const std::string&) override { return false; }
    void ShowInterstitial(const std::string& unit) override;
    void LoadRewarded(const std::string& unit) override;
    bool IsRewardedReady(const std::string&) override { return false; }
    void ShowRewarded(const std::string& unit) override;
};

}  // namespace platform
