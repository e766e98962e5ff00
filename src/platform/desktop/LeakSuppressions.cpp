// Sanitizer builds: SDL's session-bus connection (screen saver, input methods on X11) is never
// freed by SDL 2.26, so LeakSanitizer is told about it instead of failing every windowed run
// (and keeps quiet about having been told, so stderr stays as the game wrote it).
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
