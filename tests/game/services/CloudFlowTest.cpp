// The cloud save flow against a fake game-services client: sign-in, the
// choice between upload and download by experience, refusals and time-outs.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ServiceFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/services/GameServicesController.h"
#include "game/services/InAppReviewController.h"
#include "game/services/PlayServicesController.h"

namespace {

using Bytes = platform::GameServicesClient::Bytes;

// Answers when told to; `hold` keeps reads and writes pending until Complete*.
struct FakeClient : platform::GameServicesClient {
    // signInResult and readOk choose the answers. A read with readOk false reports failure, which
    // differs from a successful read that finds no record: (false, none) against (true, none).
    bool available = true, signInResult = true, hold = false, readOk = true;
    std::optional<std::string> cloud;  // the record's text; none: nothing stored
    int reads = 0, writes = 0;
    std::string written;
    // One slot per direction, so a new request replaces the callback of a pending one.
    std::function<void(bool, std::optional<Bytes>)> pendingRead;
    std::function<void(bool)> pendingWrite;

    bool IsAvailable() override { return available; }
    void SignIn(std::function<void(bool)> done) override { done(signInResult); }
    void SignOut() override {}
    void ReadRecord(const std::string& name, std::function<void(bool, std::optional<Bytes>)> done) override {
        EXPECT_EQ(name, "game_save_data");
        ++reads;
        // Stored before `hold` is looked at, so an immediate and a delayed answer both go through
        // CompleteRead.
        pendingRead = std::move(done);
        if (!hold) CompleteRead();
    }
    void WriteRecord(const std::string& name, Bytes bytes, std::function<void(bool)> done) override {
        EXPECT_EQ(name, "game_save_data");
        ++writes;
        written.assign(bytes.begin(), bytes.end());
        pendingWrite = std::move(done);
        if (!hold) CompleteWrite(true);
    }
    void CompleteRead() {
        // Taken out and cleared before the call, so a callback that starts another read fills the
        // slot afresh, and a second CompleteRead with nothing pending does nothing.
        auto done = std::move(pendingRead);
        pendingRead = nullptr;
        if (!done) return;
        if (!readOk) done(false, std::nullopt);
        else done(true, cloud ? std::optional<Bytes>(Bytes(cloud->begin(), cloud->end())) : std::nullopt);
    }
    void CompleteWrite(bool ok) {
        // The same order as in CompleteRead: the slot is empty again before the callback runs, so
        // the callback may write again.
        auto done = std::move(pendingWrite);
        pendingWrite = nullptr;
        if (done) done(ok);
    }
};

class CloudFlowTest : public ServiceTest {
public:
    FakeClient fake;
    GameServicesController* games = nullptr;
    PlayServicesController* play = nullptr;

