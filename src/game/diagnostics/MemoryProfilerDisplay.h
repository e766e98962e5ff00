#pragma once
// Developer overlay: the engine's allocated and reserved memory, sampled every 2 s.
#include "engine/Engine.h"

class Text;
template <class T>
class Reflector;

class MemoryProfilerDisplay : public Component {
 public:
  Ref<Text> myText;
  float m_allocatedRam = 0;  // MB
  float m_reservedRam = 0;   // MB

  static void Reflect(Reflector<MemoryProfilerDisplay>& r);
  void Awake() override;
  void Start() override;
  void Sample();
};
