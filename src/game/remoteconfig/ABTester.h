#pragma once
// Applies the two remote A/B values to ad pacing: the level interstitials start after and the
// gap between them. The first values an install receives are stored and used for good, so a
// player stays in one group.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/Engine.h"

template <class T>
class Reflector;

class ABTester : public Component {
 public:
  static inline Ref<ABTester> Singleton;

  static void Reflect(Reflector<ABTester>& r);
  void Awake() override;
  void Start() override;

  IEnumerator CheckIfInitialize();
  void MyOnRemoteConfigsUpdateFunction();

  // A decimal integer (optional sign, digits only, in 32-bit range); nothing otherwise.
  static std::optional<std::int32_t> ParseInt(const std::string& text);
};
