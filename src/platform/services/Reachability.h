#pragma once
// Whether the device has a network to reach the internet through (no connection is tested).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/PlatformService.h"

enum class NetworkReachability : int32_t {
  NotReachable = 0,
  ReachableViaCarrierDataNetwork = 1,
  ReachableViaLocalAreaNetwork = 2,
};

class ReachabilityService : public PlatformService {
 public:
  virtual NetworkReachability internetReachability() = 0;
};

// One address entry of a network interface, as getifaddrs lists it.
struct NetworkInterfaceInfo {
  std::string name;
  unsigned flags = 0;  // IFF_*
  int family = 0;      // AF_*
};
// Any up, running, non-loopback interface with an IP address counts; mobile-modem names count
// as carrier data, anything else as a local network (which wins).
NetworkReachability ClassifyInterfaces(const std::vector<NetworkInterfaceInfo>& interfaces);
// "none", "wifi" (or "lan"), "carrier"; case-insensitive.
std::optional<NetworkReachability> ParseReachability(std::string_view text);

class DesktopReachability : public ReachabilityService {
 public:
  static constexpr const char* kOverrideEnv = "HANGWICK_NETWORK";

  // Looks at the interfaces, unless the environment forces an answer.
  DesktopReachability();
  explicit DesktopReachability(NetworkReachability forced) : forced_(forced) {}

  NetworkReachability internetReachability() override;

 private:
  std::optional<NetworkReachability> forced_;
};
