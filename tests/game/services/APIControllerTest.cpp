/*
 * Drives an APIController against a loopback HTTP server and checks what goes over the wire, what
 * callbacks receive and what reaches the log. The fixture owns the server, the network engine
 * whose client the controller sends through, and a player store that supplies the user id and
 * token. Create builds a configured controller, a test then queues requests, and Settle pumps the
 * client until the replies are delivered. Run does the same while also advancing game time, which
 * the pings depend on. Two plain tests call static functions of the controller and need no
 * fixture.
 */
#include <mutex>
#include <optional>
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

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
#include "game/ui/widgets/ConnectionLostComponent.h"
#include "game/ui/windows/UIController.h"

using Json = nlohmann::ordered_json;

namespace {

// State shared by the networked tests. Members are destroyed in reverse order, so the client
// inside net goes before the server it talks to, and the store goes before the catalog and
// settings it was built from.
class APIControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The static pointer outlives a test, so it is cleared to start each one without the
        // previous controller.
        APIController::instance = nullptr;
        // Text and context are joined into one line, so a search for a leaked token or address
        // covers both. The listener captures this and therefore has to be removed in TearDown,
        // before the fixture is gone.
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
    // The object stays inactive until the options and the client are set, so nothing that runs on
    // activation sees a half-configured controller. The third option permits plain http to a
    // loopback address, which is what server.base() returns.
    APIController* Create(bool enabled) {
        engine::GameObject* go = engine::GameObject::Create("APIController");
        go->SetActive(false);
        auto* api = go->AddComponent<APIController>();
        api->options = {enabled, server.base(), true};
        api->http = &net.client;
        go->SetActive(true);
        return api;
    }
    // Steps game time in quarter seconds, delivering replies after each step.
    void Run(double seconds, const std::function<void(double)>& afterStep = {}) {
        // The count truncates to whole quarter seconds: Run(17.5) makes 70 steps, and Run(0.3)
        // would make one. t is not reset, so consecutive calls continue the same clock.
        for (int i = 0; i < static_cast<int>(seconds * 4); ++i) {
            net.engine.Step(0.25);
            // A failed ASSERT returns from Run only; the calling test goes on with its next line.
            ASSERT_TRUE(net.Settle());
            t += 0.25;
            if (afterStep) afterStep(t);
        }
    }
    // Returns a copy made under the lock, so callers can loop over it while further messages are
    // added.
    std::vector<std::string> Logged() {
        std::lock_guard lock(logMutex);
        return logLines;
    }
    bool LoggedSomething(const std::string& part) {
        for (const std::string& line : Logged())
            if (line.find(part) != std::string::npos) return true;
        return false;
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

// The run of 17.5 s covers the fourth ping at 17 s and ends before a fifth would be due at 21 s.
TEST_F(APIControllerTest, PingsEveryFourSecondsFromFiveWithoutHeaders) {
    Create(true);
    std::vector<double> pingedAt;
    int seen = 0;
    Run(17.5, [&](double now) {
        // The count is cumulative, so the loop adds one time per new ping; two pings in one step
        // would show up as a repeated time.
        const int n = server.Count("/ping");
        for (; seen < n; ++seen) pingedAt.push_back(now);
    });
    // Comparing doubles exactly works here because multiples of 0.25 have no rounding error in
    // binary.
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
    // This timeout is real time, not game time. It keeps the wait on the hanging path short.
    api->pingTotalTimeout = std::chrono::milliseconds(200);
    int calls = 0;
    // Nineteen steps end at 4.75 s, the last moment before the first ping. The next step is made
    // by hand so that the wait can be for the flag itself rather than just for an idle client.
    Run(4.75);
    net.engine.Step(0.25);  // the first ping
    EXPECT_TRUE(net.Settle([&] { return api->connectionLost; }));
    // This path does not hang, so any finished request, not only a ping, has to clear the flag.
    api->Get("/other", Json(), [&](const Data::IOResponse&) { ++calls; });
    ASSERT_TRUE(net.Settle([&] { return calls == 1; }));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(api->connectionLost);
}

// The marker of the real interface facade follows the flag frame by frame.
TEST_F(APIControllerTest, ConnectionLostMarkerShowsWhilePingsTimeOut) {
    auto* ui = engine::GameObject::Create("UIController")->AddComponent<UIController>();
    engine::GameObject* marker = ConnectionLostComponent::Create()->gameObject();
    ui->ConnectionLostComponent = engine::Ref<engine::GameObject>(marker);
    server.Hang("/ping");
    // Same steps as Create, but the timeout and the marker hook are also in place before
    // activation.
    engine::GameObject* go = engine::GameObject::Create("APIController");
    go->SetActive(false);
    auto* api = go->AddComponent<APIController>();
    api->options = {true, server.base(), true};
    api->http = &net.client;
    api->pingTotalTimeout = std::chrono::milliseconds(200);
    api->hooks.showConnectionLost = &ConnectionLostComponent::ShowOnFacade;
    go->SetActive(true);

    Run(4.75);
    EXPECT_FALSE(marker->activeSelf());
    // Two steps: the one to 5.0 s sends the ping and waits out its timeout, the one to 5.25 s lets
    // the controller act on the flag.
    Run(0.5);  // the ping at 5 s times out; the next frame shows the marker
    ASSERT_TRUE(api->connectionLost);
    EXPECT_TRUE(marker->activeSelf());
    // Answering alone changes nothing on screen: the clock stands at 5.25 s, and the 3.5 s that
    // follow reach only 8.75 s, short of the next ping.
    server.Answer("/ping");
    Run(3.5);  // still shown until a ping is answered
    EXPECT_TRUE(marker->activeSelf());
    Run(0.5);  // the ping at 9 s is answered
    EXPECT_FALSE(api->connectionLost);
    EXPECT_FALSE(marker->activeSelf());
    engine::Destroy(ui->gameObject());
    engine::Destroy(marker);
}

TEST_F(APIControllerTest, SwitchedOffSendsNothingAndCallsNoCallback) {
    APIController* api = Create(false);
    int calls = 0;
    api->Post("/user/link_gpg", Json{{"gpg_uid", "g"}}, [&](const Data::IOResponse&) { ++calls; });
    api->Get("/anything", Json(), [&](const Data::IOResponse&) { ++calls; });
    api->PostLeaderboard();
    // The store's hook is installed even when the controller is switched off, so calling it must
    // be harmless and send nothing.
    ASSERT_TRUE(store.hooks.apiPost);
    store.hooks.apiPost("/user/link_gpg", Json{{"gpg_uid", "g"}});
    // Checked before any time passes: the requests were dropped at once, not queued for later. The
    // 12 s that follow cover the pings otherwise due at 5 s and 9 s.
    EXPECT_EQ(net.client.Outstanding(), 0u);
    Run(12);
    EXPECT_TRUE(server.Seen().empty());
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(api->connectionLost);
}

TEST_F(APIControllerTest, DataRequestsCarryContentTypeAndTokenWhichIsNeverLogged) {
    APIController* api = Create(true);
    // The code is fractional on purpose: 7.9 is cut to 7, not rounded to 8. A single canned reply
    // repeats, so it answers both posts to this path.
    server.Reply("/user/link_gpg", {R"({"status":"success","code":7.9,"message":"linked","data":{"n":1}})"});
    // The player store's link goes through its hook.
    ASSERT_TRUE(store.hooks.apiPost);
    store.hooks.apiPost("/user/link_gpg", Json{{"gpg_uid", "gpg-42"}});
    std::optional<Data::IOResponse> got;
    api->Post("/user/link_gpg", Json{{"gpg_uid", "gpg-43"}}, [&](const Data::IOResponse& r) { got = r; });
    // For a GET the data travels as headers, with the number 2 sent as the text "2" and no body.
    // The callback may be null.
    api->Get("/profile", Json{{"a", "1"}, {"b", 2}}, nullptr);
    api->PostLeaderboard();
    // Four requests are expected: the hook's post, the direct post, the profile read and the
    // leaderboard score. Waiting for the callback alone could return before the others had been
    // recorded.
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
    // Parsing and dumping again evens out whitespace, so only the content of the bodies is
    // compared.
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
    // Without this check the loop below would pass on an empty log and prove nothing.
    EXPECT_FALSE(lines.empty());  // the development log did run
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("tok-SECRET-123"), std::string::npos) << line;
        EXPECT_EQ(line.find(server.base()), std::string::npos) << line;
    }
}

