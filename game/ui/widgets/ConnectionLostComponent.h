#pragma once
// The marker that tells the player the game's backend does not answer: a
// small framed pill at the top of the screen, in the look of the loading
// screen, with a slowly pulsing light. It sits on a canvas of its own above
// the windows and takes no clicks. The interface facade holds its object
// (UIController::ConnectionLostComponent); the backend client shows it
// through ShowOnFacade while its connection is lost.
#include "engine/core/Component.h"

namespace engine {
class UiImage;
}

class ConnectionLostComponent : public engine::Component {
public:
    static constexpr int sortingOrder = 40;     // above the window canvas
    static constexpr double pulsePeriod = 1.2;  // seconds, unscaled

    engine::Ref<engine::UiImage> Light;

    // Builds the marker on its own canvas, hidden.
    static ConnectionLostComponent* Create();
    // Shows or hides the facade's marker; nothing without a facade or marker.
    static void ShowOnFacade(bool shown);

    void Update() override;
};
