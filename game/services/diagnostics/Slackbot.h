#pragma once
// Posts a text message with the player's and the device's details to an
// incoming webhook of the team's chat service. The feedback window sends the
// player's feedback through it.
//
// The two webhook addresses and the access token are settings read from the
// environment (TRENCHWORK_FEEDBACK_WEBHOOK, TRENCHWORK_REPORT_WEBHOOK,
// TRENCHWORK_WEBHOOK_TOKEN); nothing is sent while the address or the token is
// empty. The token goes only in the "Authorization" header of an https post
// (plain http only to a loopback address, for tests), never to the log, and
// redirects are not followed so it stays with the webhook's host.
#include <functional>
#include <string>

namespace engine::net {
class HttpClient;
}

class Slackbot {
public:
    struct Settings {
        std::string feedbackWebhook;
        std::string reportWebhook;
        std::string token;
        bool allowLoopbackHttp = false;
        static Settings FromEnvironment();
    };
    // Read once from the environment; tests replace it.
    static Settings& settings();
    // The client; the application's when null.
    static inline engine::net::HttpClient* http = nullptr;

    // Whether the post reached the webhook (a 2xx reply); the reason otherwise.
    using Done = std::function<void(bool ok, const std::string& error)>;

    // Sends `message` to the feedback webhook (isFeedback) or the report
    // webhook. False when nothing could be sent (no address or token, an
    // address that may not carry the token, no client); `done` then runs at
    // once. Otherwise `done` runs on the main thread when the reply arrives.
    static bool Send(const std::string& message, bool isFeedback, Done done = {});

    // The webhook message: {"text": message, "attachments": [{"title": "App Info", "text": details}]}.
    static std::string BuildMessage(const std::string& message);
    // One "label : value" line each, the last without a line break.
    static std::string _GetAppDetails();
    // https, or plain http to a literal loopback address when allowed.
    static bool IsAcceptableAddress(const std::string& address, bool allowLoopbackHttp);
};
