#pragma once

// Whether the computer has a network connection at all, as the system's connected-state query
// answers it: an interface other than loopback that is up and running with an address beyond
// link-local. One query of the kernel's interface list; no network manager is asked, since
// loading Qt's network-information back ends (D-Bus, GLib's GIO) cost each start about 25 ms and
// 5 MB for a single yes or no.
#include <functional>

namespace NetworkPresence {
bool connected();
// What connected() answers instead of the kernel's list, for tests; an empty one restores it.
void setProbe(std::function<bool()> probe);
} // namespace NetworkPresence
