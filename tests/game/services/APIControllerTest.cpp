#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <mutex>
#include <optional>
#include <set>

#include "BackendServer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/ImageData.h"
#include "engine/storage/Settings.h"
#include "game/data/BuildConfig.h"
#include "game/data/IOResponse.h"
#include "game/data/Items.h"
#include "game/services/APIController.h"
#include "game/storage/ItemsStoreCatalog.h"
#include "game/storage/LocalStore.h"

using Json = nlohmann::ordered_json;

namespace {

class APIControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        APIController::instance = nullptr;
        logToken = engine::Log::AddListener([this](const engine::LogMessage& m) {
            std::lock_guard lock(logMutex);
            logLines.push_back(m.text + " " + m.context);
        });
        BuildConfig::env = Data::ENVIRONMENT::DEVELOPMENT;  // the verbose path logs replies
        store.user.id = "player-7";
        store.user.xAuth = "tok-SECRET-123";
    }
    void TearDown() override {
        engine::Log::RemoveListener(logToken);
        BuildConfig::env = Data::ENVIRONMENT::PRODUCTION;
    }
    APIController* Create(bool enabled) {
        engine::GameObject* go = engine::GameObject::Create("APIController");
        go->SetActive(false);
        auto* api = go->AddComponent<APIController>();
        api->options = {enabled, server.base()};
        api->http = &net.client;
        go->SetActive(true);
        return api;
    }
    // Steps game time in quarter seconds, delivering replies after each step.
    void Run(double seconds, const std::function<void(double)>& afterStep = {}) {
        for (int i = 0; i < static_cast<int>(seconds * 4); ++i) {
            net.engine.Step(0.25);
            ASSERT_TRUE(net.Settle());
            t += 0.25;
            if (afterStep) afterStep(t);
        }
    }
    std::vector<std::string> Logged() {
        std::lock_guard lock(logMutex);
        return logLines;
    }

    BackendServer server;
    NetEngine net;
    engine::Settings settings{":memory:"};
    Items items;
    ItemsStoreCatalog catalog{items};
    LocalStore store{settings, catalog};
    double t = 0;
    int logToken = 0;
    std::mutex logMutex;
    std::vector<std::string> logLines;
};

TEST_F(APIControllerTest, PingsEveryFourSecondsFromFiveWithoutHeaders) {
    Create(true);
    std::vector<double> pingedAt;
    int seen = 0;
    Run(17.5, [&](double now) {
        const int n = server.Count("/ping");
        for (; seen < n; ++seen) pingedAt.push_back(now);
    });
    EXPECT_EQ(pingedAt, (std::vector<double>{5.0, 9.0, 13.0, 17.0}));
    for (const SeenRequest& r : server.Seen()) {
        EXPECT_EQ(r.method, "GET");
        EXPECT_FALSE(r.HasHeader("x-auth"));
        EXPECT_FALSE(r.HasHeader("Content-Type"));
    }
}

TEST_F(APIControllerTest, TimedOutPingMarksTheConnectionLostUntilARequestFinishes) {
    server.Hang("/ping");
    APIController* api = Create(true);
    api->pingTotalTimeout = std::chrono::milliseconds(200);
    int calls = 0;
    Run(4.75);
    net.engine.Step(0.25);  // the first ping
    EXPECT_TRUE(net.Settle([&] { return api->connectionLost; }));
    api->Get("/other", Json(), [&](const Data::IOResponse&) { ++calls; });
    ASSERT_TRUE(net.Settle([&] { return calls == 1; }));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(api->connectionLost);
}

TEST_F(APIControllerTest, SwitchedOffSendsNothingAndCallsNoCallback) {
    APIController* api = Create(false);
    int calls = 0;
    api->Post("/user/link_gpg", Json{{"gpg_uid", "g"}}, [&](const Data::IOResponse&) { ++calls; });
    api->Get("/anything", Json(), [&](const Data::IOResponse&) { ++calls; });
    api->PostLeaderboard();
    ASSERT_TRUE(store.hooks.apiPost);
    store.hooks.apiPost("/user/link_gpg", Json{{"gpg_uid", "g"}});
    EXPECT_EQ(net.client.Outstanding(), 0u);
    Run(12);
    EXPECT_TRUE(server.Seen().empty());
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(api->connectionLost);
}

