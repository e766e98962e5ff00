/*
 * Checks a link and hands it to an external opener program in a separate process. OpenURL refuses
 * what CheckUrl does not pass, collects openers that have ended, then starts a new one and stores
 * its pid in running_, which mu_ guards. It does not wait for the opener, so true means that the
 * process started, not that the page was shown.
 */
#include "platform/services/UrlOpener.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/core/Debug.h"

extern char** environ;

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

UrlCheck CheckUrl(std::string_view url) {
  if (url.empty()) return UrlCheck::Empty;
  if (url.size() > kMaxUrlLength) return UrlCheck::TooLong;
  for (unsigned char c : url)
    if (c < 0x20 || c == 0x7f) return UrlCheck::ControlCharacter;
  // scheme = ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ) ":" -- a leading letter also keeps the
  // link from being read as an option by the opener.
  size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0])))
    return UrlCheck::NoScheme;
  for (size_t i = 1; i < colon; ++i) {
    unsigned char c = url[i];
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return UrlCheck::NoScheme;
  }
  std::string scheme = Lower(url.substr(0, colon));
  std::string_view rest = url.substr(colon + 1);
  if (scheme == "http" || scheme == "https") {
    // After the colon, "//" alone has no host and "///x" has an empty one; both are refused, while
    // "//a" passes.
    if (rest.substr(0, 2) != "//" || rest.size() == 2 || rest[2] == '/') return UrlCheck::NoTarget;
    return UrlCheck::Ok;
  }
  if (scheme == "mailto") return rest.empty() ? UrlCheck::NoTarget : UrlCheck::Ok;
  return UrlCheck::SchemeNotAllowed;
}

const char* Describe(UrlCheck check) {
  switch (check) {
    case UrlCheck::Ok: return "ok";
    case UrlCheck::Empty: return "empty link";
    case UrlCheck::TooLong: return "link too long";
    case UrlCheck::ControlCharacter: return "control character in link";
    case UrlCheck::NoScheme: return "link without a scheme";
    case UrlCheck::SchemeNotAllowed: return "scheme not allowed";
    case UrlCheck::NoTarget: return "link without an address";
  }
  return "?";
}

DesktopUrlOpener::DesktopUrlOpener() : opener_(kDefaultOpener) {
  if (const char* env = std::getenv(kOverrideEnv); env && *env) opener_ = env;
}

DesktopUrlOpener::~DesktopUrlOpener() { ReapFinished(); }

bool DesktopUrlOpener::OpenURL(const std::string& url) {
  UrlCheck check = CheckUrl(url);
  if (check != UrlCheck::Ok) {
    // The link itself stays out of the log: a mail link can carry what the player typed.
    std::string line = std::string("OpenURL refused: ") + Describe(check);
    // By now CheckUrl has limited the scheme to letters, digits, plus, minus and dot, so it cannot
    // garble the log line.
    if (check == UrlCheck::SchemeNotAllowed) line += " (" + Lower(url.substr(0, url.find(':'))) + ")";
    Debug::LogWarning(line);
    return false;
  }
  ReapFinished();

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attr);
  // The opener gets no terminal input, a clean signal mask and default handlers for the signals
  // the game catches.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGUSR1);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  // Without these flags the mask and the default set above have no effect.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  // argv needs writable char pointers, hence the copies. The link is a single argv entry and no
  // shell parses it, so & or ; has no special meaning here.
  std::string program = opener_, argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  // posix_spawnp searches PATH and returns the error number instead of setting errno.
  int err = posix_spawnp(&pid, program.c_str(), &actions, &attr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (err != 0) {
    Debug::LogWarning("OpenURL: cannot start " + opener_ + " (" + std::strerror(err) + ")");
    return false;
  }
  std::lock_guard lock(mu_);
  running_.push_back(pid);
  return true;
}

size_t DesktopUrlOpener::ReapFinished() {
  std::lock_guard lock(mu_);
  for (size_t i = 0; i < running_.size();) {
    // WNOHANG gives 0 for a child still running, so this does not block, not even in the
    // destructor. Waiting for each pid by name leaves the exit status of other children to their
    // owners.
    pid_t r = waitpid(running_[i], nullptr, WNOHANG);
    // Gone (ended, or reaped elsewhere when SIGCHLD is ignored) or still running.
    if (r == running_[i] || (r < 0 && errno != EINTR)) {
      // The last pid takes the freed place and i stays put, so that pid is checked next.
      running_[i] = running_.back();
      running_.pop_back();
    } else {
      ++i;
    }
  }
  return running_.size();
}
