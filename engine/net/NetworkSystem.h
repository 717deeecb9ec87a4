#pragma once
// Delivers the HTTP client's queued completions at FrameStage::Network, once a frame.
#include "engine/core/System.h"

namespace engine::net {

class HttpClient;

class NetworkSystem final : public engine::System {
public:
    explicit NetworkSystem(HttpClient& client) : client_(client) {}
    void OnStage(FrameStage stage) override;

private:
    HttpClient& client_;
};

}  // namespace engine::net
