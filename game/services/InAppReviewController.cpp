/*
 * Runs the review prompt as a routine in two steps: it asks the service for a review info, waits
 * for the reply, then launches the flow with that info and waits for its end. An error from the
 * first step ends the routine before anything is launched.
 */
#include "game/services/InAppReviewController.h"

#include "engine/core/Log.h"
#include "game/services/PlatformServices.h"

InAppReviewController* InAppReviewController::instance = nullptr;

void InAppReviewController::ShowRequestReview() { StartRoutine(RequestReview()); }

engine::Routine InAppReviewController::RequestReview() {
    platform::ReviewService* s = service ? service : PlatformServices::Get().review.get();
    if (!s) co_return;
    // The results are shared between the routine and the service's callback, so a reply that comes
    // after the routine has stopped still writes to live memory.
    auto requested = std::make_shared<bool>(false);
    auto error = std::make_shared<std::string>();
    auto info = std::make_shared<std::shared_ptr<platform::ReviewInfo>>();
    // The flag is set last, so once the wait below sees it, the error and the info are filled in.
    s->RequestReviewFlow([requested, error, info](const std::string& e, std::shared_ptr<platform::ReviewInfo> i) {
        *error = e;
        *info = std::move(i);
        *requested = true;
    });
    auto requestDone = engine::WaitUntil([requested] { return *requested; });
    co_await std::move(requestDone);
    if (!error->empty()) {
        engine::Log::Info("Review: " + *error);
        co_return;
    }
    // Held in the member while the flow runs and released when it has finished.
    _reviewInfo = *info;
    auto launchedFlag = std::make_shared<bool>(false);
    ++launched;
    s->LaunchReviewFlow(_reviewInfo, [launchedFlag] { *launchedFlag = true; });
    auto flowDone = engine::WaitUntil([launchedFlag] { return *launchedFlag; });
    co_await std::move(flowDone);
    _reviewInfo.reset();
}