    void SetUp() override {
        ServiceTest::SetUp();
        store->hooks.saveGameProgress = nullptr;  // the controller sets its own
        engine::GameObject* go = engine::GameObject::Create("Services");
        // The object stays inactive while both components are added and wired, so activation finds
        // the client, the reachability test and the limit in place.
        go->SetActive(false);
        games = go->AddComponent<GameServicesController>();
        games->client = &fake;
        play = go->AddComponent<PlayServicesController>();
        play->client = &fake;
        play->networkReachable = [] { return true; };
        // Two seconds are 120 frames at sixty a second. The tests below rely on 60 frames falling
        // short of the limit and 150 passing it.
        play->cloudTimeout = 2;
        go->SetActive(true);
    }
    // Signs in; the synchronisation that a sign-in starts finds the cloud unreadable and changes nothing.
    void SignIn() {
        bool result = false;
        // Makes the read that Login sets off fail, so no test starts with values taken from the
        // cloud or with `synced` already true.
        fake.readOk = false;
        games->Login([&](bool ok) { result = ok; }, true);
        Frames(1);
        fake.readOk = true;
        // The failed read is taken out of the count, so a test counts only its own reads.
        fake.reads = 0;
        ASSERT_TRUE(result);
        ASSERT_FALSE(play->synced);
        ASSERT_EQ(fake.writes, 0);
    }
    // Runs a synchronisation to its callback (bounded).
    bool Sync() {
        bool done = false;
        play->Synchronize([&] { done = true; }, false);
        // At most 600 frames, or 10 s, which is well past the 2 s limit: a synchronisation that
        // times out still reaches its callback here, and one that never ends returns false.
        for (int i = 0; i < 600 && !done; ++i) Frames(1);
        return done;
    }
};

// The rows share one signed-in fixture, so `synced` carries over from row to row. The last row
// therefore also shows that a refused document turns it from true back to false.
TEST_F(CloudFlowTest, ExperienceDecidesBetweenUploadAndDownload) {
    struct Case {
        const char* name;
        std::optional<std::string> cloud;
        bool uploads;  // the local document goes up
        int xpAfter;   // local experience afterwards
        bool syncedAfter;
    };
    // Every row starts with 150 locally. A cloud value of 120 is lower, so the local document goes
    // up; 200 is higher, so it comes down; 150 moves nothing but still counts as synchronised. In
    // the last row 900 would win, yet the negative coin count refuses the whole document, and
    // neither side changes.
    const Case cases[] = {
        {"cloud lower", R"({"xp": 120})", true, 150, true},
        {"cloud higher", R"({"xp": 200})", false, 200, true},
        {"equal", R"({"xp": 150})", false, 150, true},
        {"nothing stored", std::nullopt, true, 150, true},
        {"unreadable text counts as no experience", "{not json", true, 150, true},
        {"a document with a malformed value is refused", R"({"xp": 900, "coin_count": -50})", false, 150, false},
    };
    SignIn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again for each row, because the "cloud higher" row leaves 200 behind.
        store->SetXp(150);
        fake.cloud = c.cloud;
        fake.writes = 0;
        fake.written.clear();
        ASSERT_TRUE(Sync());
        EXPECT_EQ(fake.writes, c.uploads ? 1 : 0);
        if (c.uploads) {
            // Checks the content as well as the count: what went up is the local 150, not the
            // cloud's own text sent back.
            EXPECT_EQ(nlohmann::json::parse(fake.written)["xp"], 150);
        }
        EXPECT_EQ(store->xp(), c.xpAfter);
        EXPECT_EQ(play->synced, c.syncedAfter);
        EXPECT_FALSE(play->isProcessing());
    }
}

TEST_F(CloudFlowTest, AReadThatNeverAnswersTimesOutAsFailed) {
    SignIn();
    fake.hold = true;
    std::string delivered;
    play->LoadDataFromCloud([&](const std::string& data) { delivered = data; });
    // One second, half the limit: the read is still pending and nothing has been delivered.
    Frames(60);
    EXPECT_TRUE(delivered.empty());
    EXPECT_TRUE(play->reading());
    Frames(90);  // past the 2 s limit
    // A failure arrives through the same callback as the data, as this fixed text, so a caller has
    // to compare with it before reading the string as a document.
    EXPECT_EQ(delivered, "FAILED");
    EXPECT_FALSE(play->isProcessing());
    // A value that would show if the late answer were used. The fake still holds the callback and
    // does call it, so ignoring it is left to the controller.
    fake.cloud = R"({"xp": 999})";
    fake.CompleteRead();  // too late: ignored
    EXPECT_EQ(play->loadedData(), "FAILED");

    // A synchronisation whose read times out changes nothing and uploads nothing.
    store->SetXp(10);
    // `hold` is still set, so this read goes unanswered as well and Sync steps through the whole
    // limit before its callback comes.
    ASSERT_TRUE(Sync());
    EXPECT_EQ(store->xp(), 10);
    EXPECT_EQ(fake.writes, 0);
    EXPECT_FALSE(play->synced);
}

TEST_F(CloudFlowTest, AFailedReadEndsTheSynchronisationWithoutChange) {
    SignIn();
    int closed = 0;
    // Counts the hook, which has to run exactly once even though the read failed.
    play->hooks.closeOverlayMessage = [&] { ++closed; };
    fake.readOk = false;
    store->SetXp(10);
    ASSERT_TRUE(Sync());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(fake.writes, 0);
    EXPECT_FALSE(play->synced);
}

