/*
 * Builds a JSON message with app and device details and posts it to one of two configured
 * webhooks. Send checks the settings, the address and the client in turn; a failed check goes
 * through Refuse, which logs the reason and calls `done` before Send returns false. Once the
 * request is handed to the client, the outcome arrives through the completion instead. The
 * settings are shared by the whole process and loaded at their first use.
 */
#include "game/services/diagnostics/Slackbot.h"

#include <cstdlib>
#include <cstring>

#include <SDL.h>
#include <arpa/inet.h>
#include <nlohmann/json.hpp>
#include <sys/utsname.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Url.h"
#include "game/data/BuildConfig.h"
#include "game/services/LogText.h"
#include "game/storage/LocalStore.h"
#include "platform/BackendAddress.h"

namespace {

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

void Refuse(const Slackbot::Done& done, const std::string& why) {
    engine::Log::Warning("Feedback not sent: " + why);
    // An empty std::function throws when called, hence the test; callers may leave `done` out.
    if (done) done(false, why);
}

}  // namespace

Slackbot::Settings Slackbot::Settings::FromEnvironment() {
    // allowLoopbackHttp has no variable of its own and stays false here, so it has to be switched
    // on in code.
    Settings s;
    s.feedbackWebhook = Env("TRENCHWORK_FEEDBACK_WEBHOOK");
    s.reportWebhook = Env("TRENCHWORK_REPORT_WEBHOOK");
    s.token = Env("TRENCHWORK_WEBHOOK_TOKEN");
    return s;
}

Slackbot::Settings& Slackbot::settings() {
    // Initialised at the first call; later changes of the environment are not seen. The reference
    // is mutable, so an assignment through it affects the next Send.
    static Settings s = Settings::FromEnvironment();
    return s;
}

bool Slackbot::IsAcceptableAddress(const std::string& address, bool allowLoopbackHttp) {
    return platform::IsAcceptableBackend(address, allowLoopbackHttp);
}

std::string Slackbot::_GetAppDetails() {
    // Both the store and uname may fail to deliver: without a store the nickname is empty and the
    // rank 0, and without system details the model and os read "unknown".
    const LocalStore* store = LocalStore::instance;
    utsname uts{};
    const bool haveUts = uname(&uts) == 0;
    SDL_version sdl{};
    SDL_GetVersion(&sdl);
    std::string d;
    d += "user_name : " + (store ? store->nickname() : std::string()) + "\n";
    d += "user_rank : " + std::to_string(store ? store->currentRank() : 0) + "\n";
    d += "version : " + BuildConfig::appVersion() + "\n";
    d += "patch : " + BuildConfig::patchName() + "\n";
    d += "device_model : " + std::string(haveUts ? uts.machine : "unknown") + "\n";
    d += "os : " + (haveUts ? std::string(uts.sysname) + " " + uts.release : std::string("unknown")) + "\n";
    d += "platform : " + std::string(SDL_GetPlatform()) + "\n";
    d += "sdk_ver : SDL " + std::to_string(sdl.major) + "." + std::to_string(sdl.minor) + "." +
         std::to_string(sdl.patch);
    return d;
}

std::string Slackbot::BuildMessage(const std::string& message) {
    // The ordered variant keeps keys in insertion order, so "text" comes before "attachments" in
    // the output.
    nlohmann::ordered_json j;
    j["text"] = message;
    j["attachments"] = nlohmann::ordered_json::array({{{"title", "App Info"}, {"text", _GetAppDetails()}}});
    // Text typed by the player may hold broken UTF-8: replace it rather than throw.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool Slackbot::Send(const std::string& message, bool isFeedback, Done done) {
#ifdef __APPLE__
    (void)message;
    (void)isFeedback;
    // Here `done` is called directly, with no warning logged.
    if (done) done(false, "not sent from this platform");
    return false;
#else
    const Settings& s = settings();
    const std::string& address = isFeedback ? s.feedbackWebhook : s.reportWebhook;
    // Checked before the address rule, so an unset webhook is reported as missing rather than as
    // not https.
    if (address.empty() || s.token.empty()) {
        Refuse(done, "no webhook is set");
        return false;
    }
    if (!IsAcceptableAddress(address, s.allowLoopbackHttp)) {
        Refuse(done, "the webhook address is not https");
        return false;
    }
    engine::net::HttpClient* client = http;
    if (!client)
        if (auto* app = engine::Application::Current()) client = &app->http();
    if (!client) {
        Refuse(done, "no network client");
        return false;
    }
    const std::string json = BuildMessage(message);
    // What the player wrote, their nickname and their system stay out of the log.
    engine::Log::Info(std::string("Webhook: posting a ") + (isFeedback ? "feedback" : "report") + " message");
    engine::net::HttpRequest request;
    request.method = "POST";
    request.url = address;
    request.body = json;
    request.secretUrl = true;         // the address's path is a secret of the webhook
    request.followRedirects = false;  // the token stays with the webhook's host
    request.connectTimeout = std::chrono::seconds(10);
    request.totalTimeout = std::chrono::seconds(20);
    request.maxBodyBytes = 64 * 1024;
    request.SetHeader("Content-Type", "application/json; charset=utf-8");
    request.SetHeader("Authorization", "Bearer " + s.token, true);
    // `done` is captured by copy, because Send has returned by the time the reply arrives.
    client->Send(std::move(request), [done](const engine::net::HttpResponse& r) {
        const bool ok = r.Finished() && r.status >= 200 && r.status < 300;
        std::string why;
        if (!ok) {
            // A finished exchange is described by its status, for example "the webhook answered
            // 404"; one that did not finish has the client's error text instead.
            why = r.Finished() ? "the webhook answered " + std::to_string(r.status) : r.error;
            engine::Log::Warning("Feedback not delivered: " + ForLog(why));
        }
        if (done) done(ok, why);
    });
    // True means the request was handed over, not that it was delivered; delivery is known when
    // `done` runs.
    return true;
#endif
}
