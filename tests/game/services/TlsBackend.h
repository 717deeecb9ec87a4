/*
 * Runs the server on a thread of its own while the test thread drives the client, so a test can
 * wait for a reply without blocking the server. The reply table and the list of requests are
 * shared between the two sides and are touched only under one mutex. A test sets its replies
 * first, starts its request, then calls PumpUntil, which delivers completions on the calling
 * thread.
 */
#pragma once
// A loopback https backend with a self-signed certificate, and an HTTP client
// that trusts it. Replies come from a table by path ({status, body}, in turn,
// the last repeating); every request is recorded.
#include <httplib.h>
#include <openssl/pem.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/net/HttpClient.h"
#include "fixtures/net/SelfSignedCert.h"

class TlsBackend {
public:
    struct Answer {
        int status = 200;
        std::string body;
    };
    struct Seen {
        std::string method, path, body;
    };

    TlsBackend() : server_(id_.cert, id_.key) {
        auto handler = [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            seen_.push_back({req.method, req.path, req.body});
            // The answer for a path without a table: success, but no data.
            Answer reply{200, R"({"status":"success"})"};
            auto& queue = replies_[req.path];
            if (!queue.empty()) {
                reply = queue.front();
                // With replies A and B the requests get A, B, B and so on.
                if (queue.size() > 1) queue.erase(queue.begin());
            }
            res.status = reply.status;
            res.set_content(reply.body, "application/json");
        };
        server_.Get(".*", handler);
        server_.Post(".*", handler);
        // Bound before the thread starts, so the port is known to the file name below and to
        // base().
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
        // Process id and port keep backends that run side by side from sharing a file.
        pem_ = std::filesystem::temp_directory_path() / ("tw-services-ca-" + std::to_string(::getpid()) + "-" +
                                                         std::to_string(port_) + ".pem");
        FILE* f = std::fopen(pem_.c_str(), "w");
        if (f) {
            PEM_write_X509(f, id_.cert);
            std::fclose(f);
        }
        // Made last, since it is given the path of the certificate file written just above.
        client = std::make_unique<engine::net::HttpClient>(engine::net::HttpClient::Options{2, pem_.string()});
    }
    ~TlsBackend() {
        // The client goes first, while the server still runs. The server must stop before the
        // join, or the thread would never leave its listening loop.
        client.reset();
        server_.stop();
        thread_.join();
        std::filesystem::remove(pem_);
    }
    std::string base() const { return "https://127.0.0.1:" + std::to_string(port_); }
    void Reply(const std::string& path, std::vector<Answer> replies) {
        std::lock_guard lock(mutex_);
        replies_[path] = std::move(replies);
    }
    std::vector<Seen> Requests(const std::string& path) {
        std::lock_guard lock(mutex_);
        std::vector<Seen> out;
        for (const Seen& s : seen_)
            if (s.path == path) out.push_back(s);
        return out;
    }
    // Pumps the client until `done` holds (bounded).
    template <typename F>
    bool PumpUntil(F done) {
        // At most 400 waits of 25 ms, about 10 s; `done` is asked once more afterwards, so a
        // completion in the last round still counts.
        for (int i = 0; i < 400 && !done(); ++i) {
            client->WaitForCompletion(std::chrono::milliseconds(25));
            client->PumpCompletions();
        }
        return done();
    }

    std::unique_ptr<engine::net::HttpClient> client;

private:
    // Declared before server_, whose constructor takes the certificate and key from it.
    SelfSigned id_;
    httplib::SSLServer server_;
    int port_ = 0;
    std::thread thread_;
    std::filesystem::path pem_;
    std::mutex mutex_;
    std::vector<Seen> seen_;
    std::map<std::string, std::vector<Answer>> replies_;
};
