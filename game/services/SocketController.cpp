/*
 * Registers the latest component to wake or start; destruction clears the registration only if it
 * is its own.
 */
#include "game/services/SocketController.h"

SocketController* SocketController::instance = nullptr;

void SocketController::Awake() { instance = this; }

void SocketController::Start() { instance = this; }

void SocketController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void SocketController::SetAllEvents() {}
