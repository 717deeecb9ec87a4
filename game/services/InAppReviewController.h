#pragma once
// Asks the platform's review service for a review prompt.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "platform/Review.h"

class InAppReviewController : public engine::Component {
public:
    static InAppReviewController* instance;
    // The service; the process's (PlatformServices) when null.
    platform::ReviewService* service = nullptr;

    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
    void ShowRequestReview();
    int launched = 0;  // review flows launched

private:
    engine::Routine RequestReview();
    std::shared_ptr<platform::ReviewInfo> _reviewInfo;
};
