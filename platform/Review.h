#pragma once
// The platform's in-app review prompt: request a flow, then launch it.
#include <functional>
#include <memory>
#include <string>

namespace platform {

struct ReviewInfo {
    std::string token;
};

class ReviewService {
public:
    virtual ~ReviewService() = default;
    // `done(error, info)`: error empty on success.
    virtual void RequestReviewFlow(std::function<void(const std::string& error, std::shared_ptr<ReviewInfo>)> done) = 0;
    virtual void LaunchReviewFlow(std::shared_ptr<ReviewInfo> info, std::function<void()> done) = 0;
};

// The desktop has no review service: every request reports an error.
class DesktopReviewService : public ReviewService {
public:
    void RequestReviewFlow(std::function<void(const std::string&, std::shared_ptr<ReviewInfo>)> done) override {
        if (done) done("no review service on this platform", nullptr);
    }
    void LaunchReviewFlow(std::shared_ptr<ReviewInfo>, std::function<void()> done) override {
        if (done) done();
    }
};

}  // namespace platform
