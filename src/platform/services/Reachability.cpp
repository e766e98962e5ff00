/*
 * Derives the kind of network from the flags, address family and name of each interface. A forced
 * value, from the environment or the constructor, is returned as it is. Otherwise each call lists
 * the interfaces again and classifies them, so a change shows at the next call.
 */
#include "platform/services/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/core/Debug.h"

namespace {

bool IsModem(std::string_view name) {
  for (std::string_view prefix : {"wwan", "wwp", "ppp", "rmnet", "ccmni"})
    if (name.substr(0, prefix.size()) == prefix) return true;
  return false;
}

}  // namespace

NetworkReachability ClassifyInterfaces(const std::vector<NetworkInterfaceInfo>& interfaces) {
  auto best = NetworkReachability::NotReachable;
  for (const auto& i : interfaces) {
    // getifaddrs also lists link-layer entries, which carry no IP address; the family test drops
    // those.
    bool usable = (i.flags & IFF_UP) && (i.flags & IFF_RUNNING) && !(i.flags & IFF_LOOPBACK) &&
                  (i.family == AF_INET || i.family == AF_INET6);
    if (!usable) continue;
    // A local network ends the search, while a modem only raises the fallback: wwan0 then eth0
    // gives local, wwan0 alone gives carrier.
    if (!IsModem(i.name)) return NetworkReachability::ReachableViaLocalAreaNetwork;
    best = NetworkReachability::ReachableViaCarrierDataNetwork;
  }
  return best;
}

std::optional<NetworkReachability> ParseReachability(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower == "none") return NetworkReachability::NotReachable;
  if (lower == "wifi" || lower == "lan") return NetworkReachability::ReachableViaLocalAreaNetwork;
  if (lower == "carrier") return NetworkReachability::ReachableViaCarrierDataNetwork;
  return std::nullopt;
}

DesktopReachability::DesktopReachability() {
  if (const char* env = std::getenv(kOverrideEnv); env && *env) {
    forced_ = ParseReachability(env);
    if (!forced_)
      Debug::LogWarning(std::string(kOverrideEnv) + " should be none, wifi or carrier; looking at the interfaces");
  }
}

NetworkReachability DesktopReachability::internetReachability() {
  if (forced_) return *forced_;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
  std::vector<NetworkInterfaceInfo> interfaces;
  // ifa_addr can be null; family 0 then fails the IP test. Names are copied into strings because
  // freeifaddrs releases the list.
  for (ifaddrs* a = list; a; a = a->ifa_next)
    interfaces.push_back({a->ifa_name ? a->ifa_name : "", a->ifa_flags, a->ifa_addr ? a->ifa_addr->sa_family : 0});
  freeifaddrs(list);
  return ClassifyInterfaces(interfaces);
}
