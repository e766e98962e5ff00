// The game's sound set as committed under content/sounds: every clip is a valid 16-bit PCM WAV,
// audible, short enough for its use and never clipping; the music loops without a click; and
// the generator still produces exactly these files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "sfxgen/SoundSet.h"

namespace {

namespace fs = std::filesystem;

// The build passes the content directory in as a macro, so these tests read the committed files
// themselves.
const fs::path kContent = HW_DEFAULT_CONTENT_DIR;
const fs::path kSounds = kContent / "sounds";
constexpr int kRate = 22050;

// kTypes drives the index test, the per-clip tests and the expected number of generated files, so
// a new sound needs an entry there.
struct SoundType {
  const char* name;
  int value;
};
// GoogleTest finds this overload by argument lookup and shows a parameter by its name instead of
// its raw bytes.
void PrintTo(const SoundType& type, std::ostream* os) { *os << type.name; }

// The sound types of the game with their values, as the scene data stores them.
const SoundType kTypes[] = {
    {"CutSound", 0},       {"Landing", 1},     {"Running", 2},       {"DoorOpen", 3},
    {"Shooting", 4},       {"PlayerWon", 5},   {"CharacterDied", 6}, {"Confetti", 7},
    {"CashCollection", 8}, {"WoodGround", 9},  {"WoodObstacle", 10}, {"TapSound", 11},
    {"PlayerLost", 12},    {"Spring", 13},     {"LaserHit", 14},     {"CharacterDancing", 15},
    {"BearAttack", 16},    {"BearEating", 17}, {"PrisonFall", 18},   {"PrisonDoor", 19},
    {"BearDie", 20},
};

// A file that cannot be opened gives an empty vector, which ParseWav then reports as not being a
// RIFF/WAVE file.
std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// There is no bounds check here, so callers must know that four bytes exist at this offset. The
// top byte is widened to unsigned before the shift, because 0x80 or more shifted by 24 does not
// fit a signed int. Bytes 22 56 00 00 give 0x5622, which is 22050.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t Le16(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}
bool TagAt(const std::vector<uint8_t>& b, size_t at, const char* tag) {
  return b.size() >= at + 4 && std::equal(tag, tag + 4, b.begin() + static_cast<long>(at));
}

// Accepts exactly what the game loads: RIFF/WAVE with a PCM "fmt " chunk (mono, 22050 Hz,
// 16 bits) and a "data" chunk inside the file. Other chunks are skipped, odd sizes padded.
// Returns what is wrong, or an empty string.
std::string ParseWav(const std::vector<uint8_t>& b, std::vector<int16_t>& samples) {
  // The match at offset 8 proves that at least 12 bytes exist, which makes the size read at offset
  // 4 below valid.
  if (!TagAt(b, 0, "RIFF") || !TagAt(b, 8, "WAVE")) return "not a RIFF/WAVE file";
  if (Le32(b, 4) + 8 != b.size()) return "RIFF size does not match the file";
  bool haveFmt = false;
  size_t at = 12;
  // A chunk header takes 8 bytes; a shorter remainder ends the walk.
  while (at + 8 <= b.size()) {
    const uint32_t size = Le32(b, at + 4);
    const size_t body = at + 8;
    // This has to come before any read of the body, since the size is whatever the file claims.
    if (body + size > b.size()) return "chunk runs past the end of the file";
    if (TagAt(b, at, "fmt ")) {
      // The fields read below end with the bit depth at body offsets 14 and 15, so 16 bytes cover
      // them all.
      if (size < 16) return "fmt chunk too short";
      if (Le16(b, body) != 1) return "not PCM";
      if (Le16(b, body + 2) != 1) return "not mono";
      if (Le32(b, body + 4) != kRate) return "not 22050 Hz";
      // One channel of 2 bytes at 22050 Hz makes 44100 bytes a second and a block of 2.
      if (Le32(b, body + 8) != kRate * 2 || Le16(b, body + 12) != 2) return "inconsistent byte rate";
      if (Le16(b, body + 14) != 16) return "not 16-bit";
      haveFmt = true;
    } else if (TagAt(b, at, "data")) {
      if (!haveFmt) return "data before fmt";
      if (size % 2 != 0) return "odd data size";
      // The caller's vector is changed only once the whole file has passed the checks; after an
      // error it keeps its old content.
      samples.clear();
      // The cast brings back the sign: 0xFFFF becomes -1.
      for (size_t i = 0; i < size; i += 2) samples.push_back(static_cast<int16_t>(Le16(b, body + i)));
      return "";
    }
    at = body + size + (size & 1);
  }
  return "no data chunk";
}

// A bad file is recorded as a failure here and yields an empty vector, so callers assert on the
// size before they use the samples. ASSERT_EQ could not be used, as it needs a function returning
// void.
std::vector<int16_t> LoadClip(const std::string& name) {
  std::vector<int16_t> samples;
  const fs::path path = kSounds / (name + ".wav");
  const std::string error = ParseWav(ReadBytes(path), samples);
  EXPECT_EQ(error, "") << path;
  return samples;
}

double Seconds(const std::vector<int16_t>& s) { return static_cast<double>(s.size()) / kRate; }

// Covers samples from up to but not including to, scaled so that a constant -32768 gives 1.0. An
// empty range gives 0 instead of dividing by zero.
double Rms(const std::vector<int16_t>& s, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
  return to > from ? std::sqrt(sum / static_cast<double>(to - from)) / 32768.0 : 0.0;
}

// Loud enough to hear, and clear of full scale with headroom to spare.
void ExpectAudibleWithoutClipping(const std::vector<int16_t>& s, double minRms) {
  // minmax_element returns end iterators for an empty vector, and those must not be dereferenced
  // below.
  ASSERT_FALSE(s.empty());
  EXPECT_GE(Rms(s, 0, s.size()), minRms);
  const auto [lo, hi] = std::minmax_element(s.begin(), s.end());
  EXPECT_GT(*lo, -32768);
  EXPECT_LT(*hi, 32767);
  EXPECT_LE(std::max(-static_cast<int>(*lo), static_cast<int>(*hi)), static_cast<int>(0.95 * 32767));
}

TEST(SoundIndex, MapsEveryTypeToItsClipAndValue) {
  std::ifstream in(kSounds / "sounds.json");
  ASSERT_TRUE(in) << "content/sounds/sounds.json";
  const nlohmann::json index = nlohmann::json::parse(in);
  EXPECT_EQ(index.at("sampleRate"), kRate);
  const auto& effects = index.at("effects");
  // Equal counts together with the lookup of each name below mean that the index holds no extra
  // effects either.
  EXPECT_EQ(effects.size(), std::size(kTypes));
  for (const SoundType& type : kTypes) {
    SCOPED_TRACE(type.name);
    ASSERT_TRUE(effects.contains(type.name));
    EXPECT_EQ(effects[type.name].at("type"), type.value);
    const std::string file = effects[type.name].at("file");
    EXPECT_EQ(file, std::string("sounds/") + type.name + ".wav");
    EXPECT_TRUE(fs::is_regular_file(kContent / file));
  }
  EXPECT_EQ(index.at("music").at("file"), "sounds/Music.wav");
  EXPECT_EQ(index.at("music").at("loop"), true);
  EXPECT_TRUE(fs::is_regular_file(kContent / "sounds/Music.wav"));
}

class EffectClip : public ::testing::TestWithParam<SoundType> {};

TEST_P(EffectClip, IsShortAudibleAndNeverClips) {
  const std::vector<int16_t> s = LoadClip(GetParam().name);
  // front() and back() below need at least one sample. The assertion inside the shared helper
  // would leave just the helper, not this test.
  ASSERT_FALSE(s.empty());
  EXPECT_GE(Seconds(s), 0.1);
  EXPECT_LE(Seconds(s), 1.2);
  ExpectAudibleWithoutClipping(s, 0.02);
  // Starting and ending at silence: no click when the clip starts or runs out.
  EXPECT_LE(std::abs(s.front()), 328);
  // 328 is about 1% of full scale.
  EXPECT_LE(std::abs(s.back()), 328);
}

// The clip names become part of the test names, so they have to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Sounds, EffectClip, ::testing::ValuesIn(kTypes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MusicClip, LoopsWithoutAClick) {
  const std::vector<int16_t> s = LoadClip("Music");
  // The averages divide by n - 2, and the seam check reads s[1].
  ASSERT_GT(s.size(), 2u);
  EXPECT_GE(Seconds(s), 8.0);
  EXPECT_LE(Seconds(s), 16.0);
  ExpectAudibleWithoutClipping(s, 0.05);