TEST_F(APIControllerTest, DataRequestsCarryContentTypeAndTokenWhichIsNeverLogged) {
    APIController* api = Create(true);
    server.Reply("/user/link_gpg", {R"({"status":"success","code":7.9,"message":"linked","data":{"n":1}})"});
    // The player store's link goes through its hook.
    ASSERT_TRUE(store.hooks.apiPost);
    store.hooks.apiPost("/user/link_gpg", Json{{"gpg_uid", "gpg-42"}});
    std::optional<Data::IOResponse> got;
    api->Post("/user/link_gpg", Json{{"gpg_uid", "gpg-43"}}, [&](const Data::IOResponse& r) { got = r; });
    api->Get("/profile", Json{{"a", "1"}, {"b", 2}}, nullptr);
    api->PostLeaderboard();
    ASSERT_TRUE(net.Settle([&] { return got.has_value() && server.Seen().size() == 4; }));

    ASSERT_TRUE(got.has_value());
    EXPECT_TRUE(got->success);
    EXPECT_EQ(got->errorCode, 7);
    EXPECT_EQ(got->message, "linked");
    ASSERT_TRUE(got->data);
    EXPECT_EQ((*got->data)["n"], 1);

    std::map<std::string, std::vector<SeenRequest>> byPath;
    for (const SeenRequest& r : server.Seen()) byPath[r.path].push_back(r);
    ASSERT_EQ(byPath["/user/link_gpg"].size(), 2u);
    for (const SeenRequest& r : byPath["/user/link_gpg"]) {
        EXPECT_EQ(r.method, "POST");
        EXPECT_EQ(r.Header("Content-Type"), "application/json; charset=UTF-8");
        EXPECT_EQ(r.Header("x-auth"), "tok-SECRET-123");
    }
    std::set<std::string> linked;  // requests run side by side: any order
    for (const SeenRequest& r : byPath["/user/link_gpg"]) linked.insert(Json::parse(r.body).dump());
    EXPECT_EQ(linked, (std::set<std::string>{R"({"gpg_uid":"gpg-42"})", R"({"gpg_uid":"gpg-43"})"}));
    ASSERT_EQ(byPath["/profile"].size(), 1u);
    const SeenRequest& get = byPath["/profile"][0];
    EXPECT_EQ(get.method, "GET");
    EXPECT_EQ(get.Header("a"), "1");
    EXPECT_EQ(get.Header("b"), "2");
    EXPECT_EQ(get.Header("x-auth"), "tok-SECRET-123");
    EXPECT_TRUE(get.body.empty());
    ASSERT_EQ(byPath["/leaderboard/post_score"].size(), 1u);
    EXPECT_EQ(Json::parse(byPath["/leaderboard/post_score"][0].body), (Json{{"uid", "player-7"}, {"score", 0}}));

    const std::vector<std::string> lines = Logged();
    EXPECT_FALSE(lines.empty());  // the development log did run
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("tok-SECRET-123"), std::string::npos) << line;
        EXPECT_EQ(line.find(server.base()), std::string::npos) << line;
    }
}

TEST_F(APIControllerTest, ReplyThatIsNotJsonIsRefusedButStillDelivered) {
    APIController* api = Create(true);
    server.Reply("/bad", {"<html>oops</html>"});
    std::optional<Data::IOResponse> got;
    api->Get("/bad", Json(), [&](const Data::IOResponse& r) { got = r; });
    ASSERT_TRUE(net.Settle([&] { return got.has_value(); }));
    ASSERT_TRUE(got.has_value());
    EXPECT_FALSE(got->success);
    EXPECT_EQ(got->errorCode, 0);
    EXPECT_EQ(got->str, "<html>oops</html>");
    EXPECT_FALSE(got->data);
    bool refused = false;
    for (const std::string& line : Logged()) refused |= line.find("not a JSON object") != std::string::npos;
    EXPECT_TRUE(refused);
}

TEST_F(APIControllerTest, PictureRepliesAreCachedByAddress) {
    APIController* api = Create(true);
    const std::uint8_t rgba[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 255};
    auto png = engine::io::EncodePng(rgba, 2, 2);
    ASSERT_TRUE(png);
    server.Reply("/avatar", {std::string(png->begin(), png->end())});
    api->Get("/avatar", Json(), nullptr);
    ASSERT_TRUE(net.Settle([&] { return !api->cachedTextures.empty(); }));
    auto [found, picture] = api->TryGetTexture(server.base() + "/avatar");
    ASSERT_TRUE(found);
    EXPECT_EQ(static_cast<engine::io::ImageData*>(picture.get())->width, 2);
    EXPECT_FALSE(api->TryGetTexture(server.base() + "/other").first);
}

TEST(APIControllerReply, FieldsAreCheckedBeforeUse) {
    struct Case {
        const char* body;
        bool success;
        int code;
        const char* message;
        bool hasData;
    };
    const Case cases[] = {
        {R"({"status":"success","code":-3.7,"message":"m","data":[1]})", true, -3, "m", true},
        {R"({"status":"failure","code":12})", false, 12, "", false},
        {R"({"status":1,"code":"5","message":3,"data":null})", false, 0, "", false},
        {R"({"status":"success","code":1e300})", true, 0, "", false},
        {R"([{"status":"success"}])", false, 0, "", false},
        {R"({"status":"success")", false, 0, "", false},
        {"", false, 0, "", false},
    };
    engine::Log::SetEcho(false);
    for (const Case& c : cases) {
        engine::net::HttpResponse response;
        response.state = engine::net::RequestState::Finished;
        response.status = 200;
        response.body = c.body;
        response.headers = {{"X-A", "1"}, {"X-A", "2"}};
        const Data::IOResponse r = APIController::ReadResponse(response, "/t");
        EXPECT_EQ(r.success, c.success) << c.body;
        EXPECT_EQ(r.errorCode, c.code) << c.body;
        EXPECT_EQ(r.message, c.message) << c.body;
        EXPECT_EQ(static_cast<bool>(r.data), c.hasData) << c.body;
        EXPECT_EQ(r.str, c.body);
        EXPECT_EQ(r.headers.at("X-A"), (std::vector<std::string>{"1", "2"}));
    }
    engine::Log::SetEcho(true);
}

}  // namespace
