/*
 * Checks an HTTP client against servers on the loopback interface: replies, limits, time-outs,
 * aborts, log contents, certificate checks and connection resets. Send hands a request to a worker
 * and returns an id; the callback runs later, inside PumpCompletions on the calling thread. Most
 * tests go through Exchange, which waits and pumps until the callback has run, while the abort and
 * delivery tests do those steps themselves to act in between. Requests that fail are expected to
 * end in a state and an error text, with status 0.
 */
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "LoopbackServer.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "fixtures/net/SelfSignedCert.h"

using namespace engine::net;
using namespace std::chrono_literals;

// Binds to port 0 so that the kernel picks a free port, reads the number back and closes the
// socket. Nothing holds the port after that, so a connection to it is refused as long as no other
// process takes it.
int UnusedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) ADD_FAILURE() << "bind failed";
    socklen_t len = sizeof(addr);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    // getsockname reports the port in network byte order.
    return ntohs(addr.sin_port);
}

namespace {

// Pumps until the request's callback ran; gives up (and fails) after a generous bound.
HttpResponse Exchange(HttpClient& client, HttpRequest request, RequestId* id = nullptr) {
    std::optional<HttpResponse> result;
    RequestId sent = client.Send(std::move(request), [&](const HttpResponse& r) { result = r; });
    if (id) *id = sent;
    auto giveUp = std::chrono::steady_clock::now() + 20s;
    while (!result && std::chrono::steady_clock::now() < giveUp) {
        // Waiting only blocks until something has finished; the callback that fills result runs in
        // the pump below, on this thread.
        client.WaitForCompletion(1s);
        client.PumpCompletions();
    }
    EXPECT_TRUE(result.has_value()) << "no completion";
    // Falls back to a default response, so a missing completion fails the test without reading an
    // empty optional.
    return result.value_or(HttpResponse{});
}

HttpRequest Get(const std::string& url, std::size_t maxBody = 1u << 20) {
    HttpRequest r;
    r.url = url;
    r.maxBodyBytes = maxBody;
    // Shorter than the 20 s that Exchange allows, so a stuck request ends as a time-out response
    // before Exchange gives up.
    r.totalTimeout = 10s;
    return r;
}

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetEcho(false); }
    void TearDown() override { engine::Log::SetEcho(true); }
    // Declared before the client and so destroyed after it: the client ends its transfers while
    // the server still exists.
    LoopbackServer server;
    HttpClient client;
};

}  // namespace

TEST_F(HttpClientTest, RepliesAndBodyLimits) {
    // The limit is inclusive: /big has 10000 bytes and passes with a limit of 10000. With 1000 it
    // fails as a whole, and neither the server's status nor a partial body is passed on.
    struct Case {
        const char* path;
        std::size_t maxBody;
        RequestState state;
        int status;
        std::string body;
    };
    const Case cases[] = {
        {"/ok", 1000, RequestState::Finished, 200, "hello"},
        {"/missing", 1000, RequestState::Finished, 404, "nope"},
        {"/big", 1000, RequestState::Error, 0, ""},         // announced length over the limit
        {"/bigchunked", 1000, RequestState::Error, 0, ""},  // streamed past the limit
        {"/big", 10000, RequestState::Finished, 200, std::string(10000, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " limit " + std::to_string(c.maxBody));
        HttpResponse r = Exchange(client, Get(server.Url(c.path), c.maxBody));
        EXPECT_EQ(r.state, c.state) << r.error;
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.body, c.body);
        if (c.state == RequestState::Error) {
            EXPECT_NE(r.error.find("larger than"), std::string::npos) << r.error;
        }
    }
    HttpResponse ok = Exchange(client, Get(server.Url("/ok")));
    EXPECT_EQ(ok.Header("x-test"), "yes");
}

TEST_F(HttpClientTest, PostsBodyAndHeaders) {
    HttpRequest r = Get(server.Url("/echo"));
    r.method = "POST";
    r.body = "{\"a\":1}";
    r.SetHeader("Content-Type", "application/json; charset=UTF-8").SetHeader("X-Echo", "yes");
    HttpResponse res = Exchange(client, r);
    EXPECT_EQ(res.state, RequestState::Finished);
    // The server replies with method, body and the X-Echo value, so one comparison shows that all
    // three arrived.
    EXPECT_EQ(res.body, "POST {\"a\":1} yes");
}

