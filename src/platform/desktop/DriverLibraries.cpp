/*
 * Reopens every shared object loaded at the time of the call with RTLD_NODELETE, so later closes
 * leave it mapped.
 */
#include "platform/desktop/DriverLibraries.h"

#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

void KeepDriverLibrariesLoaded() {
  std::vector<std::string> libs;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        // The main program is usually listed with an empty name, which is skipped.
        if (info->dlpi_name && *info->dlpi_name) static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
        return 0;
      },
      &libs);
  // RTLD_NOLOAD only raises the flags of a library already there.
  for (const std::string& lib : libs)
    if (void* h = dlopen(lib.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE)) dlclose(h);
}
