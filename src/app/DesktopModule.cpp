#include "app/DesktopModule.h"

#include <dlfcn.h>

#include <filesystem>

#include "platform/desktop/DesktopShell.h"

#ifndef HW_DESKTOP_MODULE
#define HW_DESKTOP_MODULE "libhangwick_desktop.so"
#endif

namespace {

// Beside the executable first (a build tree or an install keeps them together), then the
// loader's own search path.
void* OpenModule(std::string& error) {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  // Never unloaded: GL drivers and SDL keep state that outlives any close.
  constexpr int kFlags = RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE;
  if (!ec) {
    const std::filesystem::path beside = self.parent_path() / HW_DESKTOP_MODULE;
    if (std::filesystem::exists(beside, ec)) {
      if (void* h = dlopen(beside.c_str(), kFlags)) return h;
      const char* why = dlerror();
      error = why ? why : "dlopen failed";
      return nullptr;
    }
  }
  if (void* h = dlopen(HW_DESKTOP_MODULE, kFlags)) return h;
  const char* why = dlerror();
  error = why ? why : "dlopen failed";
  return nullptr;
}

}  // namespace

DesktopShell* LoadDesktopShell(std::string& error) {
  static DesktopShell* shell = nullptr;
  static std::string failure;
  if (shell) return shell;
  if (failure.empty()) {
    std::string why;
    if (void* h = OpenModule(why)) {
      using Entry = DesktopShell* (*)();
      if (auto entry = reinterpret_cast<Entry>(dlsym(h, kDesktopShellEntry)))
        shell = entry();
      else
        why = std::string("no ") + kDesktopShellEntry + " in " + HW_DESKTOP_MODULE;
    }
    if (!shell) failure = "cannot load the desktop layer (" + why + ")";
  }
  error = failure;
  return shell;
}
