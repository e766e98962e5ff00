#pragma once
// GL drivers (libEGL/libGLX, the DRI driver, LLVM) are unloaded when the context and SDL go
// away, leaving allocations nobody can name behind; leak checkers then fail every run. Marking
// whatever is loaded once a context exists as never-unloaded keeps them mapped (and cheap to
// reopen) until the process ends.
void KeepDriverLibrariesLoaded();
