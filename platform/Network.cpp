/*
 * Answers by walking the system's interface list until one entry has an address, is up and
 * running, and is not loopback.
 */
#include "platform/Network.h"

#include <ifaddrs.h>
#include <net/if.h>

namespace platform {

bool DesktopNetworkConnectivity::IsReachable() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* i = list; i && !up; i = i->ifa_next)
        up = i->ifa_addr && (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING) && !(i->ifa_flags & IFF_LOOPBACK);
    freeifaddrs(list);
    return up;
}

}  // namespace platform
