#include "game/diagnostics/MemoryProfilerDisplay.h"

#include <fmt/format.h>

#include "engine/data/Reflect.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Text.h"
#include "platform/services/Profiler.h"

void MemoryProfilerDisplay::Reflect(Reflector<MemoryProfilerDisplay>& r) {
  r.Method("Sample", &MemoryProfilerDisplay::Sample);
}

void MemoryProfilerDisplay::Awake() { myText = GetComponent<Text>(); }

void MemoryProfilerDisplay::Start() { InvokeRepeating("Sample", 0, 2); }

void MemoryProfilerDisplay::Sample() {
  m_allocatedRam = static_cast<float>(Profiler::GetTotalAllocatedMemoryLong()) / 1048576.f;
  m_reservedRam = static_cast<float>(Profiler::GetTotalReservedMemoryLong()) / 1048576.f;
  if (myText)
    myText->text = fmt::format("Allocated: {}MBs \nReserved: {}MBs", Mathf::RoundToInt(m_allocatedRam),
                               Mathf::RoundToInt(m_reservedRam));
}

HW_REGISTER_COMPONENT(MemoryProfilerDisplay)
