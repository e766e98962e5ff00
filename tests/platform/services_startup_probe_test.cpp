// The start-up line: what counts as the GL driver's memory in /proc/<pid>/smaps.
#include <gtest/gtest.h>

#include "platform/services/StartupProbe.h"

namespace {

// A mapping's header line decides whether the Rss after it counts. The program itself, the
// anonymous block, SDL and the stack are left out, so 400, 900, 100 and 64 kB do not appear in the
// sum of 3270. The anonymous block right after libLLVM shows that a header without a path also
// ends the library before it. Pss equals Rss there, so counting both would show.
TEST(StartupProbeTest, SumsResidentPagesOfDriverLibrariesOnly) {
  const char* smaps =
      "55d0c0000000-55d0c0100000 r-xp 00000000 08:01 11 /work/build/src/hangwick\n"
      "Size:               1024 kB\n"
      "Rss:                 400 kB\n"
      "7f0000000000-7f0000400000 r-xp 00000000 08:01 12 /usr/lib/x86_64-linux-gnu/libLLVM-15.so.1\n"
      "Size:              40000 kB\n"
      "Rss:                3000 kB\n"
      "Pss:                3000 kB\n"
      "7f0000400000-7f0000500000 rw-p 00000000 00:00 0 \n"
      "Rss:                 900 kB\n"
      "7f0000500000-7f0000600000 r-xp 00000000 08:01 13 /usr/lib/x86_64-linux-gnu/dri/swrast_dri.so\n"
      "Rss:                 250 kB\n"
      "VmFlags: rd ex mr mw me\n"
      "7f0000600000-7f0000700000 r--p 00000000 08:01 14 /usr/lib/x86_64-linux-gnu/libGLX_mesa.so.0\n"
      "Rss:                  20 kB\n"
      "7f0000700000-7f0000800000 r--p 00000000 08:01 15 /usr/lib/x86_64-linux-gnu/libSDL2-2.0.so.0\n"
      "Rss:                 100 kB\n"
      "7ffd00000000-7ffd00021000 rw-p 00000000 00:00 0 [stack]\n"
      "Rss:                  64 kB\n";
  EXPECT_EQ(StartupProbe::DriverLibrariesKb(smaps), 3000 + 250 + 20);
  EXPECT_EQ(StartupProbe::DriverLibrariesKb(""), 0);
}

// Times and sizes get one decimal: 12.34 becomes 12.3 and 31 becomes 31.0. 20.25 is an exact tie
// and goes to the even digit, 20.2. The nanoseconds stay whole.
TEST(StartupProbeTest, LineCarriesEveryFigure) {
  StartupFigures f;
  f.msSinceMain = 12.34;
  f.monotonicNs = 987654321;
  f.heapMB = 5.5;
  f.anonymousMB = 20.25;
  f.driverLibrariesMB = 31;
  EXPECT_EQ(StartupProbe::Line(f),
            "startup: first frame 12.3 ms after main; heap 5.5 MB; anonymous 20.2 MB; GL driver libraries 31.0 MB "
            "resident; monotonic 987654321 ns");
}

}  // namespace
