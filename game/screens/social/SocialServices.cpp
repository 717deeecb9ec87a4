/*
 * Forwards what the social windows ask for to singletons and platform calls that may be absent.
 * Track, RequestReview, OpenUrl and Share try their hook first and only then the real service; the
 * others check their singleton or hook and do little or nothing without it. The hooks and links
 * are the only state held here, each a single object built on first use; the follow flags stay in
 * LocalStore.
 */
#include "game/screens/social/SocialServices.h"

#include <cstdlib>

#include <SDL.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/battle/director/BattleHooks.h"
#include "game/battle/director/SceneController.h"
#include "game/data/Items.h"
#include "game/data/Utils.h"
#include "game/services/AnalyticsController.h"
#include "game/services/InAppReviewController.h"
#include "game/storage/LocalStore.h"
#include "game/ui/windows/UIController.h"

namespace {

std::string Env(const char* name) {
    // getenv returns null for an unset variable, and a std::string must not be built from null, so
    // such a setting becomes an empty string.
    const char* v = std::getenv(name);
    return v ? v : "";
}

// The match is case-sensitive and needs the scheme at the very start, so an empty link from an
// unset variable is refused as well.
bool IsWebLink(const std::string& url) { return url.starts_with("https://") || url.starts_with("http://"); }

}  // namespace

SocialServices::Hooks& SocialServices::hooks() {
    static Hooks h;
    return h;
}

SocialServices::Links& SocialServices::links() {
    // The initialisers follow the member order of Links. All members are strings, so a changed
    // order would compile and quietly swap the pages. Environment changes after the first call are
    // not seen.
    static Links l{Env("TRENCHWORK_WEB_PAGE_LINK"),       Env("TRENCHWORK_FACEBOOK_LINK"),
                   Env("TRENCHWORK_YOUTUBE_LINK"),        Env("TRENCHWORK_INSTAGRAM_LINK"),
                   Env("TRENCHWORK_PRIVACY_POLICY_PAGE"), Env("TRENCHWORK_PRIVACY_POLICY_DOCUMENT"),
                   Env("TRENCHWORK_CHAT_INVITE_LINK")};
    return l;
}

int SocialServices::RewardOf(const std::string& name, int previous) {
    if (!Items::instance) return previous;
    const auto item = Items::instance->GetItemByName("GAME_CONFIGS", name);
    if (!item || !item->data) return previous;
    // From here `previous` no longer matters: an item with data decides the result alone.
    return Utils::GetInt(*item->data, {"data", "C", "v"}, 0);
}

void SocialServices::EarnCoins(int amount) {
    if (amount <= 0) return;
    SceneController* director = SceneController::instance;
    if (!director) {
        engine::Log::Warning("Reward of " + std::to_string(amount) + " coins lost: no battle director");
        return;
    }
    SceneController::Rewards rewards;
    rewards.Set(kCoins, amount);
    director->AddToEarnedRewards(&rewards);
    director->CheckAndUpdateEarnedRewards();
}

void SocialServices::Track(const std::string& eventName) {
    // A set hook replaces the controller; the event is not sent to both.
    if (hooks().track) hooks().track(eventName);
    else if (AnalyticsController::instance) AnalyticsController::instance->Track(eventName);
}

void SocialServices::RequestReview() {
    if (hooks().requestReview) hooks().requestReview();
    else if (InAppReviewController::instance) InAppReviewController::instance->ShowRequestReview();
}

void SocialServices::OpenUrl(const std::string& url) {
    if (hooks().openUrl) {
        hooks().openUrl(url);
        return;
    }
    // Only web links reach the browser; anything else could start a program.
    if (!IsWebLink(url)) {
        engine::Log::Warning("Link not opened: it is not a web address");
        return;
    }
    if (SDL_OpenURL(url.c_str()) != 0) engine::Log::Warning(std::string("Link not opened: ") + SDL_GetError());
}

bool SocialServices::Share(const std::string& subject, const std::string& text) {
    if (hooks().share) return hooks().share(subject, text);
    // SDL returns 0 on success. Only the text is copied; the subject is used by the hook alone.
    const bool copied = SDL_SetClipboardText(text.c_str()) == 0;
    if (!copied) engine::Log::Warning(std::string("Share: the text could not be copied: ") + SDL_GetError());
    if (UIController::instance)
        UIController::instance->ShowMessageWindow(copied ? "Copied to the clipboard!" : "Could not copy the text", 2);
    return copied;
}

bool SocialServices::Flag(const std::string& key) {
    // Exactly 1 counts as set; without a store each flag reads as not set.
    return LocalStore::instance && LocalStore::instance->GetDataInt(key, 0) == 1;
}

void SocialServices::SetFlag(const std::string& key, bool cloudSave) {
    if (!LocalStore::instance) return;
    LocalStore::instance->SetData(key, 1);
    // Asked for after the value is stored, so that the save can include it.
    if (cloudSave) RequestCloudSave();
}

void SocialServices::ClearFlag(const std::string& key) {
    if (LocalStore::instance) LocalStore::instance->SetData(key, 0);
}

void SocialServices::RequestCloudSave() {
    if (LocalStore::instance) LocalStore::instance->OnChangedUserData();
}

void SocialServices::RefreshMainMenu() {
    const BattleHooks& h = BattleHooks::Get();
    if (h.refreshMainMenu) h.refreshMainMenu();
}
