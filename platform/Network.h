#pragma once
// Whether the device can reach a network at all.
namespace platform {

class NetworkConnectivity {
public:
    virtual ~NetworkConnectivity() = default;
    virtual bool IsReachable() = 0;
};

// The desktop answer: an interface other than loopback is up and running.
class DesktopNetworkConnectivity : public NetworkConnectivity {
public:
    bool IsReachable() override;
};

}  // namespace platform
