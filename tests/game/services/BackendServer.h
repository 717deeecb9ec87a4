#pragma once
// A loopback backend on 127.0.0.1 that records every request it gets and
// answers from a table of canned replies by path.
#include <cctype>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <httplib.h>

#include "engine/core/Engine.h"
#include "engine/net/HttpClient.h"
#include "engine/net/NetworkSystem.h"

struct SeenRequest {
    std::string method;
    std::string path;
    std::string body;
    std::multimap<std::string, std::string> headers;
    static bool Same(const std::string& a, const std::string& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
                return false;
        return true;
    }
    std::string Header(const std::string& name) const {
        for (const auto& [k, v] : headers)
            if (Same(k, name)) return v;
        return {};
    }
    bool HasHeader(const std::string& name) const {
        for (const auto& [k, v] : headers)
            if (Same(k, name)) return true;
        return false;
    }
};

class BackendServer {
public:
    BackendServer() {
        auto handler = [this](const httplib::Request& req, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            SeenRequest seen{req.method, req.path, req.body, {}};
            for (const auto& [k, v] : req.headers) seen.headers.emplace(k, v);
            seen_.push_back(std::move(seen));
            std::vector<std::string>& queue = replies_[req.path];
            std::string body = R"({"status":"success"})";
            if (!queue.empty()) {
                body = queue.front();
                if (queue.size() > 1) queue.erase(queue.begin());
            }
            if (hang_.count(req.path)) cv_.wait(lock, [&] { return released_ || !hang_.count(req.path); });
            if (auto it = redirects_.find(req.path); it != redirects_.end()) {
                res.set_redirect(it->second.first, it->second.second);
                return;
            }
            res.set_content(body, "application/json");
        };
        server_.Get(".*", handler);
        server_.Post(".*", handler);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() before the loop runs would be lost and the join would hang.
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~BackendServer() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        cv_.notify_all();
        server_.stop();
        thread_.join();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // Replies for a path, in turn; the last one repeats.
    void Reply(const std::string& path, std::vector<std::string> bodies) {
        std::lock_guard lock(mutex_);
        replies_[path] = std::move(bodies);
    }
    // Requests for the path get no answer until the server goes.
    void Hang(const std::string& path) {
        std::lock_guard lock(mutex_);
        hang_.insert(path);
    }
    // Requests for the path are answered again, the waiting ones too.
    void Answer(const std::string& path) {
        {
            std::lock_guard lock(mutex_);
            hang_.erase(path);
        }
        cv_.notify_all();
    }
    // Requests for the path are sent on to `location` with `status`.
    void Redirect(const std::string& path, const std::string& location, int status = 302) {
        std::lock_guard lock(mutex_);
        redirects_[path] = {location, status};
    }
    std::vector<SeenRequest> Seen() {
        std::lock_guard lock(mutex_);
        return seen_;
    }
    int Count(const std::string& path) {
        int n = 0;
        for (const SeenRequest& r : Seen()) n += r.path == path;
        return n;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable cv_;
    bool released_ = false;
    std::set<std::string> hang_;
    std::vector<SeenRequest> seen_;
    std::map<std::string, std::vector<std::string>> replies_;
    std::map<std::string, std::pair<std::string, int>> redirects_;
};

// An engine that pumps `client` at its network stage.
struct NetEngine {
    engine::net::HttpClient client;
    engine::Engine engine;
    NetEngine() { engine.AddSystem(std::make_unique<engine::net::NetworkSystem>(client)); }
    // Delivers everything under way, and pumps on until `done` holds (bounded, so
    // a lost reply fails instead of hanging). The client's count of what is under
    // way can read 0 for a moment before a completion is queued, so a test that
    // waits for a callback names it in `done`.
    bool Settle(const std::function<bool()>& done = {}) {
        for (int i = 0; i < 200 && (client.Outstanding() > 0 || (done && !done())); ++i) {
            client.WaitForCompletion(std::chrono::milliseconds(100));
            client.PumpCompletions();
        }
        return client.Outstanding() == 0 && (!done || done());
    }
};
