/*
 * WAV loading and AudioSource playback are tested against files and tones made on the spot. Wav
 * builds a file image that is valid by default, and the loading tests change its fields to provoke
 * one error each. The playback tests step frames of 1/60 second and compare the source's state
 * with the clip's length, so each frame count is chosen to fall just before or after an expected
 * end.
 */
#include <cstdint>
#include <cstring>
#include <fstream>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/data/LoadContext.h"
#include "engine/scene/Loader.h"
#include "support/EngineFixture.h"

namespace {

// A WAV file image, field by field, so tests can break one thing at a time.
struct Wav {
  // blockAlign is not derived from the other fields: a test that changes channels or bits must set
  // it too, unless the mismatch is the point.
  std::uint16_t format = 1, channels = 1, blockAlign = 2, bits = 16;
  std::uint32_t rate = 8000;
  std::vector<std::int16_t> samples{0, 16384, -16384, 32767};
  bool fmtFirst = true, withFmt = true, withData = true;
  int dataSizeDelta = 0;    // declared data size minus the real one
  bool extensible = false;  // WAVE_FORMAT_EXTENSIBLE with the PCM sub-format
  const char* riff = "RIFF";

  std::string Bytes() const {
    // Low byte first, as WAV requires: 0x1234 is written as 34 12.
    auto u16 = [](std::string& s, std::uint16_t v) { s += char(v & 0xFF), s += char(v >> 8); };
    auto u32 = [&](std::string& s, std::uint32_t v) { u16(s, v & 0xFFFF), u16(s, v >> 16); };
    std::string fmt = "fmt ";
    u32(fmt, extensible ? 40 : 16);
    u16(fmt, extensible ? 0xFFFE : format);
    u16(fmt, channels);
    u32(fmt, rate);
    // Bytes per second: 8000 frames of 2 bytes give 16000.
    u32(fmt, rate * blockAlign);
    u16(fmt, blockAlign);
    u16(fmt, bits);
    if (extensible) {
      // The extension brings the chunk from 16 to the declared 40 bytes: 2 for this size field,
      // then 2 + 4 + 2 + 14 = 22. The real format code moves into the first two bytes of the
      // sub-format.
      u16(fmt, 22);
      u16(fmt, bits);
      u32(fmt, 0);
      u16(fmt, format);
      fmt.append(14, '\x01');
    }
    std::string data = "data";
    // Four samples take 8 bytes; a delta of 100 declares 108 while only 8 follow. The sum is done
    // in int so that a negative delta works too.
    u32(data, static_cast<std::uint32_t>(static_cast<int>(samples.size() * 2) + dataSizeDelta));
    for (std::int16_t v : samples) u16(data, static_cast<std::uint16_t>(v));
    // Each image starts with a chunk the loader has no use for, of odd length. A reader that
    // forgets the pad byte would look for the next chunk one byte too early.
    std::string list = "LIST";
    u32(list, 3);
    list += "abc";
    list += '\0';  // pad byte
    std::string body = "WAVE" + list;
    if (withFmt && fmtFirst) body += fmt;
    if (withData) body += data;
    if (withFmt && !fmtFirst) body += fmt;
    std::string out = riff;
    // The RIFF size counts "WAVE" and the chunks but not its own 8-byte header. It stays true even
    // when the data size is falsified.
    u32(out, static_cast<std::uint32_t>(body.size()));
    return out + body;
  }
};

class AudioTest : public EngineTest {
 protected:
  // The file name without its extension is also the name AudioClip::Find takes.
  std::string WriteWav(const std::string& name, const Wav& w) {
    Write("sounds/" + name + ".wav", w.Bytes());
    return (dir_ / "sounds" / (name + ".wav")).string();
  }
  // A constant level is enough, since the playback tests look only at length: 0.5 s at 1000 Hz
  // makes 500 mono samples.
  AudioClip* Tone(const char* name, float seconds, int rate = 1000) {
    return AudioClip::Create(name, std::vector<float>(static_cast<size_t>(seconds * rate), 0.25f), 1, rate);
  }
  // playOnAwake is off, so a test decides itself when the sound starts.
  AudioSource* Source(AudioClip* clip, bool loop = false) {
    auto* s = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->clip = clip;
    s->loop = loop;
    return s;
  }
};

TEST_F(AudioTest, LoadsSixteenBitPcmAndRejectsEverythingElse) {
  Wav mono;
  AudioClip clip;
  std::string error;
  ASSERT_TRUE(AudioClip::LoadWav(WriteWav("mono", mono), clip, error)) << error;
  EXPECT_EQ(clip.channels, 1);
  EXPECT_EQ(clip.frequency, 8000);
  EXPECT_EQ(clip.samples(), 4);
  EXPECT_FLOAT_EQ(clip.length(), 4.0f / 8000);
  // 16384 / 32768 = 0.5, the scale from 16-bit values to floats.
  EXPECT_FLOAT_EQ(clip.data[1], 0.5f);
  EXPECT_FLOAT_EQ(clip.data[2], -0.5f);

  Wav stereo;
  stereo.channels = 2;
  stereo.blockAlign = 4;
  stereo.extensible = true;
  ASSERT_TRUE(AudioClip::LoadWav(WriteWav("stereo", stereo), clip, error)) << error;
  EXPECT_EQ(clip.channels, 2);
  // samples() counts frames: the same four values are two frames in stereo.
  EXPECT_EQ(clip.samples(), 2);

  struct Case {
    const char* name;
    Wav wav;
    const char* why;
  };
  std::vector<Case> cases;
  // Each case starts from a fresh valid image, so the change made here is the only reason to
  // refuse it.
  auto add = [&](const char* name, const char* why, auto change) {
    Wav w;
    change(w);
    cases.push_back({name, w, why});
  };
  add("not riff", "not a RIFF/WAVE", [](Wav& w) { w.riff = "RIFX"; });
  add("float samples", "unsupported sample format 3", [](Wav& w) { w.format = 3; });
  // blockAlign follows the change here and in the next case, so the file agrees with itself and
  // the error names the intended field.
  add("eight bit", "only 16", [](Wav& w) { w.bits = 8, w.blockAlign = 1; });
  add("three channels", "channel count 3", [](Wav& w) { w.channels = 3, w.blockAlign = 6; });
  add("zero rate", "sample rate 0", [](Wav& w) { w.rate = 0; });
  add("bad block align", "block align", [](Wav& w) { w.blockAlign = 4; });
  add("truncated data", "cut short", [](Wav& w) { w.dataSizeDelta = 100; });
  // Five samples are 10 bytes, two and a half frames of 4 bytes.
  add("half a frame", "whole number of frames", [](Wav& w) { w.channels = 2, w.blockAlign = 4, w.samples.push_back(1); });
  add("no data", "no data chunk", [](Wav& w) { w.withData = false; });
  // The data chunk goes too; left in, it would be a data chunk with no fmt ahead of it, which is
  // the next case's error.
  add("no fmt", "no fmt chunk", [](Wav& w) { w.withFmt = false, w.withData = false; });
  add("data first", "before the fmt", [](Wav& w) { w.fmtFirst = false; });
  for (const Case& c : cases) {
    const std::string path = WriteWav("bad", c.wav);
    AudioClip out;
    out.name = "untouched";
    std::string why;
    EXPECT_FALSE(AudioClip::LoadWav(path, out, why)) << c.name;
    EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
    // rfind with position 0 matches only at the start: the message must begin with the file's
    // path.
    EXPECT_EQ(why.rfind(path + ": ", 0), 0u) << why;
    EXPECT_TRUE(out.data.empty());
  }
  EXPECT_FALSE(AudioClip::LoadWav((dir_ / "missing.wav").string(), clip, error));
  EXPECT_NE(error.find("cannot open"), std::string::npos);
  Write("sounds/short.wav", "RIFF");
  EXPECT_FALSE(AudioClip::LoadWav((dir_ / "sounds/short.wav").string(), clip, error));
}

TEST_F(AudioTest, FileClipsReadTheirSamplesWhenFirstAskedAndBrokenFilesFailTheLookup) {
  Wav stereo;
  stereo.channels = 2;
  stereo.blockAlign = 4;
  stereo.samples = {0, 16384, -16384, 32767, 8192, -8192};
  const std::string path = WriteWav("Lazy", stereo);
  AudioClip* clip = AudioClip::Find("Lazy");
  ASSERT_NE(clip, nullptr);
  // The lookup has read channels, rate and length but no samples yet; six values in stereo make
  // three frames.
  EXPECT_FALSE(clip->decoded());
  EXPECT_TRUE(clip->data.empty());
  EXPECT_EQ(clip->channels, 2);
  EXPECT_EQ(clip->frequency, 8000);
  EXPECT_EQ(clip->samples(), 3);
  EXPECT_FLOAT_EQ(clip->length(), 3.0f / 8000);
  AudioClip full;
  std::string error;
  ASSERT_TRUE(AudioClip::LoadWav(path, full, error)) << error;
  EXPECT_EQ(clip->Decoded(), full.data);
  EXPECT_TRUE(clip->decoded());
  EXPECT_EQ(clip->samples(), 3);
  // A second lookup gives the same object, so decoding is not repeated on a copy.
  EXPECT_EQ(AudioClip::Find("Lazy"), clip);

  // A lookup refuses a broken file with the line a full read gives.
  struct Case {
    const char* name;
    void (*change)(Wav&);
  };
  const Case cases[] = {
      {"Truncated", [](Wav& w) { w.dataSizeDelta = 100; }},
      {"HalfFrame", [](Wav& w) { w.channels = 2, w.blockAlign = 4, w.samples.push_back(1); }},
      {"NoData", [](Wav& w) { w.withData = false; }},
      {"DataFirst", [](Wav& w) { w.fmtFirst = false; }},
      {"Eight", [](Wav& w) { w.bits = 8, w.blockAlign = 1; }},
  };
  for (const Case& c : cases) {
    Wav w;
    c.change(w);
    // The case name doubles as the clip name, so the full read and the lookup meet the same file.
    const std::string bad = WriteWav(c.name, w);
    AudioClip ignored;
    std::string fullError, findError;
    EXPECT_FALSE(AudioClip::LoadWav(bad, ignored, fullError)) << c.name;
    EXPECT_EQ(AudioClip::Find(c.name, &findError), nullptr) << c.name;
    EXPECT_EQ(findError, fullError) << c.name;
  }
}

TEST_F(AudioTest, IsPlayingFollowsTheClipLengthInRealTime) {
  AudioSource* s = Source(Tone("half_second", 0.5f));
  EXPECT_FALSE(s->isPlaying());
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  Time::timeScale = 0;  // sound keeps going while the game is paused
  // 28 frames are 0.467 s, just short of the clip's 0.5 s; the 3 that follow make 0.517 s.
  Frames(28);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 28 / 60.0f, 1e-4f);
  // Play only when not playing: the running clip is not restarted.
  if (!s->isPlaying()) s->Play();
  EXPECT_NEAR(s->time(), 28 / 60.0f, 1e-4f);
  Frames(3);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->time(), 0);
  Time::timeScale = 1;
  // After it ended it plays again from the start.
  if (!s->isPlaying()) s->Play();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0, 1e-6f);

  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  // A whole second passes while paused, twice the clip's length, yet the position has not moved.
  Frames(60);
  s->UnPause();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0, 1e-6f);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());

  // Double pitch, half the time.
  s->pitch = 2;
  s->Play();
  // At double pitch the clip lasts 0.25 s, and 16 frames are 0.267 s.
  Frames(16);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, LoopsAndOneShots) {
  AudioClip* clip = Tone("tick", 0.1f);
  AudioSource* music = Source(clip, true);
  music->Play();
  Frames(45);  // 0.75 s: seven and a half loops
  EXPECT_TRUE(music->isPlaying());
  EXPECT_NEAR(music->time(), 0.05f, 1e-3f);
  music->loop = false;  // picked up by the running voice
  // Half a loop, 0.05 s, was left; 6 frames are 0.1 s, enough to end it now that it no longer
  // repeats.
  Frames(6);
  EXPECT_FALSE(music->isPlaying());

  AudioSource* cash = Source(nullptr);
  NullAudioBackend& backend = AudioSystem::nullBackend();
  // The backend's count may include voices started earlier, so only the difference is checked.
  const int started = backend.voicesStarted();
  cash->PlayOneShot(clip);
  // The second one-shot starts at 0.05 s and so ends at 0.15 s. The checks below fall at 7 frames
  // (0.117 s) and 10 frames (0.167 s).
  Frames(3);
  cash->PlayOneShot(clip, 0.5f);  // overlaps the first
  EXPECT_EQ(backend.voicesStarted(), started + 2);
  EXPECT_TRUE(cash->isPlaying());
  EXPECT_EQ(cash->time(), 0);  // one-shots are not the source's clip
  Frames(4);                   // the first has ended, the second still sounds
  EXPECT_TRUE(cash->isPlaying());
  Frames(3);
  EXPECT_FALSE(cash->isPlaying());
  cash->PlayOneShot(clip);
  // Stop silences one-shots as well as the source's own clip.
  cash->Stop();
  EXPECT_FALSE(cash->isPlaying());
  // A source switched off falls silent.
  music->Play();
  music->gameObject()->SetActive(false);
  EXPECT_FALSE(music->isPlaying());
  // A one-shot asked of an inactive source does not start either.
  music->PlayOneShot(clip);
  EXPECT_FALSE(music->isPlaying());
}

