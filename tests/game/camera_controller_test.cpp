// The game camera: a shake that stays within its amount, lasts its duration of frame time and
// puts the camera back exactly, also when a second shake starts during the first; the confetti
// burst from the shipped template with its sound.
#include "game/camera/CameraController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/ParticleSystem.h"
#include "game/sound/SoundManager.h"
#include "game/ui/UIManager.h"
#include "platform/store/PlayerPrefs.h"
#include "support/EngineFixture.h"

namespace {

constexpr float kFrame = 0.025f;  // exact in binary, so elapsed frame time adds up exactly

// Loads a small game scene with a camera, the shipped confetti and a sound source. The tests work
// on the live CameraController that this scene creates.
class CameraControllerTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Preferences live in memory, so the tests do not depend on settings saved on the machine.
    PlayerPrefs::UseMemory();
    UIManager::DisplayingSplashScreen = false;
    // The null backend outlives World::Reset; a test that left the application paused would
    // otherwise freeze its clock here.
    AudioListener::pause = false;
    AudioSystem::nullBackend().SetAllPaused(false);
    // Created before the scene is loaded, because the AudioSource in it refers to the clip by this
    // name.
    AudioClip::Create("test_confetti", std::vector<float>(500, 0.25f), 1, 1000);
    // The shipped template is copied into the test content, so a change to the real confetti file
    // is tested too.
    std::ifstream shipped(std::filesystem::path(HW_DEFAULT_CONTENT_DIR) / "templates" / "confetti.json");
    std::stringstream confetti;
    confetti << shipped.rdbuf();
    Write("templates/confetti.json", confetti.str());
    // The camera hangs under a rig at x = 4, so its local x is 1 and its world x is 5; a shake
    // that confused the two could not restore it. The confetti has to be the camera's first child,
    // since the controller takes its particles from there.
    Write("scenes/game.json", R"({"objects": [
      {"name": "Rig", "position": [4, 0, 0], "children": [
        {"name": "Camera", "tag": "MainCamera", "position": [1, 2, -10],
         "components": [{"type": "Camera"}, {"type": "CameraController"}],
         "children": [{"template": "confetti"}]}]},
      {"name": "Sound", "components": [{"type": "SoundManager",
        "soundDatas": [{"soundType": "Confetti", "audioSource": {"ref": "Sound/Confetti"}}]}],
       "children": [{"name": "Confetti",
         "components": [{"type": "AudioSource", "clip": "test_confetti", "playOnAwake": false}]}]}]})");
    SceneManager::LoadSceneNow("game");
    Frames(1, kFrame);
  }
  void TearDown() override {
    EngineTest::TearDown();
    PlayerPrefs::UseMemory();
  }
  // Instance is dereferenced without a check, so this is valid only after SetUp has loaded the
  // scene.
  static CameraController& Cam() { return *CameraController::Instance; }
};

TEST_F(CameraControllerTest, AShakeStaysWithinItsAmountAndEndsExactlyWhereItBegan) {
  struct Case {
    const char* name;
    int secondShakeAfterFrames;  // -1: a single shake
    // A second shake restarts the clock instead of adding to it or being ignored: 2 frames of
    // 0.025 s plus a full 0.1 s make 0.15 s, or 6 frames. A single shake takes 4.
    float expectedSeconds;
  };
  const Case cases[] = {
      {"single", -1, 0.1f},
      {"second during the first", 2, 2 * kFrame + 0.1f},
  };
  Transform* cam = Cam().camTransform;
  ASSERT_EQ(cam, Cam().transform());
  // Read once for both cases, so an error left over from the first shake would also show in the
  // second.
  const Vector3 start = cam->localPosition();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Cam().Shake();
    int frames = 0;
    float farthest = 0;
    // The limit turns a shake that never ends into a failed check rather than an endless loop.
    while (frames < 100) {
      // The camera is off its place at this moment. If Shake took the current position as the one
      // to return to, the camera would end up displaced. With -1 this never matches.
      if (frames == c.secondShakeAfterFrames) Cam().Shake();
      const float offset = (cam->localPosition() - start).magnitude();
      // An offset of exactly zero means the shake is over. The first pass runs before any frame,
      // so Shake must move the camera at once, or the loop would stop with 0 frames counted.
      if (offset == 0) break;
      farthest = std::max(farthest, offset);
      Frames(1, kFrame);
      ++frames;
    }
    EXPECT_FLOAT_EQ(frames * kFrame, c.expectedSeconds);
    EXPECT_GT(farthest, 0.0f);
    // The small margin is for rounding in the subtraction and the length.
    EXPECT_LE(farthest, Cam().shakeAmount + 1e-6f);
    // Compared exactly on each axis: the saved position must be put back, not approached.
    EXPECT_EQ(cam->localPosition().x, start.x);
    EXPECT_EQ(cam->localPosition().y, start.y);
    EXPECT_EQ(cam->localPosition().z, start.z);
    Frames(3, kFrame);
    EXPECT_EQ((cam->localPosition() - start).magnitude(), 0.0f) << "nothing moves it afterwards";
  }
}

TEST_F(CameraControllerTest, ConfettiWaitsHiddenAndBurstsWithItsSound) {
  ParticleSystem* confetti = Cam().ConfettiParticles;
  ASSERT_NE(confetti, nullptr) << "taken from the first child";
  EXPECT_FALSE(confetti->gameObject()->activeSelf());
  // The same source that the scene's "soundDatas" entry lists for Confetti, so it plays only if
  // the request goes through SoundManager.
  AudioSource* sound = SoundManager::Instance->transform()->Find("Confetti")->gameObject()->GetComponent<AudioSource>();

  Cam().PlayConfetti();
  EXPECT_TRUE(confetti->gameObject()->activeSelf());
  EXPECT_TRUE(confetti->isPlaying());
  EXPECT_TRUE(sound->isPlaying());
  Frames(2, kFrame);
  // Two frames are only 0.05 s, so more than 50 particles means a burst and not a slow stream.
  EXPECT_GT(confetti->particleCount(), 50);
}

}  // namespace