  const size_t n = s.size();
  double meanStep = 0;
  double meanBend = 0;
  for (size_t i = 0; i + 1 < n; ++i) meanStep += std::abs(s[i + 1] - s[i]);
  // The second difference measures a change of slope: 0, 10, 20 gives 0, while 0, 10, 0 gives 20.
  // A kink at the seam shows up here even where the jump itself is small.
  for (size_t i = 0; i + 2 < n; ++i) meanBend += std::abs(s[i + 2] - 2 * s[i + 1] + s[i]);
  meanStep /= static_cast<double>(n - 1);
  meanBend /= static_cast<double>(n - 2);
  // Across the seam (last sample, then the first again) the wave moves like anywhere else.
  const double jump = std::abs(s[0] - s[n - 1]);
  // The three samples in a row are the last, the first and the second.
  const double bend = std::abs(s[1] - 2 * s[0] + s[n - 1]);
  EXPECT_LE(jump, 2 * meanStep);
  EXPECT_LE(bend, 2 * meanBend + 1);
  // ... and not by fading out and in, which would be heard as a gap at every repeat.
  const size_t tenth = static_cast<size_t>(kRate / 10);
  const double rms = Rms(s, 0, n);
  EXPECT_GE(Rms(s, 0, tenth), 0.3 * rms);
  EXPECT_GE(Rms(s, n - tenth, n), 0.3 * rms);
}