TEST_F(APIControllerTest, ReplyThatIsNotJsonIsRefusedButStillDelivered) {
    APIController* api = Create(true);
    // Neither JSON nor a picture; the second only starts like one.
    for (const std::string& body : {std::string("<html>oops</html>"), std::string("\x89PNG\r\n\x1a\nbroken", 14)}) {
        server.Reply("/bad", {body});
        std::optional<Data::IOResponse> got;
        api->Get("/bad", Json(), [&](const Data::IOResponse& r) { got = r; });
        ASSERT_TRUE(net.Settle([&] { return got.has_value(); }));
        EXPECT_FALSE(got->success);
        EXPECT_EQ(got->errorCode, 0);
        // The raw body reaches the caller even though nothing could be parsed from it.
        EXPECT_EQ(got->str, body);
        EXPECT_FALSE(got->data);
        EXPECT_FALSE(got->texture);
    }
    EXPECT_TRUE(api->cachedTextures.empty());
    EXPECT_TRUE(LoggedSomething("not a JSON object"));
}

TEST_F(APIControllerTest, PictureRepliesAreCachedByAddress) {
    APIController* api = Create(true);
    const std::uint8_t rgba[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 255};
    auto png = engine::io::EncodePng(rgba, 2, 2);
    ASSERT_TRUE(png);
    server.Reply("/avatar", {std::string(png->begin(), png->end())});
    // No callback is passed, which shows that caching does not depend on anyone receiving the
    // reply.
    api->Get("/avatar", Json(), nullptr);
    ASSERT_TRUE(net.Settle([&] { return !api->cachedTextures.empty(); }));
    // The key is the full address, base and path together; the path alone is not what the cache is
    // asked for.
    auto [found, picture] = api->TryGetTexture(server.base() + "/avatar");
    ASSERT_TRUE(found);
    EXPECT_EQ(static_cast<engine::io::ImageData*>(picture.get())->width, 2);
    EXPECT_FALSE(api->TryGetTexture(server.base() + "/other").first);
}