TEST_F(AudioTest, SourcesFromDataPlayOnAwakeAndApplicationPauseHoldsTime) {
  Wav w;
  w.rate = 100;
  w.samples.assign(50, 1000);  // 0.5 s
  WriteWav("Landing", w);
  // The template says nothing about playOnAwake, so the playing source below shows that it is on
  // by default.
  Write("templates/speaker.json", R"({"name": "Speaker", "components": [
      {"type": "AudioSource", "clip": "Landing", "volume": 0.5}]})");
  GameObject* go = Object::Instantiate(Templates::Get("speaker"));
  auto* s = go->GetComponent<AudioSource>();
  ASSERT_NE(s->clip, nullptr);
  EXPECT_EQ(s->clip, AudioClip::Find("Landing"));
  EXPECT_FLOAT_EQ(s->clip->length(), 0.5f);
  EXPECT_TRUE(s->isPlaying());
  World::SetApplicationPaused(true);
  // One second passes, twice the clip's length; it still counts as playing because its time is
  // held. The 31 frames after the pause are 0.517 s, just past the end.
  Frames(60);
  EXPECT_TRUE(s->isPlaying());
  World::SetApplicationPaused(false);
  Frames(31);
  EXPECT_FALSE(s->isPlaying());

  Write("templates/broken.json", R"({"name": "B", "components": [{"type": "AudioSource", "clip": "Nope"}]})");
  try {
    // A missing sound already fails when the template is loaded, before anything is instantiated,
    // and the message names the sound file.
    Templates::Get("broken");
    ADD_FAILURE() << "loaded";
  } catch (const LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("sounds/Nope.wav: cannot open file"), std::string::npos) << e.what();
  }
}

}  // namespace
