/*
 * Turns a file on disk into a JSON value and reports failures as a LoadError that starts with the
 * display name. The bytes come in through a size-limited POSIX read, then go to the parser, whose
 * exceptions are caught and reworded with a line and column worked out from the byte offset. No
 * state is kept between calls.
 */
#include "engine/data/JsonFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/data/LoadContext.h"

namespace JsonFile {

namespace {

struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// Not derived from the library's exception type, so it passes through the parser and reaches its
// own handler.
struct TooDeep {};

// "1:4" for the byte offset the parser stopped at.
std::string Position(const std::string& text, std::size_t byte) {
  // `byte` counts from 1, so the loop walks only the characters before it. In "{\n  x" with byte 5
  // it passes the brace, the newline and two spaces, giving "2:3".
  std::size_t line = 1, col = 1;
  for (std::size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  return std::to_string(line) + ":" + std::to_string(col);
}

// The library's text without its "[json.exception.parse_error.101] parse error at ...: " head.
std::string Reason(const std::string& what) {
  // The bracketed tag spells it "parse_error", so this finds the sentence after the tag. Errors
  // without that sentence keep their text and lose only the tag below.
  auto p = what.find("parse error");
  auto colon = what.find(": ", p == std::string::npos ? 0 : p);
  std::string reason = colon == std::string::npos ? what : what.substr(colon + 2);
  if (auto b = reason.find("] "); reason.rfind("[json.exception", 0) == 0 && b != std::string::npos)
    reason = reason.substr(b + 2);
  return Clip(reason, 160);
}

}  // namespace

std::string Clip(const std::string& text, std::size_t max) {
  if (text.size() <= max) return text;
  return text.substr(0, max) + "...";
}

std::string ReadBounded(const std::string& path, const std::string& displayName, std::size_t maxBytes) {
  // Non-blocking, so opening a FIFO with no writer returns at once; it is refused below.
  Fd f{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  if (f.fd < 0) throw LoadError(displayName + ": cannot open file (" + std::strerror(errno) + ")");
  struct stat st {};
  if (::fstat(f.fd, &st) != 0) throw LoadError(displayName + ": cannot read file (" + std::strerror(errno) + ")");
  if (!S_ISREG(st.st_mode)) throw LoadError(displayName + ": not a regular file");
  const auto limitText = std::to_string(maxBytes);
  if (static_cast<unsigned long long>(st.st_size) > maxBytes)
    throw LoadError(displayName + ": too large (" + std::to_string(st.st_size) + " bytes; at most " +
                    limitText + ")");
  std::string text;
  text.resize(static_cast<std::size_t>(st.st_size));
  std::size_t got = 0;
  for (;;) {
    if (got == text.size()) {
      // The buffer may grow to one byte past the limit. With a limit of 10, an eleventh byte
      // proves the file too large, while exactly 10 bytes end in a read of 0.
      if (text.size() > maxBytes) break;
      text.resize(std::min(maxBytes + 1, text.size() + 4096));  // a file still growing
    }
    const ssize_t n = ::read(f.fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw LoadError(displayName + ": cannot read file (" + std::strerror(errno) + ")");
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got > maxBytes) throw LoadError(displayName + ": too large (more than " + limitText + " bytes)");
  // Drops the unused tail left by the last growth, or by a file that shrank after fstat.
  text.resize(got);
  return text;
}

nlohmann::json Parse(const std::string& text, const std::string& displayName) {
  // The parser stops at a NUL as at the end of the text; what follows would go unread.
  if (auto nul = text.find('\0'); nul != std::string::npos)
    throw LoadError(displayName + ":" + Position(text, nul + 1) + ": bad JSON: a NUL byte in the text");
  // parse_error derives from json::exception, so its handler must come first or the position would
  // be lost.
  try {
    return nlohmann::json::parse(text, [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
      if (depth > kMaxDepth) throw TooDeep{};
      return true;
    });
  } catch (const TooDeep&) {
    throw LoadError(displayName + ": nested deeper than " + std::to_string(kMaxDepth) + " levels");
  } catch (const nlohmann::json::parse_error& e) {
    throw LoadError(displayName + ":" + Position(text, e.byte) + ": bad JSON: " + Reason(e.what()));
  } catch (const nlohmann::json::exception& e) {  // e.g. a number beyond a double
    throw LoadError(displayName + ": bad JSON: " + Reason(e.what()));
  }
}

nlohmann::json Read(const std::string& path, const std::string& displayName) {
  return Parse(ReadBounded(path, displayName), displayName);
}

}  // namespace JsonFile
