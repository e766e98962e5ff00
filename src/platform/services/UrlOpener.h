#pragma once
// Opens web and mail links in the user's programs.
#include <mutex>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "platform/services/PlatformService.h"

enum class UrlCheck { Ok, Empty, TooLong, ControlCharacter, NoScheme, SchemeNotAllowed, NoTarget };

// Only http, https and mailto links with something after the scheme, no control characters,
// at most kMaxUrlLength bytes. Spaces, quotes and the like are the handler's business.
constexpr size_t kMaxUrlLength = 2048;
UrlCheck CheckUrl(std::string_view url);
const char* Describe(UrlCheck check);

class UrlOpenerService : public PlatformService {
 public:
  // False when the link is refused or no handler could be started.
  virtual bool OpenURL(const std::string& url) = 0;
};

// Hands the link to the desktop opener (xdg-open) as its single argument. The opener is
// started directly, never through a shell, and reaped once it ends without waiting for it.
class DesktopUrlOpener : public UrlOpenerService {
 public:
  static constexpr const char* kOverrideEnv = "HANGWICK_URL_OPENER";
  static constexpr const char* kDefaultOpener = "xdg-open";

  DesktopUrlOpener();  // the environment's opener, else xdg-open
  explicit DesktopUrlOpener(std::string opener) : opener_(std::move(opener)) {}
  ~DesktopUrlOpener() override;

  bool OpenURL(const std::string& url) override;
  void OnFrame(float) override { ReapFinished(); }
  // Collects openers that have ended; returns how many are still running.
  size_t ReapFinished();
  const std::string& opener() const { return opener_; }

 private:
  std::string opener_;
  std::mutex mu_;
  std::vector<pid_t> running_;
};