TEST(WavReader, RejectsFilesTheGameCouldNotPlay) {
  const std::vector<uint8_t> good = ReadBytes(kSounds / "TapSound.wav");
  // 44 bytes are the 12-byte RIFF header, the fmt chunk of 8 + 16 and the data header of 8. The
  // sample count below confirms this layout, on which the fixed offsets in the table depend.
  ASSERT_GT(good.size(), 44u);
  std::vector<int16_t> samples;
  ASSERT_EQ(ParseWav(good, samples), "");
  ASSERT_EQ(samples.size(), (good.size() - 44) / 2);

  struct Broken {
    const char* what;
    size_t at;
    uint8_t value;
  };
  // Each entry overwrites one byte. At 25 the rate 0x5622 becomes 0xAC22, or 44066 Hz; at 43 the
  // top byte of the data size turns it into about 2 GB, far past the end of the file.
  const Broken cases[] = {
      {"RIFF tag", 0, 'X'},    {"WAVE tag", 8, 'X'},      {"format tag (3 = float)", 20, 3},
      {"channels", 22, 2},     {"sample rate", 25, 0xAC}, {"bits per sample", 34, 8},
      {"data size", 43, 0x7F},
  };
  for (const Broken& c : cases) {
    std::vector<uint8_t> bytes = good;
    bytes[c.at] = c.value;
    EXPECT_NE(ParseWav(bytes, samples), "") << c.what;
  }
  // 36 bytes keep the RIFF header and the fmt chunk. The RIFF size is patched to 36 - 8 = 28,
  // otherwise the size check would reject the file before the walk finds that data is absent.
  std::vector<uint8_t> cut(good.begin(), good.begin() + 36);
  cut[4] = 28;
  cut[5] = cut[6] = cut[7] = 0;
  EXPECT_EQ(ParseWav(cut, samples), "no data chunk");
}

TEST(SoundGenerator, RegeneratesTheCommittedFilesExactly) {
  // The process id keeps runs at the same time apart, and remove_all clears what an earlier
  // process with the same id may have left.
  const fs::path dir = fs::temp_directory_path() / ("hw_sounds_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  const auto written = sfxgen::WriteSoundSet(dir);

  std::set<std::string> names;
  for (const auto& file : written) {
    SCOPED_TRACE(file.name);
    names.insert(file.name);
    const std::vector<uint8_t> committed = ReadBytes(kSounds / file.name);
    const std::vector<uint8_t> regenerated = ReadBytes(dir / file.name);
    EXPECT_EQ(regenerated, file.bytes);
    // Equal sizes are required first, because this form of mismatch reads as many bytes from the
    // second range as the first one has.
    ASSERT_EQ(committed.size(), regenerated.size()) << "run scripts/make-sounds";
    const auto diff = std::mismatch(committed.begin(), committed.end(), regenerated.begin());
    EXPECT_TRUE(diff.first == committed.end())
        << "first difference at byte " << (diff.first - committed.begin()) << "; run scripts/make-sounds";
  }
  EXPECT_EQ(names.size(), std::size(kTypes) + 2);  // the effects, the music and the index
  // The other direction: a committed file that the generator does not write is reported too.
  for (const auto& entry : fs::directory_iterator(kSounds)) {
    EXPECT_TRUE(names.count(entry.path().filename().string())) << "stray file " << entry.path();
  }
  fs::remove_all(dir);
}

}  // namespace