TEST_F(HttpClientTest, RefusesBadInputWithoutSending) {
    HttpRequest injected = Get(server.Url("/echo"));
    injected.method = "POST";
    // The line break would end this header and start another one in the request.
    injected.SetHeader("X-Echo", "a\r\nX-Evil: 1");
    HttpRequest badUrl = Get("ftp://127.0.0.1/x");
    HttpRequest badMethod = Get(server.Url("/ok"));
    // The method is written into the request line, so spaces and line breaks in it would change
    // the request's structure.
    badMethod.method = "GET /x HTTP/1.1\r\n";
    for (const HttpRequest& r : {injected, badUrl, badMethod}) {
        // A refusal still arrives through the callback as an Error response; Send does not fail in
        // some other way.
        HttpResponse res = Exchange(client, r);
        EXPECT_EQ(res.state, RequestState::Error);
        EXPECT_EQ(res.status, 0);
        EXPECT_FALSE(res.error.empty());
    }
}

TEST_F(HttpClientTest, RefusedConnectionIsAnError) {
    HttpResponse r = Exchange(client, Get("http://127.0.0.1:" + std::to_string(UnusedPort()) + "/ok"));
    EXPECT_EQ(r.state, RequestState::Error);
    EXPECT_EQ(r.status, 0);
}

TEST_F(HttpClientTest, ServerThatNeverAnswersTimesOut) {
    HttpRequest r = Get(server.Url("/hang"));
    // The server accepts the request but does not answer, so only this limit ends it. The result
    // is TimedOut, a state of its own and not Error.
    r.totalTimeout = 200ms;
    HttpResponse res = Exchange(client, r);
    EXPECT_EQ(res.state, RequestState::TimedOut) << res.error;
    EXPECT_TRUE(res.body.empty());
}

TEST_F(HttpClientTest, CompletionsArriveOnlyInsidePump) {
    int calls = 0;
    client.Send(Get(server.Url("/ok")), [&](const HttpResponse& r) {
        ++calls;
        EXPECT_EQ(r.body, "hello");
    });
    ASSERT_TRUE(client.WaitForCompletion(10s));
    EXPECT_EQ(calls, 0);  // finished on a worker, not delivered yet
    // A finished request counts as outstanding until its callback has been delivered.
    EXPECT_EQ(client.Outstanding(), 1u);
    EXPECT_EQ(client.PumpCompletions(), 1u);
    EXPECT_EQ(calls, 1);
    // A completion is delivered once; a second pump finds nothing.
    EXPECT_EQ(client.PumpCompletions(), 0u);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(client.Outstanding(), 0u);
}

TEST_F(HttpClientTest, AbortByHandle) {
    HttpRequest r = Get(server.Url("/hang"));
    // Far beyond the 20 s loop below, so a result in time can only come from the abort.
    r.totalTimeout = 60s;
    std::optional<HttpResponse> result;
    RequestId id = client.Send(r, [&](const HttpResponse& res) { result = res; });
    // Abort does not run the callback itself; that still comes through the pump, with the state
    // Aborted.
    EXPECT_TRUE(client.Abort(id));
    auto giveUp = std::chrono::steady_clock::now() + 20s;
    while (!result && std::chrono::steady_clock::now() < giveUp) {
        client.WaitForCompletion(1s);
        client.PumpCompletions();
    }
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->state, RequestState::Aborted);
    EXPECT_FALSE(client.Abort(id));  // delivered already
    // An id this client has not handed out is turned down like one already delivered.
    EXPECT_FALSE(client.Abort(RequestId{id.value + 1000}));
}

TEST_F(HttpClientTest, AbortOfAFinishedButUndeliveredRequestReportsAborted) {
    std::optional<HttpResponse> result;
    RequestId id = client.Send(Get(server.Url("/ok")), [&](const HttpResponse& res) { result = res; });
    ASSERT_TRUE(client.WaitForCompletion(10s));
    // The reply is complete but waits for the pump. Abort still wins: the callback gets Aborted,
    // and the body already received is discarded.
    EXPECT_TRUE(client.Abort(id));
    client.PumpCompletions();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->state, RequestState::Aborted);
    EXPECT_TRUE(result->body.empty());
}