TEST_F(CloudFlowTest, ReadsAndWritesNeverOverlap) {
    SignIn();
    // Set by hand, since SignIn leaves it false.
    play->synced = true;
    fake.hold = true;
    std::vector<bool> writeResults;
    play->SaveDataToCloud([&](bool ok) { writeResults.push_back(ok); });
    ASSERT_TRUE(play->writing());
    // Kept for comparison: the refused requests below must leave the text of the pending write as
    // it is.
    const std::string pendingText = play->writeData();
    std::string read;
    play->LoadDataFromCloud([&](const std::string& data) { read = data; });
    EXPECT_EQ(read, "FAILED");  // refused, not mixed into the write
    // The refusal comes before the client is asked, so the fake has seen no read.
    EXPECT_EQ(fake.reads, 0);
    play->SaveDataToCloud([&](bool ok) { writeResults.push_back(ok); });  // a second write is refused too
    // The refused second write answers at once while the first is still pending, so its false
    // comes first in the list.
    EXPECT_EQ(writeResults, std::vector<bool>{false});
    EXPECT_EQ(play->writeData(), pendingText);
    fake.CompleteWrite(true);
    // Results stand in order of completion, not of request: false for the second call, then true
    // for the first.
    EXPECT_EQ(writeResults, (std::vector<bool>{false, true}));
    EXPECT_FALSE(play->isProcessing());

    // A write that never answers fails after the limit; its late answer is ignored.
    play->SaveDataToCloud([&](bool ok) { writeResults.push_back(ok); });
    // 2.5 s, past the limit, with `hold` still keeping the write unanswered.
    Frames(150);
    EXPECT_EQ(writeResults, (std::vector<bool>{false, true, false}));
    // The fake still has the callback of the timed-out write. Were its answer passed on, the list
    // would grow to four.
    fake.CompleteWrite(true);
    EXPECT_EQ(writeResults.size(), 3u);
}

TEST_F(CloudFlowTest, ChangeRequestsAreDebouncedAndUploadOnlyAfterASynchronisation) {
    SignIn();
    fake.cloud = R"({"xp": 0})";
    store->SetXp(5);  // before any synchronisation: nothing goes up
    Frames(20);
    // The local save is made all the same; only the upload waits for a synchronisation.
    EXPECT_EQ(games->savesCompleted, 1);
    EXPECT_EQ(fake.writes, 0);

    play->synced = true;
    // Counted from here, as the save above has already been made.
    const int before = games->savesCompleted;
    // The values are 10, 11 and 12, two frames apart. One save and one upload must cover all three
    // and carry the last, 12.
    for (int i = 0; i < 3; ++i) {
        store->SetXp(10 + i);
        Frames(2);  // three requests within 0.1 s
    }
    Frames(20);
    Frames(60);  // building the document for the upload asks for no further save
    EXPECT_EQ(games->savesCompleted, before + 1);
    ASSERT_EQ(fake.writes, 1);
    EXPECT_EQ(nlohmann::json::parse(fake.written)["xp"], 12);

    play->networkReachable = [] { return false; };
    store->SetXp(20);
    Frames(20);
    EXPECT_EQ(fake.writes, 1);  // offline: nothing goes up
}

