/*
 * Turns WAV files and code-made sample arrays into clips that are looked up by name. A lookup
 * tries the registered clips first, then the file clips, and a new file clip gets only its header
 * parsed, with the path, byte offset and frame count noted. The first call that needs samples
 * reads them and clears the noted path, which marks the clip as decoded. Both maps and the clips'
 * pending state change without locking, so callers must not use them from several threads at once.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <unordered_map>

#include "engine/core/Debug.h"
#include "engine/data/LoadContext.h"
#include "engine/render/AssetName.h"
#include "engine/scene/Loader.h"

namespace {
// The map holds pointers rather than clips, so a clip's address survives a rehash and raw pointers
// handed out earlier stay valid.
std::unordered_map<std::string, std::unique_ptr<AudioClip>>& Registered() {
  static std::unordered_map<std::string, std::unique_ptr<AudioClip>> map;
  return map;
}
// Keyed by full content path, not by sound name.
std::unordered_map<std::string, std::unique_ptr<AudioClip>>& FromFiles() {
  static std::unordered_map<std::string, std::unique_ptr<AudioClip>> map;
  return map;
}

// Assembles little-endian bytes one at a time, so neither host byte order nor alignment matters.
// The casts come before the shifts because a top byte of 128 or more shifted by 24 would not fit a
// signed int.
std::uint32_t U32(const unsigned char* p) {
  return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
}  // namespace

// Decodes a pending clip first. Clamping keeps out-of-range samples from wrapping: 1.5 becomes
// 32767, -1.5 becomes -32767, and 0.5 gives 16383.5, which rounds to 16384.
std::vector<std::int16_t> AudioClip::ToPcm16() const {
  const std::vector<float>& data = Decoded();
  std::vector<std::int16_t> out(data.size());
  for (size_t i = 0; i < data.size(); ++i)
    out[i] = static_cast<std::int16_t>(std::lround(std::clamp(data[i], -1.0f, 1.0f) * 32767.0f));
  return out;
}

namespace {

// Offset and size are in bytes, the offset counted from the start of the file.
struct WavLayout {
  std::uint16_t channels = 0;
  std::uint32_t rate = 0;
  std::uint64_t dataOffset = 0;
  std::uint64_t dataSize = 0;
};

// Walks the chunk headers (reading only the fmt chunk's body) and checks them against the
// file's size, so a clip can be looked up without reading its samples.
bool ReadLayout(std::istream& in, WavLayout& out, std::string& what) {
  in.seekg(0, std::ios::end);
  const std::streamoff fileSize = in.tellg();
  // tellg returns -1 on failure, which must be caught before the unsigned cast makes it a huge
  // size.
  if (fileSize < 0) return (what = "cannot read file", false);
  const auto end = static_cast<std::uint64_t>(fileSize);
  in.seekg(0);
  unsigned char head[12];
  if (end < 12 || !in.read(reinterpret_cast<char*>(head), sizeof head) || std::memcmp(head, "RIFF", 4) != 0 ||
      std::memcmp(head + 8, "WAVE", 4) != 0)
    return (what = "not a RIFF/WAVE file", false);
  // Writers often get the RIFF size wrong; the chunks themselves are checked against the file.
  std::uint64_t pos = 12;
  bool haveFormat = false;
  std::uint16_t blockAlign = 0;
  // Room for a whole chunk header is guaranteed here, so the subtraction end - pos - 8 below
  // cannot wrap.
  while (pos + 8 <= end) {
    unsigned char chunk[8];
    in.seekg(static_cast<std::streamoff>(pos));
    if (!in.read(reinterpret_cast<char*>(chunk), sizeof chunk)) return (what = "cannot read file", false);
    const std::string id(reinterpret_cast<const char*>(chunk), 4);
    const std::uint32_t size = U32(chunk + 4);
    if (size > end - pos - 8)
      return (what = "chunk \"" + id + "\" is cut short (" + std::to_string(size) + " bytes declared)", false);
    if (id == "fmt ") {
      if (size < 16) return (what = "fmt chunk too small", false);
      // 40 bytes reach past the sub-format at offset 24; a longer fmt body is cut to the buffer, a
      // plain 16-byte one fills only its start.
      unsigned char body[40];
      if (!in.read(reinterpret_cast<char*>(body), std::min<std::uint32_t>(size, sizeof body)))
        return (what = "cannot read file", false);
      std::uint16_t format = U16(body);
      if (format == kFormatExtensible) {
        if (size < 40) return (what = "extensible fmt chunk too small", false);
        format = U16(body + 24);  // first bytes of the sub-format GUID
      }
      if (format != kFormatPcm) return (what = "unsupported sample format " + std::to_string(format) + " (only PCM)", false);
      const std::uint16_t channels = U16(body + 2), bits = U16(body + 14);
      const std::uint32_t rate = U32(body + 4);
      blockAlign = U16(body + 12);
      if (channels != 1 && channels != 2) return (what = "unsupported channel count " + std::to_string(channels), false);
      if (bits != 16) return (what = "unsupported sample size " + std::to_string(bits) + " bits (only 16)", false);
      if (rate == 0 || rate > 384000) return (what = "bad sample rate " + std::to_string(rate), false);
      if (blockAlign != channels * 2) return (what = "block align " + std::to_string(blockAlign) + " does not match the format", false);
      out.channels = channels;
      out.rate = rate;
      haveFormat = true;
    } else if (id == "data") {
      // Besides enforcing the order, this keeps the modulo below from dividing by zero: blockAlign
      // is 2 or 4 once a fmt chunk was accepted.
      if (!haveFormat) return (what = "data chunk before the fmt chunk", false);
      if (size % blockAlign != 0)
        return (what = "data size " + std::to_string(size) + " is not a whole number of frames", false);
      out.dataOffset = pos + 8;
      out.dataSize = size;
      return true;
    }
    // A chunk at 12 with 5 bytes of body leads to 12 + 8 + 5 + 1 = 26. The 64-bit sum cannot
    // overflow for 32-bit sizes already checked against the file.
    pos += 8 + std::uint64_t(size) + (size & 1);  // chunks are padded to even sizes
  }
  what = haveFormat ? "no data chunk" : "no fmt chunk";
  return false;
}

// Going through int16 restores the sign, and dividing by 32768 maps -32768 to -1 and 16384 to 0.5.
bool ReadSamples(std::istream& in, const WavLayout& layout, std::vector<float>& out) {
  std::vector<unsigned char> bytes(static_cast<size_t>(layout.dataSize));
  in.seekg(static_cast<std::streamoff>(layout.dataOffset));
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) return false;
  out.resize(bytes.size() / 2);
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<float>(static_cast<std::int16_t>(U16(bytes.data() + 2 * i))) / 32768.0f;
  return true;
}

}  // namespace

// Both reads finish before the first write to `out`, so a failure halfway leaves the caller's clip
// whole.
bool AudioClip::LoadWav(const std::string& path, AudioClip& out, std::string& error) {
  auto fail = [&](const std::string& what) {
    error = path + ": " + what;
    return false;
  };
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("cannot open file");
  WavLayout layout;
  std::string what;
  if (!ReadLayout(in, layout, what)) return fail(what);
  std::vector<float> samples;
  if (!ReadSamples(in, layout, samples)) return fail("cannot read file");
  out.channels = layout.channels;
  out.frequency = static_cast<int>(layout.rate);
  out.data = std::move(samples);
  // With a path still set, samples() would report the old pending count and Decoded() would
  // overwrite the new data.
  out.pendingFile_.clear();
  ++out.version;
  return true;
}

// A non-empty pendingFile_ means the samples are still unread. The byte count is rebuilt from the
// lookup's numbers: 100 stereo frames give 100 * 2 * 2 = 400 bytes.
const std::vector<float>& AudioClip::Decoded() const {
  if (pendingFile_.empty()) return data;
  // Clips are owned by the registry (never const objects); reading the samples fills the cache.
  auto* self = const_cast<AudioClip*>(this);
  WavLayout layout;
  layout.dataOffset = pendingOffset_;
  layout.dataSize = static_cast<std::uint64_t>(pendingFrames_) * static_cast<std::uint64_t>(channels) * 2;
  std::ifstream in(pendingFile_, std::ios::binary);
  if (!in || !ReadSamples(in, layout, self->data)) {
    Debug::LogWarning(pendingFile_ + ": cannot read the samples; the sound stays silent");
    self->data.clear();
  }
  // Cleared after a failure too, so the warning appears once and the file is not retried; the clip
  // then has zero samples and zero length.
  self->pendingFile_.clear();
  return data;
}

// Reusing a name refills the same object, so existing pointers see the new sound, and the raised
// version tells backends about it.
AudioClip* AudioClip::Create(const std::string& name, std::vector<float> samples, int channels, int frequency) {
  auto& slot = Registered()[name];
  if (!slot) slot = std::make_unique<AudioClip>();
  AudioClip* c = slot.get();
  c->name = name;
  c->channels = std::clamp(channels, 1, 2);
  c->frequency = std::max(1, frequency);
  // Drops an incomplete last frame: 7 stereo samples become 6.
  samples.resize(samples.size() - samples.size() % static_cast<size_t>(c->channels));
  c->data = std::move(samples);
  ++c->version;
  return c;
}

// Registered clips win over files and skip the name check, which only guards names that become
// paths. Failures are not cached, so a later call tries the file again.
AudioClip* AudioClip::Find(const std::string& name, std::string* error) {
  if (auto it = Registered().find(name); it != Registered().end()) return it->second.get();
  const std::string rel = "sounds/" + name + ".wav";
  if (!IsSafeAssetName(name)) {
    if (error) *error = rel + ": bad sound name";
    return nullptr;
  }
  const std::string path = ContentPath(rel);
  auto& files = FromFiles();
  if (auto it = files.find(path); it != files.end()) return it->second.get();
  std::ifstream in(path, std::ios::binary);
  WavLayout layout;
  // Stays as the message when the open fails, since ReadLayout is then skipped; otherwise
  // ReadLayout replaces it on failure.
  std::string why = "cannot open file";
  if (!in || !ReadLayout(in, layout, why)) {
    if (error) *error = path + ": " + why;
    return nullptr;
  }
  auto clip = std::make_unique<AudioClip>();
  clip->name = name;
  clip->channels = layout.channels;
  clip->frequency = static_cast<int>(layout.rate);
  clip->pendingFile_ = path;
  clip->pendingOffset_ = layout.dataOffset;
  // Two bytes per sample: 400 bytes of stereo are 400 / 4 = 100 frames, enough for length() to
  // work before decoding.
  clip->pendingFrames_ = static_cast<int>(layout.dataSize / (2u * layout.channels));
  ++clip->version;
  return (files[path] = std::move(clip)).get();
}

// JSON null is a valid way to say "no sound". Any other value must be a string, and Find's error
// text becomes the load failure.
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
