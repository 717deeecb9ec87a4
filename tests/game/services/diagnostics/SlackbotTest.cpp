// Feedback through the webhook: what is posted, where the token goes, and
// what happens when the post fails or may not be made.
#include <mutex>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "WebhookServer.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/Settings.h"
#include "game/data/Items.h"
#include "game/services/diagnostics/Slackbot.h"
#include "game/storage/ItemsStoreCatalog.h"
#include "game/storage/LocalStore.h"

namespace {

constexpr const char* kToken = "xoxb-SECRET-TOKEN-0123456789";

class SlackbotTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = Slackbot::settings();
        Slackbot::settings() = {server.Url("/services/T1/B2/feedback"), server.Url("/services/T1/B2/report"), kToken,
                                false};
        Slackbot::http = &client;
        store.SetNickname("Sergeant Pepper");
        store.SetCurrentRank(7);
        logToken = engine::Log::AddListener([this](const engine::LogMessage& m) {
            std::lock_guard lock(logMutex);
            logged.push_back(m.text + " " + m.context);
        });
    }
    void TearDown() override {
        engine::Log::RemoveListener(logToken);
        Slackbot::http = nullptr;
        Slackbot::settings() = saved;
    }
    // Sends and waits (bounded) for the reply on this thread, standing in for the main loop.
    std::pair<bool, std::string> SendAndWait(const std::string& text, bool isFeedback) {
        bool ran = false, ok = false;
        std::string why;
        const bool sent = Slackbot::Send(text, isFeedback, [&](bool o, const std::string& w) {
            ran = true;
            ok = o;
            why = w;
        });
        for (int i = 0; sent && !ran && i < 100; ++i) {
            client.WaitForCompletion(std::chrono::milliseconds(100));
            client.PumpCompletions();
        }
        EXPECT_TRUE(ran);
        return {ok, why};
    }
    void ExpectTokenNeverLogged() {
        std::lock_guard lock(logMutex);
        for (const std::string& line : logged) EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
    }

    WebhookServer server;
    engine::net::HttpClient client{engine::net::HttpClient::Options{1, server.CaFile()}};
    engine::Settings settings{":memory:"};
    Items items;
    ItemsStoreCatalog catalog{items};
    LocalStore store{settings, catalog};
    Slackbot::Settings saved;
    int logToken = 0;
    std::mutex logMutex;
    std::vector<std::string> logged;
};

TEST_F(SlackbotTest, FeedbackReachesTheWebhookWithItsDetailsAndTheTokenOnlyInItsHeader) {
    const auto [ok, why] = SendAndWait("The tanks are too slow", true);
    EXPECT_TRUE(ok) << why;
    const auto posted = server.Posted();
    ASSERT_EQ(posted.size(), 1u);
    const PostedRequest& p = posted[0];
    EXPECT_EQ(p.method, "POST");
    EXPECT_EQ(p.path, "/services/T1/B2/feedback");
    EXPECT_EQ(p.authorization, std::string("Bearer ") + kToken);
    EXPECT_EQ(p.authorizationHeaders, 1);
    EXPECT_EQ(p.body.find("SECRET"), std::string::npos);
    for (const std::string& v : p.headerValues) EXPECT_EQ(v.find("SECRET"), std::string::npos) << v;

    const auto j = nlohmann::json::parse(p.body);
    EXPECT_EQ(j["text"], "The tanks are too slow");
    ASSERT_EQ(j["attachments"].size(), 1u);
    EXPECT_EQ(j["attachments"][0]["title"], "App Info");
    const std::string details = j["attachments"][0]["text"];
    EXPECT_EQ(details, Slackbot::_GetAppDetails());
    EXPECT_TRUE(details.starts_with("user_name : Sergeant Pepper\nuser_rank : 7\nversion : ")) << details;
    const char* labels[] = {"\npatch : ", "\ndevice_model : ", "\nos : ", "\nplatform : ", "\nsdk_ver : "};
    std::size_t at = 0;
    for (const char* label : labels) {
        const std::size_t found = details.find(label, at);
        ASSERT_NE(found, std::string::npos) << label;
        at = found + 1;
    }
    EXPECT_NE(details.back(), '\n');  // the engine version closes it, without a line break
    ExpectTokenNeverLogged();
    // The log says a post went out, not what it said nor whose it was.
    std::lock_guard lock(logMutex);
    bool told = false;
    for (const std::string& line : logged) {
        told |= line.find("Webhook: posting a feedback message") != std::string::npos;
        for (const char* part : {"tanks are too slow", "Sergeant Pepper", "user_name", "sdk_ver"})
            EXPECT_EQ(line.find(part), std::string::npos) << line;
    }
    EXPECT_TRUE(told);
}

TEST_F(SlackbotTest, TheOtherWebhookTakesTheRest) {
    EXPECT_TRUE(SendAndWait("crash report", false).first);
    ASSERT_EQ(server.Posted().size(), 1u);
    EXPECT_EQ(server.Posted()[0].path, "/services/T1/B2/report");
}

TEST_F(SlackbotTest, AFailedPostIsReportedAndLoggedWithoutTheToken) {
    server.status = 500;
    const auto [ok, why] = SendAndWait("hello", true);
    EXPECT_FALSE(ok);
    EXPECT_EQ(why, "the webhook answered 500");
    bool warned = false;
    {
        std::lock_guard lock(logMutex);
        for (const std::string& line : logged) warned |= line.find("Feedback not delivered") != std::string::npos;
    }
    EXPECT_TRUE(warned);
    ExpectTokenNeverLogged();
}

TEST_F(SlackbotTest, NothingIsSentWhereTheTokenMayNotGo) {
    struct Case {
        const char* what;
        std::string address;
        std::string token;
        bool loopbackHttp;
    };
    const Case cases[] = {
        {"no token", server.Url("/x"), "", false},
        {"no address", "", kToken, false},
        {"plain http", "http://hooks.example.test/x", kToken, false},
        {"plain http to a name, even with loopback http allowed", "http://localhost:1/x", kToken, true},
        {"plain http to loopback, not allowed", "http://127.0.0.1:1/x", kToken, false},
        {"another scheme", "ftp://127.0.0.1/x", kToken, true},
    };
    for (const Case& c : cases) {
        Slackbot::settings() = {c.address, c.address, c.token, c.loopbackHttp};
        bool ran = false, ok = true;
        EXPECT_FALSE(Slackbot::Send("hi", true, [&](bool o, const std::string&) { ran = true, ok = o; })) << c.what;
        EXPECT_TRUE(ran && !ok) << c.what;
    }
    EXPECT_TRUE(server.Posted().empty());
    EXPECT_TRUE(Slackbot::IsAcceptableAddress("http://127.0.0.1:9/x", true));
    EXPECT_TRUE(Slackbot::IsAcceptableAddress("http://[::1]:9/x", true));
    ExpectTokenNeverLogged();
}

TEST_F(SlackbotTest, ACertificateNobodyTrustsIsAFailure) {
    engine::net::HttpClient untrusting{engine::net::HttpClient::Options{1, ""}};
    Slackbot::http = &untrusting;
    bool ran = false, ok = true;
    ASSERT_TRUE(Slackbot::Send("hi", true, [&](bool o, const std::string&) { ran = true, ok = o; }));
    for (int i = 0; !ran && i < 100; ++i) {
        untrusting.WaitForCompletion(std::chrono::milliseconds(100));
        untrusting.PumpCompletions();
    }
    EXPECT_TRUE(ran);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(server.Posted().empty());
}

}  // namespace