TEST_F(HttpClientTest, ShutdownStopsAHangingTransferAndDropsItsCallback) {
    bool called = false;
    {
        // The inner scope destroys this client with its request in progress. Unlike Abort,
        // destruction drops the callback and does not report a result.
        HttpClient local;
        HttpRequest r = Get(server.Url("/hang"));
        r.totalTimeout = 60s;
        local.Send(r, [&](const HttpResponse&) { called = true; });
        // Without this wait the client might be destroyed before the request reached the server,
        // which would not exercise a running transfer.
        ASSERT_TRUE(server.WaitHanging(1));  // the transfer is under way
    }                                        // must return long before the 60 s time-out
    EXPECT_FALSE(called);
}

TEST_F(HttpClientTest, SecretsNeverReachTheLog) {
    std::vector<std::string> logged;
    // Log lines can come from the client's worker threads, so the listener locks before it
    // appends.
    std::mutex m;
    int token = engine::Log::AddListener([&](const engine::LogMessage& msg) {
        std::lock_guard lock(m);
        logged.push_back(msg.text + " " + msg.context);
    });
    std::string base = "http://127.0.0.1:" + std::to_string(UnusedPort());
    HttpRequest plain = Get(base + "/path?token=SECRET-QUERY");
    plain.SetHeader("Authorization", "Bearer SECRET-AUTH").SetHeader("x-auth", "SECRET-XAUTH");
    // The name alone would not mark this header as secret; the third argument does.
    plain.SetHeader("X-Custom", "SECRET-FLAGGED", true);
    HttpRequest hook = Get(base + "/hooks/SECRET-PATH/SECRET-PATH2");
    // Here the secret is in the path, where nothing sets it apart from an ordinary URL, so the
    // request has to say so.
    hook.secretUrl = true;
    // Both requests go to a port nobody listens on, because a failure is what gets logged.
    for (const HttpRequest& r : {plain, hook}) EXPECT_EQ(Exchange(client, r).state, RequestState::Error);
    engine::Log::RemoveListener(token);
    ASSERT_FALSE(logged.empty());  // the failures were logged...
    for (const auto& line : logged) EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;  // ...without secrets
    // The flag is false in all three, so the name alone decides, and its case does not matter.
    EXPECT_TRUE(IsSecretHeader({"AUTHORIZATION", "x", false}));
    EXPECT_TRUE(IsSecretHeader({"X-Auth", "x", false}));
    EXPECT_FALSE(IsSecretHeader({"Content-Type", "x", false}));
}

namespace {}  // namespace

TEST(HttpClientTls, CertificatesAreVerified) {
    engine::Log::SetEcho(false);
    SelfSigned id;
    LoopbackServer tls(std::make_unique<httplib::SSLServer>(id.cert, id.key), "https");
    {
        HttpClient client;
        // This client has not been given the certificate, so the handshake must fail before any
        // reply is read.
        HttpResponse r = Exchange(client, Get(tls.Url("/ok")));
        EXPECT_EQ(r.state, RequestState::Error);
        EXPECT_EQ(r.error, "server certificate not trusted");
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(r.body.empty());
    }
    // The same server is accepted once its certificate is a trust anchor.
    auto pem = std::filesystem::temp_directory_path() / ("tw-test-ca-" + std::to_string(::getpid()) + ".pem");
    FILE* f = std::fopen(pem.c_str(), "w");
    ASSERT_NE(f, nullptr);
    PEM_write_X509(f, id.cert);
    std::fclose(f);
    {
        // The second option names the PEM file with the trusted certificate; it must be complete
        // on disk before the client uses it.
        HttpClient client(HttpClient::Options{1, pem.string()});
        HttpResponse r = Exchange(client, Get(tls.Url("/ok")));
        EXPECT_EQ(r.state, RequestState::Finished) << r.error;
        EXPECT_EQ(r.body, "hello");
    }
    std::filesystem::remove(pem);
    engine::Log::SetEcho(true);
}

