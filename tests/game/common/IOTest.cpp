/*
 * Runs picture loading through IO against real HTTP and HTTPS servers on the loopback address and
 * checks what is kept in memory and on disk. Load starts a request, then waits on the client,
 * pumps its results and steps the engine until the callback comes. The servers count requests,
 * which tells a cached answer from a fetched one. SetUp points IO at its own client, host and data
 * folder; TearDown takes the client and host away again and empties the memory cache, which are
 * shared by all tests.
 */
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <unistd.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/ImageData.h"
#include "engine/net/HttpClient.h"
#include "fixtures/net/SelfSignedCert.h"
#include "game/common/IO.h"

namespace fs = std::filesystem;

namespace {

std::string PngBytes(std::uint8_t red) {
    engine::io::ImageData image;
    image.width = 2;
    image.height = 1;
    // Two pixels of four bytes each. The first has the given red, so a test can recognise its
    // picture by rgba[0]; the second is blue.
    image.rgba = {red, 0, 0, 255, 0, 0, 255, 255};
    const auto png = engine::io::EncodePng(image);
    return std::string(png->begin(), png->end());
}

// Serves "/pic.png" (a picture), "/junk" (bytes that are no picture) and
// "/gone" (404 with a picture body), counting requests.
class PictureServer {
public:
    explicit PictureServer(std::unique_ptr<httplib::Server> server, std::string scheme)
        : server_(std::move(server)), scheme_(std::move(scheme)) {
        const std::string png = PngBytes(200);
        // The handlers run on the server's threads and hold this, so the server must be stopped
        // before the object goes, and hits is atomic because the test thread reads it.
        server_->Get("/pic.png", [this, png](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.set_content(png, "image/png");
        });
        server_->Get("/junk", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.set_content("<html>not a picture</html>", "text/html");
        });
        // The body is a good picture, so only the status can make this load fail.
        server_->Get("/gone", [this, png](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.status = 404;
            res.set_content(png, "image/png");
        });
        // Binding comes before the thread starts, so the port is known and Url works as soon as
        // the constructor is done.
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        // A stop before the loop runs is lost and the join would wait for ever.
        while (!server_->is_running()) std::this_thread::yield();
    }
    ~PictureServer() {
        // The stop ends the listening loop; a join before it would wait for ever, and a thread
        // destroyed without a join ends the program.
        server_->stop();
        thread_.join();
    }
    std::string Url(const std::string& path) const { return scheme_ + "://127.0.0.1:" + std::to_string(port_) + path; }
    std::atomic<int> hits{0};

private:
    std::unique_ptr<httplib::Server> server_;
    std::string scheme_;
    int port_ = -1;
    std::thread thread_;
};

class Host : public engine::Component {};

class PictureCacheTest : public ::testing::Test {
public:
    SelfSigned id;
    // The process id keeps test processes that run side by side out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("tw-io-test-" + std::to_string(::getpid()));
    std::unique_ptr<engine::net::HttpClient> client;
    std::unique_ptr<PictureServer> https, http;
    engine::Engine engine;
    Host* host = engine::GameObject::Create("Main")->AddComponent<Host>();

    void SetUp() override {
        fs::create_directories(dir);
        const fs::path pem = dir / "ca.pem";
        FILE* f = std::fopen(pem.c_str(), "w");
        ASSERT_NE(f, nullptr);
        PEM_write_X509(f, id.cert);
        std::fclose(f);
        // The server's self-signed certificate doubles as the client's CA file, which lets the
        // HTTPS requests pass verification without switching it off.
        client = std::make_unique<engine::net::HttpClient>(engine::net::HttpClient::Options{2, pem.string()});
        https = std::make_unique<PictureServer>(std::make_unique<httplib::SSLServer>(id.cert, id.key), "https");
        http = std::make_unique<PictureServer>(std::make_unique<httplib::Server>(), "http");
        engine::io::SetPersistentDataPath((dir / "data_home").string());
        IO::SetHttpClient(client.get());
        IO::SetRoutineHost(host);
        IO::cachedTextures().clear();
        engine::Log::SetEcho(false);
    }
    void TearDown() override {
        engine::Log::SetEcho(true);
        // IO has to let go of the client before client.reset() destroys it.
        IO::SetHttpClient(nullptr);
        IO::SetRoutineHost(nullptr);
        IO::cachedTextures().clear();
        client.reset();
        fs::remove_all(dir);
    }

