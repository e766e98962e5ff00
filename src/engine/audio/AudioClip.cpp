/*
 * Loads, stores and converts sound clips. Two maps own them for the whole run: one for clips made
 * by Create, one for clips read from WAV files. Find looks in the first, then the second, and only
 * then parses the file with LoadWav. The field codec goes through Find too, so data files and code
 * that name the same sound share one AudioClip.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <unordered_map>

#include "engine/data/LoadContext.h"
#include "engine/render/AssetName.h"
#include "engine/scene/Loader.h"

namespace {
std::unordered_map<std::string, std::unique_ptr<AudioClip>>& Registered() {
  static std::unordered_map<std::string, std::unique_ptr<AudioClip>> map;
  return map;
}
std::unordered_map<std::string, std::unique_ptr<AudioClip>>& FromFiles() {
  static std::unordered_map<std::string, std::unique_ptr<AudioClip>> map;
  return map;
}

// Assembles the bytes in little-endian order by hand, so the result depends on neither the host's
// byte order nor the pointer's alignment.
std::uint32_t U32(const unsigned char* p) {
  return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
}  // namespace

// Clamps before scaling so that out-of-range samples saturate instead of wrapping in the 16-bit
// cast. For example 0.5 becomes 16383.5 and rounds to 16384, while 1.7 becomes 32767.
std::vector<std::int16_t> AudioClip::ToPcm16() const {
  std::vector<std::int16_t> out(data.size());
  for (size_t i = 0; i < data.size(); ++i)
    out[i] = static_cast<std::int16_t>(std::lround(std::clamp(data[i], -1.0f, 1.0f) * 32767.0f));
  return out;
}

bool AudioClip::LoadWav(const std::string& path, AudioClip& out, std::string& error) {
  auto fail = [&](const std::string& what) {
    error = path + ": " + what;
    return false;
  };
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("cannot open file");
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return fail("not a RIFF/WAVE file");
  // Writers often get the RIFF size wrong; the chunks themselves are checked against the file.
  const size_t end = bytes.size();
  size_t pos = 12;
  bool haveFormat = false;
  std::uint16_t channels = 0, bits = 0, blockAlign = 0;
  std::uint32_t rate = 0;
  const unsigned char* samples = nullptr;
  size_t dataSize = 0;
  // Needs a full 8-byte chunk header; fewer leftover bytes at the end of the file are ignored.
  while (pos + 8 <= end) {
    const std::string id(reinterpret_cast<const char*>(bytes.data() + pos), 4);
    const std::uint32_t size = U32(bytes.data() + pos + 4);
    const unsigned char* body = bytes.data() + pos + 8;
    // The loop condition guarantees pos + 8 <= end, so this unsigned subtraction cannot wrap.
    // Passing the check means every read from body below size stays inside the file.
    if (size > end - pos - 8) return fail("chunk \"" + id + "\" is cut short (" + std::to_string(size) + " bytes declared)");
    if (id == "fmt ") {
      if (size < 16) return fail("fmt chunk too small");
      std::uint16_t format = U16(body);
      if (format == kFormatExtensible) {
        if (size < 40) return fail("extensible fmt chunk too small");
        format = U16(body + 24);  // first bytes of the sub-format GUID
      }
      if (format != kFormatPcm) return fail("unsupported sample format " + std::to_string(format) + " (only PCM)");
      channels = U16(body + 2);
      rate = U32(body + 4);
      blockAlign = U16(body + 12);
      bits = U16(body + 14);
      if (channels != 1 && channels != 2) return fail("unsupported channel count " + std::to_string(channels));
      if (bits != 16) return fail("unsupported sample size " + std::to_string(bits) + " bits (only 16)");
      if (rate == 0 || rate > 384000) return fail("bad sample rate " + std::to_string(rate));
      if (blockAlign != channels * 2) return fail("block align " + std::to_string(blockAlign) + " does not match the format");
      haveFormat = true;
    } else if (id == "data") {
      // The format must come first: blockAlign is still 0 without it, and the modulo below would
      // divide by zero.
      if (!haveFormat) return fail("data chunk before the fmt chunk");
      if (size % blockAlign != 0) return fail("data size " + std::to_string(size) + " is not a whole number of frames");
      samples = body;
      dataSize = size;
      break;
    }
    // The pad byte is not counted in the declared size: a chunk of 5 bytes moves pos by 8 + 5 + 1
    // = 14. Unknown chunks are skipped this way.
    pos += 8 + size + (size & 1);  // chunks are padded to even sizes
  }
  if (!haveFormat) return fail("no fmt chunk");
  if (!samples) return fail("no data chunk");
  // The first write to out comes after the last possible failure, which is what leaves out
  // untouched on error.
  out.channels = channels;
  out.frequency = static_cast<int>(rate);
  out.data.resize(dataSize / 2);
  // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just below 1.
  for (size_t i = 0; i < out.data.size(); ++i)
    out.data[i] = static_cast<float>(static_cast<std::int16_t>(U16(samples + 2 * i))) / 32768.0f;
  ++out.version;
  return true;
}

AudioClip* AudioClip::Create(const std::string& name, std::vector<float> samples, int channels, int frequency) {
  // An existing clip is refilled in place, so pointers handed out earlier stay valid and see the
  // new samples; the version bump tells their users.
  auto& slot = Registered()[name];
  if (!slot) slot = std::make_unique<AudioClip>();
  AudioClip* c = slot.get();
  c->name = name;
  c->channels = std::clamp(channels, 1, 2);
  c->frequency = std::max(1, frequency);
  // Cuts an incomplete last frame: 5 samples in stereo become 4. This uses the clamped channel
  // count, so it must follow the clamp.
  samples.resize(samples.size() - samples.size() % static_cast<size_t>(c->channels));
  c->data = std::move(samples);
  ++c->version;
  return c;
}

AudioClip* AudioClip::Find(const std::string& name, std::string* error) {
  // A registered clip wins over a file of the same name, and its name is not put through the asset
  // name check.
  if (auto it = Registered().find(name); it != Registered().end()) return it->second.get();
  const std::string rel = "sounds/" + name + ".wav";
  if (!IsSafeAssetName(name)) {
    if (error) *error = rel + ": bad sound name";
    return nullptr;
  }
  const std::string path = ContentPath(rel);
  auto& files = FromFiles();
  if (auto it = files.find(path); it != files.end()) return it->second.get();
  auto clip = std::make_unique<AudioClip>();
  clip->name = name;
  std::string why;
  // A failed load is not cached, so the next Find for this name reads the file again.
  if (!LoadWav(path, *clip, why)) {
    if (error) *error = why;
    return nullptr;
  }
  return (files[path] = std::move(clip)).get();
}

void FieldCodec<AudioClip*, void>::Load(AudioClip*& v, const nlohmann::json& j, LoadContext& ctx) {
  if (j.is_null()) {
    v = nullptr;
    return;
  }
  if (!j.is_string()) ctx.Fail("expected a sound name, got " + JsonKind(j));
  std::string error;
  v = AudioClip::Find(j.get<std::string>(), &error);
  if (!v) ctx.Fail(error);
}
