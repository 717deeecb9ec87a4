#pragma once
// The platform's game services: sign-in, leaderboards and one cloud record
// store. Completions arrive on the main thread.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class GameServicesClient {
public:
    using Bytes = std::vector<unsigned char>;
    virtual ~GameServicesClient() = default;
    virtual bool IsAvailable() = 0;
    virtual void SignIn(std::function<void(bool signedIn)> done) = 0;
    virtual void SignOut() = 0;
    // `done(ok, bytes)`: ok false on error; bytes none when nothing is stored.
    virtual void ReadRecord(const std::string& name, std::function<void(bool ok, std::optional<Bytes> bytes)> done) = 0;
    virtual void WriteRecord(const std::string& name, Bytes bytes, std::function<void(bool ok)> done) = 0;
    virtual void PostScore(const std::string& /*board*/, long long /*score*/) {}
    virtual void ShowBoard(const std::string& /*board*/) {}
};

// The desktop client: the service is not there. Sign-in fails, reads and
// writes fail, leaderboards do nothing.
class UnavailableGameServices : public GameServicesClient {
public:
    bool IsAvailable() override { return false; }
    void SignIn(std::function<void(bool)> done) override {
        if (done) done(false);
    }
    void SignOut() override {}
    void ReadRecord(const std::string&, std::function<void(bool, std::optional<Bytes>)> done) override {
        if (done) done(false, std::nullopt);
    }
    void WriteRecord(const std::string&, Bytes, std::function<void(bool)> done) override {
        if (done) done(false);
    }
};

}  // namespace platform