// The token goes to the backend's own host only: a redirect is handed to the
// caller as a reply, never followed.
TEST_F(APIControllerTest, RedirectsAreNotFollowedSoTheTokenStaysHome) {
    // A second server acts as the redirect target; if it sees any request at all, a redirect was
    // followed.
    BackendServer elsewhere;
    server.Redirect("/profile", elsewhere.base() + "/collect", 302);
    // Status 307 keeps the method and body when followed, so this case would resend the post's
    // data as well as its headers.
    server.Redirect("/user/link_gpg", elsewhere.base() + "/collect", 307);
    APIController* api = Create(true);
    int replies = 0;
    api->Get("/profile", Json{{"a", "1"}}, [&](const Data::IOResponse& r) {
        EXPECT_FALSE(r.success);
        ++replies;
    });
    api->Post("/user/link_gpg", Json{{"gpg_uid", "g"}}, [&](const Data::IOResponse& r) {
        EXPECT_FALSE(r.success);
        ++replies;
    });
    ASSERT_TRUE(net.Settle([&] { return replies == 2; }));
    EXPECT_TRUE(elsewhere.Seen().empty());
    // Exactly one request per call: a redirect does not lead to a repeat either.
    ASSERT_EQ(server.Seen().size(), 2u);
    for (const SeenRequest& r : server.Seen()) EXPECT_EQ(r.Header("x-auth"), "tok-SECRET-123");
    EXPECT_TRUE(LoggedSomething("not followed"));
}

