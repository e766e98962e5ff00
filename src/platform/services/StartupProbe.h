#pragma once
// One line about start-up at the end of the first frame (shown or not): how long it took, the
// heap, the anonymous memory and what the GL driver's libraries keep resident. Off unless
// armed (hangwick --debug-log); bench/startup.py reads the line.
#include <cstdint>
#include <string>
#include <string_view>

struct StartupFigures {
  double msSinceMain = 0;        // from StartupProbe::MarkStart to the end of the first frame
  int64_t monotonicNs = 0;       // steady clock at the end of the first frame
  double heapMB = 0;             // C heap in use
  double anonymousMB = 0;        // anonymous resident memory (heap, stacks, driver buffers)
  double driverLibrariesMB = 0;  // resident pages of GL driver libraries (Mesa, LLVM, ...)
};

class StartupProbe {
 public:
  static void MarkStart();  // first thing in main
  static void Arm();        // log the figures at the end of the first frame
  static bool armed();
  static StartupFigures Measure();
  static std::string Line(const StartupFigures& f);
  // Resident kB of the GL driver's file mappings in /proc/<pid>/smaps text.
  static int64_t DriverLibrariesKb(std::string_view smaps);
};