TEST_F(CloudFlowTest, SignInAndOut) {
    int calls = 0;
    // Without a connection even the callback is left out, so a caller can't wait for it.
    games->Logout([&] { ++calls; });  // not connected: nothing at all
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(games->connectionStatus, GameServicesController::ConnectionStatus::NOT_CONNECTED);

    fake.signInResult = false;
    // Starts as true, so that false below proves the callback ran.
    bool result = true;
    games->Login([&](bool ok) { result = ok; }, false);
    EXPECT_FALSE(result);
    EXPECT_EQ(games->connectionStatus, GameServicesController::ConnectionStatus::NOT_CONNECTED);
    // Each controller keeps a status of its own; a sign-in or sign-out through `games` has to
    // bring both along.
    EXPECT_EQ(play->connectionStatus, PlayServicesController::ConnectionStatus::NOT_CONNECTED);

    // A sign-in compares with the cloud copy at once.
    fake.signInResult = true;
    fake.cloud = R"({"xp": 300})";
    games->Login([&](bool ok) { result = ok; }, false);
    EXPECT_TRUE(result);
    EXPECT_EQ(games->connectionStatus, GameServicesController::ConnectionStatus::CONNECTED);
    EXPECT_EQ(play->connectionStatus, PlayServicesController::ConnectionStatus::CONNECTED);
    // No call to Synchronize is made here: two frames are enough for the comparison that the
    // sign-in started, and the cloud's 300 replaces the local value.
    Frames(2);
    EXPECT_EQ(store->xp(), 300);
    EXPECT_TRUE(play->synced);

    games->Logout([&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(play->connectionStatus, PlayServicesController::ConnectionStatus::NOT_CONNECTED);
    EXPECT_STREQ(GameServicesController::StatusText(games->connectionStatus), "Connect");
}

// Uses its own engine instead of the fixture, so the log echo is switched off and on again by
// hand.
TEST(GameServicesDesktop, TheServiceIsReportedUnavailable) {
    engine::Engine engine;
    engine::Log::SetEcho(false);
    platform::UnavailableGameServices desktop;
    engine::GameObject* go = engine::GameObject::Create("Services");
    go->SetActive(false);
    auto* games = go->AddComponent<GameServicesController>();
    games->client = &desktop;
    auto* play = go->AddComponent<PlayServicesController>();
    play->client = &desktop;
    go->SetActive(true);
    EXPECT_FALSE(games->isServiceAvalable);
    // Empty until the callback runs, so comparing with false fails both for a true answer and for
    // no answer.
    std::optional<bool> result;
    games->Login([&](bool ok) { result = ok; }, true);
    EXPECT_EQ(result, false);
    EXPECT_EQ(games->connectionStatus, GameServicesController::ConnectionStatus::NOT_CONNECTED);
    bool called = false;
    // No frame is stepped before the check: the callback has to come within the call itself.
    play->Synchronize([&] { called = true; }, false);  // not signed in: at once, nothing shown
    EXPECT_TRUE(called);
    std::optional<bool> wrote;
    play->SaveDataToCloud([&](bool ok) { wrote = ok; });
    EXPECT_EQ(wrote, false);
    engine::Log::SetEcho(true);
}

TEST(InAppReview, TheFlowLaunchesOnlyWhenTheRequestSucceeds) {
    // Grants every request at once and counts launches, so the component's own count can be
    // compared with what the service saw.
    struct Granting : platform::ReviewService {
        int launches = 0;
        void RequestReviewFlow(
            std::function<void(const std::string&, std::shared_ptr<platform::ReviewInfo>)> done) override {
            done("", std::make_shared<platform::ReviewInfo>());
        }
        void LaunchReviewFlow(std::shared_ptr<platform::ReviewInfo> info, std::function<void()> done) override {
            // The object handed out by the request has to reach the launch.
            EXPECT_NE(info, nullptr);
            ++launches;
            done();
        }
    };
    engine::Engine engine;
    engine::Log::SetEcho(false);
    platform::DesktopReviewService desktop;
    Granting granting;
    // The same steps run against both services: the desktop one must end with no launch, the
    // granting one with exactly one.
    for (platform::ReviewService* service : std::initializer_list<platform::ReviewService*>{&desktop, &granting}) {
        auto* review = engine::GameObject::Create("Review")->AddComponent<InAppReviewController>();
        review->service = service;
        review->ShowRequestReview();
        for (int i = 0; i < 3; ++i) engine.Step(1.0 / 60);
        EXPECT_EQ(review->launched, service == &granting ? 1 : 0);
    }
    EXPECT_EQ(granting.launches, 1);
    engine::Log::SetEcho(true);
}

}  // namespace