TEST(APIControllerBase, OnlyHttpsOrLoopbackHttpWhenAllowed) {
    struct Case {
        const char* address;
        bool allowLoopbackHttp;
        bool accepted;
    };
    const Case cases[] = {
        {"https://api.example.test", false, true},
        {"https://127.0.0.1:8443", false, true},
        {"http://api.example.test", true, false},
        {"http://192.0.2.7:8080", true, false},
        {"http://localhost:8080", true, false},  // a name, not a loopback address
        {"http://127.0.0.1.example.test", true, false},
        {"http://127.0.0.1:8080", false, false},  // loopback, but not allowed here
        {"http://127.0.0.1:8080", true, true},
        {"http://127.9.9.9:8080", true, true},
        {"http://[::1]:8080", true, true},
        {"ftp://127.0.0.1", true, false},
        {"", true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(APIController::IsAcceptableBase(c.address, c.allowLoopbackHttp), c.accepted)
            << c.address << " " << c.allowLoopbackHttp;
}

TEST_F(APIControllerTest, PlainHttpBackendIsRefusedOutsideDevelopment) {
    struct Case {
        std::string base;
        bool allowLoopbackHttp;
        Data::ENVIRONMENT env;
        bool sent;
    };
    // The last two rows differ only in the environment: with the flag off, a loopback http address
    // is still accepted in development but not in production.
    const Case cases[] = {
        {"http://192.0.2.7:9", true, Data::ENVIRONMENT::DEVELOPMENT, false},
        {server.base(), false, Data::ENVIRONMENT::PRODUCTION, false},
        {server.base(), false, Data::ENVIRONMENT::DEVELOPMENT, true},
    };
    APIController* api = Create(true);
    for (const Case& c : cases) {
        BuildConfig::env = c.env;
        // The options are replaced on a live controller, so they have to be read for each request
        // and not just at start.
        api->options = {true, c.base, c.allowLoopbackHttp};
        const std::size_t before = server.Seen().size();
        int calls = 0;
        api->Post("/user/link_gpg", Json{{"gpg_uid", "g"}}, [&](const Data::IOResponse&) { ++calls; });
        // Looked at straight after the call: a refused request must not even be handed to the
        // client.
        EXPECT_EQ(net.client.Outstanding() > 0, c.sent) << c.base;
        // A refused case has no callback to wait for, so an empty function is passed and Settle
        // only confirms that the client is idle.
        ASSERT_TRUE(net.Settle(c.sent ? std::function<bool()>([&] { return calls == 1; }) : nullptr));
        EXPECT_EQ(server.Seen().size() - before, c.sent ? 1u : 0u) << c.base;
        EXPECT_EQ(calls, c.sent ? 1 : 0) << c.base;
    }
    EXPECT_TRUE(LoggedSomething("not https"));
    // The refusal is logged, but without the address that was refused.
    for (const std::string& line : Logged()) EXPECT_EQ(line.find("192.0.2.7"), std::string::npos) << line;
}

TEST_F(APIControllerTest, DataKeysNamingTheClientsHeadersAreRefused) {
    APIController* api = Create(true);
    int calls = 0;
    // Header names ignore case, so differently cased spellings are tried. One such key refuses the
    // whole request: the harmless "a" is not sent either.
    for (const char* key : {"x-auth", "X-AUTH", "Content-Type", "content-length", "Host", "Transfer-Encoding"})
        api->Get("/profile", Json{{"a", "1"}, {key, "forged"}}, [&](const Data::IOResponse&) { ++calls; });
    EXPECT_EQ(net.client.Outstanding(), 0u);
    // In a POST the same keys are only body fields.
    api->Post("/profile", Json{{"x-auth", "forged"}}, [&](const Data::IOResponse&) { ++calls; });
    // Reaching exactly one call also shows that the six refused reads did not run their callbacks.
    ASSERT_TRUE(net.Settle([&] { return calls == 1; }));
    ASSERT_EQ(server.Seen().size(), 1u);
    EXPECT_EQ(server.Seen()[0].method, "POST");
    // The header still carries the store's token, not the "forged" value from the body.
    EXPECT_EQ(server.Seen()[0].Header("x-auth"), "tok-SECRET-123");
    EXPECT_TRUE(LoggedSomething("names a header the client sets"));
}

TEST_F(APIControllerTest, PictureCacheKeepsTheNewestWithinCountAndBytes) {
    const std::uint8_t rgba[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 255};
    auto png = engine::io::EncodePng(rgba, 2, 2);  // 16 bytes decoded
    ASSERT_TRUE(png);
    for (const char* p : {"/p1", "/p2", "/p3"}) server.Reply(p, {std::string(png->begin(), png->end())});
    struct Case {
        std::size_t maxCount, maxBytes;
        std::set<std::string> kept;
    };
    // Each picture takes 2 x 2 x 4 = 16 bytes. In the second row three would need 48 of 40 bytes,
    // so the oldest goes and 32 remain; in the first row the count limit of 2 removes the oldest
    // instead.
    const Case cases[] = {
        {2, 1000, {"/p2", "/p3"}},
        {10, 40, {"/p2", "/p3"}},
        {10, 1000, {"/p1", "/p2", "/p3"}},
        {10, 8, {}},  // larger than the budget: handed over, not kept
    };
    for (const Case& c : cases) {
        // Every case gets its own controller, so no picture cached under earlier limits can be
        // found.
        APIController::instance = nullptr;
        APIController* api = Create(true);
        api->maxCachedTextures = c.maxCount;
        api->maxCachedTextureBytes = c.maxBytes;
        int pictures = 0;
        for (const char* p : {"/p1", "/p2", "/p3"}) {
            api->Get(p, Json(), [&](const Data::IOResponse& r) { pictures += r.texture != nullptr; });
            // Each picture is awaited before the next is requested, since parallel replies could
            // arrive in any order and leave "the newest" undefined. want is computed once when the
            // lambda is made, while pictures is read anew on each check.
            ASSERT_TRUE(net.Settle([&, want = pictures + 1] { return pictures == want; }));
        }
        std::set<std::string> kept;
        for (const char* p : {"/p1", "/p2", "/p3"})
            if (api->TryGetTexture(server.base() + p).first) kept.insert(p);
        EXPECT_EQ(kept, c.kept) << c.maxCount << " / " << c.maxBytes;
        EXPECT_EQ(api->cachedTextures.size(), c.kept.size());
        engine::Destroy(api->gameObject());
    }
}

TEST(APIControllerReply, FieldsAreCheckedBeforeUse) {
    struct Case {
        const char* body;
        bool success;
        int code;
        const char* message;
        bool hasData;
    };
    // A field of the wrong type or range falls back to its default without spoiling the others:
    // the string "5" gives code 0, and 1e300 does not fit an int and gives 0 while success stays
    // true. A value of -3.7 is cut towards zero to -3, and null data counts as no data. The top
    // level must be an object, so the array fails although its element says success.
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
        // A header sent twice keeps both values, in the order received.
        response.headers = {{"X-A", "1"}, {"X-A", "2"}};
        const Data::IOResponse r = APIController::ReadResponse(response, "/t");
        EXPECT_EQ(r.success, c.success) << c.body;
        EXPECT_EQ(r.errorCode, c.code) << c.body;
        EXPECT_EQ(r.message, c.message) << c.body;
        EXPECT_EQ(static_cast<bool>(r.data), c.hasData) << c.body;
        EXPECT_EQ(r.str, c.body);
        EXPECT_EQ(r.headers.at("X-A"), (std::vector<std::string>{"1", "2"}));
    }
    // Echo is a setting of the whole log, so it is switched back on for the tests that follow.
    engine::Log::SetEcho(true);
}

}  // namespace
