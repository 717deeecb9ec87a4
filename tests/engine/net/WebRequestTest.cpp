/*
 * Runs web requests against local files and a loopback server, then checks their flags, text and
 * callback. Send only starts a request: its result is delivered when the network stage runs, so
 * the tests call Finish before they read anything. The fixture gives each of its tests a fresh
 * folder, server and client, while the path test needs none of them.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "LoopbackServer.h"
#include "engine/core/Log.h"
#include "engine/net/NetworkSystem.h"
#include "engine/net/WebRequest.h"

using namespace engine::net;
using namespace std::chrono_literals;

namespace {

class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        // The process id keeps test programs that run side by side out of each other's folder.
        dir = std::filesystem::temp_directory_path() / ("tw-web-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "lane file.txt", std::ios::binary) << "lane 1\nlane 2\n";
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        engine::Log::SetEcho(true);
    }

    // Drives the frame's network stage until the request is done.
    void Finish(WebRequest& request) {
        NetworkSystem system(client);
        // A completion that never arrives fails the test after about 20 s instead of hanging it.
        auto giveUp = std::chrono::steady_clock::now() + 20s;
        while (!request.IsDone() && std::chrono::steady_clock::now() < giveUp) {
            client.WaitForCompletion(1s);
            system.OnStage(engine::FrameStage::Input);  // not the network stage: delivers nothing
            system.OnStage(engine::FrameStage::Network);
        }
        ASSERT_TRUE(request.IsDone());
    }

    std::filesystem::path dir;
    // Members are destroyed in reverse order, so the client goes while the server still runs.
    LoopbackServer server;
    HttpClient client;
};

}  // namespace

TEST_F(WebRequestTest, ReadsFilesAndAddresses) {
    struct Case {
        std::string address;
        bool error;
        bool httpError;
        std::string text;
    };
    const std::string path = (dir / "lane file.txt").string();
    // The 404 sets both flags and keeps its body. The missing file, the folder and the ftp address
    // set only the error flag and leave the text empty.
    const Case cases[] = {
        {path, false, false, "lane 1\nlane 2\n"},
        {"file://" + (dir / "lane%20file.txt").string(), false, false, "lane 1\nlane 2\n"},
        {(dir / "missing.txt").string(), true, false, ""},
        {dir.string(), true, false, ""},  // a folder is no file
        {server.Url("/ok"), false, false, "hello"},
        {server.Url("/missing"), true, true, "nope"},
        {"ftp://127.0.0.1/x", true, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        auto request = WebRequest::Get(c.address);
        int calls = 0;
        request->Send(client, [&](WebRequest& r) {
            ++calls;
            EXPECT_TRUE(r.IsDone());
        });
        EXPECT_FALSE(request->IsDone());  // even a file completes through the pump
        Finish(*request);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(request->IsError(), c.error) << request->Error();
        EXPECT_EQ(request->IsHttpError(), c.httpError);
        EXPECT_EQ(request->Error().empty(), !c.error);
        EXPECT_EQ(request->Text(), c.text);
    }
}

TEST_F(WebRequestTest, FileOverTheLimitIsRefused) {
    // The file holds 14 bytes, well over the limit of 4. A refusal counts as a network error and
    // leaves no truncated start of the file behind.
    auto request = WebRequest::Get((dir / "lane file.txt").string());
    request->SetMaxBytes(4).Send(client);
    Finish(*request);
    EXPECT_TRUE(request->IsNetworkError());
    EXPECT_TRUE(request->Bytes().empty());
}

TEST_F(WebRequestTest, PostSendsBodyAndHeaders) {
    auto request = WebRequest::Post(server.Url("/echo"), "{}");
    request->SetHeader("X-Echo", "yes").SetHeader("Authorization", "Bearer t", true).Send(client);
    Finish(*request);
    EXPECT_FALSE(request->IsError()) << request->Error();
    EXPECT_EQ(request->Status(), 200);
    // The server echoes method, body and X-Echo in one string, so this line proves that all three
    // arrived.
    EXPECT_EQ(request->Text(), "POST {} yes");
}

// The scheme matches in either case, a localhost host is dropped and escapes are decoded. Plain
// paths pass unchanged, while other schemes and empty paths give nullopt.
TEST(WebRequestPath, LocalPathOfAddresses) {
    EXPECT_EQ(WebRequest::LocalPath("/a/b.txt"), "/a/b.txt");
    EXPECT_EQ(WebRequest::LocalPath("rel/b.txt"), "rel/b.txt");
    EXPECT_EQ(WebRequest::LocalPath("file:///a/b%20c.txt"), "/a/b c.txt");
    EXPECT_EQ(WebRequest::LocalPath("FILE://localhost/a"), "/a");
    EXPECT_EQ(WebRequest::LocalPath("https://h/a"), std::nullopt);
    EXPECT_EQ(WebRequest::LocalPath("file://"), std::nullopt);
    EXPECT_EQ(WebRequest::LocalPath(""), std::nullopt);
}
