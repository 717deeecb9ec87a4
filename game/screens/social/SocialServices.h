#pragma once
// What the social and promotion windows call outside themselves: coin
// rewards through the battle director's earned rewards (the collect window
// credits them), stored flags, analytics events, the review prompt, links in
// the desktop's browser and sharing. The hooks let tests take over; unset,
// events go to the analytics controller and review requests to the review
// controller of the main scene (nothing when they are absent).
#include <functional>
#include <string>

struct SocialServices {
    static constexpr int kCoins = 148;

    struct Hooks {
        std::function<void(const std::string& eventName)> track;  // none: the analytics controller
        std::function<void()> requestReview;                      // none: the review controller
        std::function<void(const std::string& url)> openUrl;      // default: the desktop's browser
        // Hands the text to the platform's share sheet (false: it could not); default:
        // the clipboard, with a message.
        std::function<bool(const std::string& subject, const std::string& text)> share;
    };
    static Hooks& hooks();

    // Links are settings read once from the environment: TRENCHWORK_WEB_PAGE_LINK,
    // TRENCHWORK_FACEBOOK_LINK, TRENCHWORK_YOUTUBE_LINK, TRENCHWORK_INSTAGRAM_LINK,
    // TRENCHWORK_PRIVACY_POLICY_PAGE, TRENCHWORK_PRIVACY_POLICY_DOCUMENT and
    // TRENCHWORK_CHAT_INVITE_LINK.
    struct Links {
        std::string webPage, facebook, youtube, instagram;
        std::string privacyPolicyPage, privacyPolicyDocument, chatInvite;
    };
    static Links& links();

    // The integer at "data" / "C" / "v" of the "GAME_CONFIGS" item `name`;
    // `previous` when the item is missing.
    static int RewardOf(const std::string& name, int previous);
    // {148: amount} into the director's earned rewards, then its check, which
    // opens the collect window. Nothing for 0 or less.
    static void EarnCoins(int amount);
    static void Track(const std::string& eventName);
    static void RequestReview();
    static void OpenUrl(const std::string& url);
    // False when the text could not be handed over (no clipboard).
    static bool Share(const std::string& subject, const std::string& text);
    // The stored flag: 1 once the act was done.
    static bool Flag(const std::string& key);
    // Stores the flag = 1; with cloudSave, asks for a cloud save.
    static void SetFlag(const std::string& key, bool cloudSave);
    // Stores the flag = 0 again.
    static void ClearFlag(const std::string& key);
    static void RequestCloudSave();
    static void RefreshMainMenu();
};
