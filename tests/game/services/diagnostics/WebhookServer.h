#pragma once
// A loopback https webhook on 127.0.0.1 with a certificate made for the test;
// it records what is posted to it and answers with a set status.
#include <atomic>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <openssl/pem.h>
#include <unistd.h>

#include "fixtures/net/SelfSignedCert.h"

// The cast matters: std::tolower is undefined for negative values, which a plain char above 127
// may be.
inline std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

struct PostedRequest {
    std::string method, path, body, authorization;
    // Counted apart from the value, because a repeated header overwrites authorization: two of
    // them leave the last value and a count of 2.
    int authorizationHeaders = 0;
    std::vector<std::string> headerValues;  // every header's value but "Authorization"
};

class WebhookServer {
public:
    WebhookServer() : server_(id_.cert, id_.key) {
        server_.Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            PostedRequest p{req.method, req.path, req.body, {}, 0, {}};
            for (const auto& [k, v] : req.headers) {
                if (Lower(k) == "authorization") {
                    p.authorization = v;
                    ++p.authorizationHeaders;
                } else {
                    p.headerValues.push_back(v);
                }
            }
            posted_.push_back(std::move(p));
            res.status = status.load();
            res.set_content("ok", "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
        // The process id keeps test programs that run side by side from sharing one file.
        ca_ = std::filesystem::temp_directory_path() / ("tw-webhook-ca-" + std::to_string(::getpid()) + ".pem");
        if (FILE* f = std::fopen(ca_.c_str(), "w")) {
            PEM_write_X509(f, id_.cert);
            std::fclose(f);
        }
    }
    ~WebhookServer() {
        server_.stop();
        thread_.join();
        std::filesystem::remove(ca_);
    }
    std::string Url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(port_) + path; }
    std::string CaFile() const { return ca_.string(); }
    std::vector<PostedRequest> Posted() {
        std::lock_guard lock(mutex_);
        return posted_;
    }
    std::atomic<int> status{200};

private:
    // Must stay above server_: members are built in declaration order and the server takes its
    // certificate and key from here.
    SelfSigned id_;
    httplib::SSLServer server_;
    std::thread thread_;
    int port_ = 0;
    std::filesystem::path ca_;
    std::mutex mutex_;
    std::vector<PostedRequest> posted_;
};
