/*
 * Counts sessions in the player store on the first enable in a process and, from the second
 * session on, replaces the main banner and creates the second one through the mediation provider.
 * Disabling touches only the second banner.
 */
#include "game/services/Banner.h"

#include "engine/core/Log.h"
#include "game/services/MediationController.h"
#include "game/storage/LocalStore.h"

void Banner::OnEnable() {
    if (!OpenCheck) return;
    // The flag is static, so enabling another banner object in the same process does not count a
    // new session. It is cleared before the provider checks, so a missing provider is not tried
    // again.
    OpenCheck = false;
    LocalStore* store = LocalStore::instance;
    // A stored 0 becomes 1 and the method stops below; a stored 1 becomes 2 and it goes on.
    // Without a store each run counts as the first.
    const int session = store ? store->GetDataInt("session", 0) + 1 : 1;
    if (store) store->SetData("session", session);
    if (session <= 1) return;
    MediationController* mediation = MediationController::instance;
    if (!mediation || !mediation->Provider()) return;
    // The old main banner goes first because RequestBannerAd creates one again under the same id.
    mediation->HideBannerAd();
    mediation->DestroyBannerAd();
    mediation->Provider()->CreateBanner(mediation->secondBannerId, platform::BannerPosition::TopLeft);
    mediation->Provider()->SetBannerExtra(mediation->secondBannerId, "adaptive_banner", "false");
    mediation->RequestBannerAd();
    mediation->ShowBannerAd();
    engine::Log::Info("Banner from Session");
}

void Banner::OnDisable() {
    MediationController* mediation = MediationController::instance;
    if (!mediation || !mediation->Provider()) return;
    mediation->Provider()->CreateBanner(mediation->secondBannerId, platform::BannerPosition::BottomCenter);
    mediation->Provider()->SetBannerExtra(mediation->secondBannerId, "adaptive_banner", "false");
}