namespace {

// An https server on loopback that completes the handshake, reads `readBytes`
// of the request and then resets the connection (SO_LINGER 0) without a reply.
class ResettingTlsServer {
public:
    ResettingTlsServer(SelfSigned& id, std::size_t readBytes) : readBytes_(readBytes) {
        ctx_ = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate(ctx_, id.cert);
        SSL_CTX_use_PrivateKey(ctx_, id.key);
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) ADD_FAILURE() << "bind failed";
        ::listen(fd_, 4);
        socklen_t len = sizeof(addr);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Started last: the context, socket and port are set by now, so the thread and Port need
        // no lock.
        thread_ = std::thread([this] { Serve(); });
    }
    // Shutting the socket down wakes the blocked accept, which then fails and ends Serve. The
    // socket and the context are released after the join, because the thread uses both until then.
    ~ResettingTlsServer() {
        ::shutdown(fd_, SHUT_RDWR);
        thread_.join();
        ::close(fd_);
        SSL_CTX_free(ctx_);
    }
    int Port() const { return port_; }

private:
    void Serve() {
        // Connections are served one after another, and a failed handshake is reset as well.
        for (;;) {
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            SSL* ssl = SSL_new(ctx_);
            SSL_set_fd(ssl, c);
            if (SSL_accept(ssl) == 1) {
                std::vector<char> buf(16384);
                std::size_t got = 0;
                // With readBytes_ at 0 nothing is read. With 1 the loop ends after the first
                // successful read, which takes at most 16384 bytes, so most of a large body stays
                // unread.
                while (got < readBytes_) {
                    int n = SSL_read(ssl, buf.data(), int(buf.size()));
                    if (n <= 0) break;
                    got += std::size_t(n);
                }
            }
            // Linger switched on with a time of zero makes close send a reset instead of an
            // orderly end. No TLS closing message is sent either.
            linger reset{1, 0};
            ::setsockopt(c, SOL_SOCKET, SO_LINGER, &reset, sizeof(reset));
            ::close(c);
            // SSL_set_fd leaves the descriptor with the caller, so this does not close it a second
            // time.
            SSL_free(ssl);
        }
    }

    SSL_CTX* ctx_;
    int fd_;
    int port_ = 0;
    std::size_t readBytes_;
    std::thread thread_;
};

}  // namespace

// A reset connection is an error for the request, never the end of the
// process: the TLS layer's writes to the dead socket must not raise SIGPIPE.
// Each case runs in a child process with the signal at its default.
TEST(HttpClientTls, AResetConnectionIsAnErrorNotAKilledProcess) {
    struct Case {
        const char* name;
        const char* method;
        // The POST case sends 8 MiB, far more than the server reads, so the client is still
        // writing when the reset arrives.
        std::size_t body;
        std::size_t serverReads;
    } cases[] = {{"reset after the request", "GET", 0, 1},
                 {"reset while a large body is sent", "POST", 8u << 20, 1},
                 {"reset right after the handshake", "GET", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // A handler or an ignored signal inherited from the parent would hide the kill this
            // test looks for.
            std::signal(SIGPIPE, SIG_DFL);
            engine::Log::SetEcho(false);
            SelfSigned id;
            ResettingTlsServer server(id, c.serverReads);
            auto pem =
                std::filesystem::temp_directory_path() / ("tw-test-reset-" + std::to_string(::getpid()) + ".pem");
            FILE* f = std::fopen(pem.c_str(), "w");
            // The exit code is how the child reports to the parent: 10 means no certificate file,
            // 11 that a request finished although the server never replies, 0 success.
            if (!f) _exit(10);
            PEM_write_X509(f, id.cert);
            std::fclose(f);
            int code = 0;
            {
                HttpClient client(HttpClient::Options{1, pem.string()});
                // Whether a write meets the dead socket depends on timing, so several rounds give
                // it more chances.
                for (int round = 0; round < 5; ++round) {
                    HttpRequest r = Get("https://127.0.0.1:" + std::to_string(server.Port()) + "/x");
                    r.method = c.method;
                    r.body.assign(c.body, 'b');
                    if (Exchange(client, r).state == RequestState::Finished) code = 11;
                }
                // Quitting with a transfer under way tears the connection down as well.
                HttpRequest last = Get("https://127.0.0.1:" + std::to_string(server.Port()) + "/x");
                last.method = c.method;
                last.body.assign(c.body, 'b');
                // The scope ends right after Send, so the client's destructor runs while this
                // request may still be connecting or sending.
                client.Send(last, [](const HttpResponse&) {});
            }
            std::filesystem::remove(pem);
            // _exit leaves without running destructors or exit handlers, so the child does not go
            // on with the parent's test run. The file is removed by hand above for the same
            // reason.
            _exit(code);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // A SIGPIPE would show up here as death by signal, apart from the exit codes checked next.
        EXPECT_FALSE(WIFSIGNALED(status)) << "the process was killed by signal " << WTERMSIG(status);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
}
