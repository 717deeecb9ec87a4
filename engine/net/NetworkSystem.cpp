/*
 * Turns the Network frame stage into one pump of the client; other stages do nothing.
 */
#include "engine/net/NetworkSystem.h"

#include "engine/net/HttpClient.h"

namespace engine::net {

void NetworkSystem::OnStage(FrameStage stage) {
    if (stage == FrameStage::Network) client_.PumpCompletions();
}

}  // namespace engine::net
