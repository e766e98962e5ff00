/*
 * Resolves libcurl at run time and hands out a table of its functions. Curl calls Load once and
 * keeps the result, so a failed load is remembered and not tried again.
 */
#include "platform/services/LibCurl.h"

#include <dlfcn.h>

#include <mutex>

namespace {

template <class F>
bool Bind(void* lib, const char* name, F& slot) {
  slot = reinterpret_cast<F>(dlsym(lib, name));
  return slot != nullptr;
}

const LibCurl* Load() {
  // Kept for the rest of the run: handles and its global state live until exit.
  void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!lib) return nullptr;
  // Static, because the pointer returned below must outlive this call.
  static LibCurl api;
  using GlobalInit = CURLcode (*)(long);
  GlobalInit globalInit = nullptr;
  // Stops at the first missing symbol; a partly filled table is never handed out.
  const bool complete = Bind(lib, "curl_global_init", globalInit) && Bind(lib, "curl_easy_init", api.easy_init) &&
                        Bind(lib, "curl_easy_setopt", api.easy_setopt) &&
                        Bind(lib, "curl_easy_perform", api.easy_perform) &&
                        Bind(lib, "curl_easy_getinfo", api.easy_getinfo) &&
                        Bind(lib, "curl_easy_cleanup", api.easy_cleanup) &&
                        Bind(lib, "curl_easy_strerror", api.easy_strerror) &&
                        Bind(lib, "curl_slist_append", api.slist_append) &&
                        Bind(lib, "curl_slist_free_all", api.slist_free_all);
  if (!complete || globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) return nullptr;
  return &api;
}

}  // namespace

const LibCurl* Curl() {
  static std::once_flag once;
  static const LibCurl* api = nullptr;
  // Threads arriving during the load wait here until it has finished.
  std::call_once(once, [] { api = Load(); });
  return api;
}