    // Requests a picture and runs frames (pumping the client) until the callback.
    IO::Picture Load(const std::string& url, int* callbacks = nullptr) {
        bool done = false;
        IO::Picture result;
        int count = 0;
        IO::TryGetTextureFromPath(url, [&](IO::Picture p) {
            result = std::move(p);
            done = true;
            ++count;
        });
        // The request finishes elsewhere, PumpCompletions delivers it on this thread and Step
        // moves the engine on, so each round does all three. The bound is 2000 rounds of up to 5
        // ms, about 10 s of waiting, so a lost callback fails the test instead of hanging it.
        for (int i = 0; i < 2000 && !done; ++i) {
            client->WaitForCompletion(std::chrono::milliseconds(5));
            client->PumpCompletions();
            engine.Step(1.0 / 60);
        }
        EXPECT_TRUE(done) << url;
        if (callbacks) *callbacks = count;
        return result;
    }
};

}  // namespace

TEST_F(PictureCacheTest, SecurePicturesAreCachedInMemoryAndOnDisk) {
    const std::string url = https->Url("/pic.png");
    const IO::Picture first = Load(url);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->width, 2);
    EXPECT_EQ(first->rgba[0], 200);
    EXPECT_EQ(https->hits, 1);
    const std::string file = IO::CachePath(url);
    EXPECT_TRUE(engine::io::Exists(file));
    EXPECT_EQ(fs::path(file).parent_path(), dir / "data_home" / "data" / "cadobjectsthumbs");
    EXPECT_EQ(fs::path(file).filename().string().size(), 64u + 4u) << "named by a hash, not by the address";

    // Memory hit: answered at once, nothing sent.
    bool atOnce = false;
    // No frame and no pump follows, so the callback has to come inside the call itself, with the
    // very picture loaded before.
    IO::TryGetTextureFromPath(url, [&](IO::Picture p) { atOnce = p == first; });
    EXPECT_TRUE(atOnce);

    // Disk hit on the next start: read from the file, nothing sent.
    IO::cachedTextures().clear();
    const IO::Picture again = Load(url);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->rgba, first->rgba);
    EXPECT_EQ(https->hits, 1);
}

TEST_F(PictureCacheTest, PlainWebPicturesStayInMemoryOnly) {
    const std::string url = http->Url("/pic.png");
    ASSERT_TRUE(Load(url));
    EXPECT_TRUE(IO::cachedTextures().count(url));
    EXPECT_FALSE(engine::io::Exists(IO::CachePath(url)));
}

TEST_F(PictureCacheTest, FailuresCallBackWithNullAndLeaveNothing) {
    const std::vector<std::string> urls = {
        https->Url("/junk"),                    // bytes that are no picture
        https->Url("/gone"),                    // 404, even with a picture body
        "https://127.0.0.1:1/unreachable.png",  // no server
        (dir / "no-such-file.png").string(),    // neither web nor an existing file
    };
    for (const std::string& url : urls) {
        int callbacks = 0;
        EXPECT_EQ(Load(url, &callbacks), nullptr) << url;
        EXPECT_EQ(callbacks, 1) << url;
        EXPECT_FALSE(IO::cachedTextures().count(url)) << url;
        EXPECT_FALSE(engine::io::Exists(IO::CachePath(url))) << url;
    }
    // Asked again, the failed address is asked for again rather than served from a cache.
    const int before = https->hits;
    // The failures above have already raised the count, so only the difference is compared.
    EXPECT_EQ(Load(https->Url("/junk")), nullptr);
    EXPECT_EQ(https->hits, before + 1);
}

TEST_F(PictureCacheTest, AnUnreadableDiskCopyIsLoadedAgain) {
    const std::string url = https->Url("/pic.png");
    // Three bytes that are no picture are planted where the disk copy belongs. The load has to
    // fall through to the server, which takes the one hit, and then write over the bad file, or
    // each start would fetch the picture again.
    IO::SaveData(IO::CachePath(url), {'b', 'a', 'd'});
    ASSERT_TRUE(Load(url));
    EXPECT_EQ(https->hits, 1);
    const auto bytes = engine::io::ReadBytes(IO::CachePath(url));
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(engine::io::DecodeImage(*bytes)) << "the bad copy was replaced";
}

TEST_F(PictureCacheTest, LocalFilesLoadWithoutTheDiskCache) {
    const fs::path file = dir / "local.png";
    const std::string png = PngBytes(9);
    ASSERT_TRUE(engine::io::WriteBytes(file.string(), std::vector<std::uint8_t>(png.begin(), png.end())));
    const IO::Picture p = Load(file.string());
    ASSERT_TRUE(p);
    EXPECT_EQ(p->rgba[0], 9);
    EXPECT_FALSE(engine::io::Exists(IO::CachePath(file.string())));
}
