#pragma once
// Counts the system's low-memory warnings for the whole run: switches ad networks and visual
// features off at configured counts, reports each warning (up to a limit) and frees memory.
#include <cstdint>

#include "engine/Engine.h"

template <class T>
class Reflector;
namespace VantorelMonetization::AdsManagement {
enum class AdSdkType : std::int32_t;
}

class MemoryAlert : public Component {
 public:
  static inline Ref<MemoryAlert> Instance;

  bool _disableApplovin = false;
  int _disableApplovinNetworkOnCount = 5;
  bool _disableAdmob = false;
  int _disableAdmobNetworkOnCount = 0;
  bool _disableVFX = false;
  int _disableVFXOnCount = 1;
  Event<> OnDisableVFX;
  bool _disableEnviroments = false;
  int _disableEnviromentsOnCount = 3;
  Event<> OnDisableEnviroments;
  int _maxEventCount = 50;
  int _count = 0;
  // Raised with each network this component blocks (for the scene and for tests).
  Event<VantorelMonetization::AdsManagement::AdSdkType> OnNetworkBlocked;
  bool disabledVFX = false;
  bool disabledEnviroments = false;

  static void Reflect(Reflector<MemoryAlert>& r);
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnLowMemory();

 private:
  int subscription_ = 0;
};
