// The swipe cutter: activation, how the pointer path is sampled, which hits it rejects, what an
// accepted cut does, and the trail.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/data/Reflect.h"
#include "game/addons/Prefs.h"
#include "game/monetization/events/EventLog.h"
#include "game/monetization/events/EventsTracker.h"
#include "game/sound/SoundManager.h"
#include "physics/SphereCollider.h"
#include "rope_test_support.h"

using TQRope::TQCutter;
using TQRope::TQRopeLineRenderer;
using TQRope::TQRopePiece;

namespace {

// Records where the cutter samples the pointer path instead of casting.
class SampleRecordingCutter : public TQCutter {
 public:
  // Screen positions in pixels, in the order they were cast. Tests clear the list between steps so
  // that each check covers one stretch of the path.
  std::vector<Vector3> samples;
  // Passing on the base's fields lets the scene data set ropeLayer and trailPrefab on this class
  // too.
  static void Reflect(Reflector<SampleRecordingCutter>& r) { r.Base<TQCutter>(); }
  // No physics query is made and no rope is touched, so pointer handling can be checked apart from
  // hits.
  void BoxCast(Vector3 currentMousePosition) override { samples.push_back(currentMousePosition); }
};

}  // namespace

// Makes the type known by name, so the scene text in SetUp can create it. The anonymous namespace
// is closed around this line and reopened after it.
HW_REGISTER_COMPONENT(SampleRecordingCutter)

namespace {

class CutterTest : public RopeTest {
 protected:
  void SetUp() override {
    RopeTest::SetUp();
    LoadGame(R"(, {"name": "Recorder", "components": [{"type": "SampleRecordingCutter", "ropeLayer": ["Rope"],
                   "trailPrefab": {"template": "cutter_trail"}}]})");
    Frames(1);
    // Kept apart from the cutter that the hit tests get through Cutter(), which does real casts.
    recorder_ = Object::FindObjectOfType<SampleRecordingCutter>();
  }
  // A rope hanging straight down from (0, 3, 0) with segments 0.3 apart, so one box hits one.
  TQRopeLineRenderer* Rope(int n = 6) {
    // Segment i hangs at about 3 - (i + 1) * 0.3, so pieces[2] is near y = 2.1. The length passed
    // is the segment count.
    TQRopeLineRenderer* rope = MakeRope({0, 3, 0}, {0, 0, 0}, static_cast<float>(n), 0.3f);
    // A rope with this off still takes the hit but is not split.
    rope->canCut = true;
    Frames(1);
    return rope;
  }
  SampleRecordingCutter* recorder_ = nullptr;
};

// One pointer move and the samples it must produce.
struct SampleCase {
  const char* name;
  // A move no longer than this gets a single cast at its end; a longer one is walked in steps.
  float minDistance;
  Vector3 move;
  std::vector<float> along;  // sample distances from the previous position, in pixels
};
// GoogleTest finds this by argument lookup and prints the case's name in failures instead of the
// raw bytes of the struct.
void PrintTo(const SampleCase& c, std::ostream* os) { *os << c.name; }

class CutterSampleTest : public CutterTest, public ::testing::WithParamInterface<SampleCase> {};

// The press gets a frame of its own and its sample is cleared, so what remains belongs to the move
// alone. Each expected distance is then laid along the direction of the move and compared by
// position.
TEST_P(CutterSampleTest, SamplesThePathEveryFivePixels) {
  const SampleCase& c = GetParam();
  recorder_->minDistanceForRaycast = c.minDistance;
  recorder_->Activate();
  const Vector3 from(100, 200, 0);
  Press(from);
  Frames(1);
  ASSERT_EQ(recorder_->samples.size(), 1u) << "the press frame casts where the pointer is";
  recorder_->samples.clear();

  MoveTo(from + c.move);
  Frames(1);
  ASSERT_EQ(recorder_->samples.size(), c.along.size());
  // A zero move has no direction to normalise; the zero vector puts its one expected sample on the
  // press point.
  const Vector3 dir = c.move.magnitude() > 0 ? c.move.normalized() : Vector3::zero;
  for (size_t i = 0; i < c.along.size(); ++i) {
    EXPECT_NEAR(recorder_->samples[i].x, from.x + dir.x * c.along[i], 1e-3f) << "sample " << i;
    EXPECT_NEAR(recorder_->samples[i].y, from.y + dir.y * c.along[i], 1e-3f) << "sample " << i;
  }
  // The next stretch starts from the true pointer position, not from the last whole step, so no
  // part of the path is lost between frames.
  EXPECT_EQ(recorder_->previousMousePosition, from + c.move);
}

// A move of 23 pixels over a threshold of 5 gives casts at 5, 10, 15 and 20 and a last one at its
// end, 23. The move (3, 4) is exactly 5 long, which is not above the threshold, so it gets one
// cast. With a threshold of 2 a move of 7 is walked, yet the step remains 5: casts at 5 and 7.
INSTANTIATE_TEST_SUITE_P(
    Samples, CutterSampleTest,
    ::testing::Values(SampleCase{"twenty_three_pixels", 5, {23, 0, 0}, {5, 10, 15, 20, 23}},
                      SampleCase{"diagonal_twelve", 5, {0, -12, 0}, {5, 10, 12}},
                      SampleCase{"exactly_five_is_one_cast", 5, {3, 4, 0}, {5}},
                      SampleCase{"still_pointer_casts_in_place", 5, {0, 0, 0}, {0}},
                      SampleCase{"below_a_larger_threshold", 20, {15, 0, 0}, {15}},
                      SampleCase{"step_stays_five_under_a_small_threshold", 2, {7, 0, 0}, {5, 7}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CutterTest, TheMoveThatArrivesWithTheReleaseIsStillCut) {
  recorder_->Activate();
  const Vector3 from(100, 200, 0);
  Press(from);
  Frames(1);
  recorder_->samples.clear();

  Release(from + Vector3(12, 0, 0));  // a flick: the last stretch comes with the lift
  Frames(1);
  // 12 pixels give casts at 5, 10 and 12, the same as for a move with the pointer still down.
  ASSERT_EQ(recorder_->samples.size(), 3u);
  EXPECT_NEAR(recorder_->samples.back().x, 112, 1e-3f);
  EXPECT_FALSE(recorder_->isCutting);
  EXPECT_TRUE(recorder_->isMouseBtnUp);

  recorder_->samples.clear();
  // Far enough to give a dozen samples if the swipe were still running.
  MoveTo(from + Vector3(60, 0, 0));
  Frames(1);
  EXPECT_TRUE(recorder_->samples.empty()) << "nothing is cast once the pointer is up";
}

TEST_F(CutterTest, InactiveCutterIgnoresPressesUntilPressedAgain) {
  const Vector3 at(100, 200, 0);
  Press(at);
  Frames(1);
  // A press on an inactive cutter starts neither a swipe nor a trail.
  EXPECT_FALSE(recorder_->isCutting);
  EXPECT_FALSE(recorder_->currentTrail);
  EXPECT_TRUE(recorder_->samples.empty());

  // Switched on while the pointer is held: nothing until it is lifted and pressed again.
  recorder_->Activate();
  MoveTo(at + Vector3(40, 0, 0));
  Frames(1);
  EXPECT_TRUE(recorder_->samples.empty());
  Release(at);
  // The lift and the new press each get their own frame, so the cutter sees them as separate
  // events.
  Frames(1);
  Press(at);
  Frames(1);
  EXPECT_TRUE(recorder_->isCutting);
  EXPECT_TRUE(recorder_->currentTrail);
  EXPECT_EQ(recorder_->samples.size(), 1u);
}

TEST_F(CutterTest, TrailFollowsThePointerAndGoesAfterRelease) {
  recorder_->Activate();
  const Vector3 at(150, 300, 0);
  Press(at);
  Frames(1);
  // A reference of the test's own, which turns false when the object is destroyed, whatever the
  // cutter does with currentTrail.
  Ref<GameObject> trail = recorder_->currentTrail;
  ASSERT_TRUE(trail);
  EXPECT_EQ(trail->transform()->parent(), nullptr);
  MoveTo(at + Vector3(60, 20, 0));
  Frames(1);
  const Ray ray = MainCamera().ScreenPointToRay(at + Vector3(60, 20, 0));
  // The trail sits ten units from the camera along the ray through the pointer.
  EXPECT_EQ(trail->transform()->position(), ray.GetPoint(10));

  Release(at + Vector3(60, 20, 0));
  Frames(1);
  EXPECT_FALSE(recorder_->isCutting);
  EXPECT_TRUE(recorder_->isMouseBtnUp);
  EXPECT_TRUE(trail) << "lingers a moment after release";
  Frames(6);  // 0.1 s
  EXPECT_TRUE(trail);
  // The trail was alive 7 frames after the release, about 0.12 s, and must be gone after 14, about
  // 0.23 s.
  Frames(7);
  EXPECT_FALSE(trail);
}

TEST_F(CutterTest, DeactivateEndsTheSwipeAndRemovesTheTrailAtOnce) {
  recorder_->Activate();
  Press({100, 100, 0});
  Frames(1);
  Ref<GameObject> trail = recorder_->currentTrail;
  ASSERT_TRUE(trail);
  recorder_->Deactivate();
  EXPECT_FALSE(recorder_->isActivated);
  EXPECT_FALSE(recorder_->isCutting);
  // Differs from a normal release, which leaves this flag true.
  EXPECT_FALSE(recorder_->isMouseBtnUp);
  // Destruction shows after a frame; unlike after a release, the trail does not linger.
  Frames(1);
  EXPECT_FALSE(trail);
  recorder_->samples.clear();
  // The pointer was never lifted, so this 60-pixel drag would be sampled if the swipe had
  // survived.
  MoveTo({160, 100, 0});
  Frames(1);
  EXPECT_TRUE(recorder_->samples.empty());
}

// ---- hit tests on a real rope ----

TEST_F(CutterTest, CutsAtLeastHalfAUnitFromTheLastCut) {
  struct Case {
    const char* name;
    Vector3 lastCutOffset;  // from the segment under the pointer
    bool accepted;
  };
  // The offsets bracket the half-unit limit, 0.45 refused and 0.55 accepted, along different axes,
  // so it is distance that counts.
  for (const Case& c : {Case{"same_place", {0, 0, 0}, false}, Case{"0.45_away", {0.45f, 0, 0}, false},
                        Case{"0.55_away", {0, 0.55f, 0}, true}, Case{"far", {5, 5, 0}, true}}) {
    TQRopeLineRenderer* rope = Rope();
    TQCutter& cutter = Cutter();
    // The same cutter serves each case, so the flag from an accepted cut has to be cleared.
    cutter.firstCut = false;
    Transform* segment = rope->pieces[2];
    cutter.lastcutPos = segment->position() + c.lastCutOffset;
    cutter.BoxCast(ScreenOf(segment->position()));
    EXPECT_EQ(cutter.firstCut, c.accepted) << c.name;
    // Cutting at pieces[2] leaves the two segments above it on this rope; the other four go to a
    // new part.
    EXPECT_EQ(rope->pieces.size(), c.accepted ? 2u : 6u) << c.name;
    if (c.accepted) {
      // The segment's own position is remembered, not the point under the pointer.
      EXPECT_EQ(cutter.lastcutPos, segment->position()) << c.name;
    }
    // Cut-off parts are separate objects listed in the GameManager, so they are destroyed along
    // with the rope. Otherwise the next case, at the same place, could hit leftovers.
    Object::Destroy(rope->gameObject());
    for (auto& part : GameManager::Instance->ropes)
      if (part) Object::Destroy(part->gameObject());
    GameManager::Instance->ropes.clear();
    Frames(1);
  }
}

TEST_F(CutterTest, SegmentNearTheOriginCannotBeTheFirstCut) {
  TQRopeLineRenderer* rope = MakeRope({0, 1.2f, 0}, {0, -2, 0}, 6, 0.3f);
  rope->canCut = true;
  Frames(1);
  Transform* nearOrigin = rope->pieces[3];  // 1.2 - 4 * 0.3: at the origin
  ASSERT_LT(nearOrigin->position().magnitude(), 0.5f);
  // lastcutPos has not been set here, and the hit is refused as though the last cut had been at
  // the origin: this segment lies within half a unit of it.
  Cutter().BoxCast(ScreenOf(nearOrigin->position()));
  EXPECT_FALSE(Cutter().firstCut);
  EXPECT_EQ(rope->pieces.size(), 6u);
}

TEST_F(CutterTest, RejectsWhatIsNotACuttableSegment) {
  TQRopeLineRenderer* rope = Rope();
  // On the rope layer but not tagged "Rope".
  GameObject* stray = GameObject::Create("Stray");
  // The layer lets the cast reach this object, so the missing tag is what must turn it away.
  stray->layer = LayerMask::NameToLayer("Rope");
  stray->transform()->SetPosition({2, 2, 0});
  stray->AddComponent<SphereCollider>()->SetRadius(0.1f);
  // Tagged "Rope" but its parent is no rope.
  GameObject* holder = GameObject::Create("Holder");
  GameObject* orphan = Object::Instantiate(Templates::Get("rope_segment"), Vector3(-2, 2, 0), Quaternion::identity,
                                           holder->transform());
  // Kinematic, so it stays at the point that is about to be cast at.
  orphan->GetComponent<Rigidbody>()->SetIsKinematic(true);
  Frames(1);
  TQCutter& cutter = Cutter();
  // The third point has nothing under it, which covers a cast without a hit.
  for (Vector3 world : {Vector3(2, 2, 0), Vector3(-2, 2, 0), Vector3(4, 2, 0)}) {
    // Puts the last cut far away, so the half-unit rule cannot be the reason for a refusal.
    cutter.lastcutPos = {100, 100, 100};
    cutter.BoxCast(ScreenOf(world));
    EXPECT_FALSE(cutter.firstCut) << world.x;
  }

  // A segment a cut happened at is passed over; the one next to it is not.
  Transform* segment = rope->pieces[2];
  cutter.lastcutPos = {100, 100, 100};
  cutter.BoxCast(ScreenOf(segment->position()));
  ASSERT_TRUE(cutter.firstCut);
  // A new part is added at the end of the list. The six segments are now split into two and four,
  // with the cut segment first in the new part.
  TQRopeLineRenderer* part = GameManager::Instance->ropes.back();
  ASSERT_EQ(part->pieces.size(), 4u);
  cutter.lastcutPos = {100, 100, 100};
  cutter.BoxCast(ScreenOf(segment->position()));
  // The spacing rule was lifted again just before, so it is the mark on the segment that prevents
  // a second cut.
  EXPECT_EQ(part->pieces.size(), 4u);
  EXPECT_EQ(GameManager::Instance->ropes.size(), 1u);
  cutter.lastcutPos = {100, 100, 100};
  // The third of the part's four segments, so two stay and a second part is made.
  cutter.BoxCast(ScreenOf(part->pieces[2]->position()));
  EXPECT_EQ(part->pieces.size(), 2u);
  EXPECT_EQ(GameManager::Instance->ropes.size(), 2u);
}

TEST_F(CutterTest, AcceptedHitOnARopeThatRefusesStillCounts) {
  TQRopeLineRenderer* rope = Rope();
  rope->canCut = false;
  TQCutter& cutter = Cutter();
  const Vector3 at = rope->pieces[3]->position();
  cutter.BoxCast(ScreenOf(at));
  EXPECT_TRUE(cutter.firstCut);
  // The refused hit still moves the last cut position, so the spacing rule now applies around this
  // segment, and the GameManager is told of a first cut as well.
  EXPECT_EQ(cutter.lastcutPos, at);
  EXPECT_EQ(rope->pieces.size(), 6u);
  EXPECT_TRUE(GameManager::Instance->FirstCut());
}

TEST_F(CutterTest, AcceptedCutPlaysTheCutSoundAndReportsTutorialLevels) {
  // Keeps the data written by this test, the event log included, in its temporary directory.
  Application::persistentDataPath = (dir_ / "data").string();
  std::filesystem::create_directories(dir_ / "data");
  AddOns::Prefs::SetSoundsToggle(true);
  GameObject* sound = GameObject::Create("Sound");
  auto* source = sound->AddComponent<AudioSource>();
  // One second of sound, long enough to be still playing when it is checked right after the cut.
  source->clip = AudioClip::Create("rope_test_snip", std::vector<float>(22050, 0.5f), 1, 22050);
  auto* manager = sound->AddComponent<SoundManager>();
  manager->soundDatas.push_back({SoundType::CutSound, source});
  GameObject::Create("Tracker")->AddComponent<VantorelMonetization::EventsTracking::EventsTracker>();
  Frames(1);

  struct Case {
    int level;
    int tutorialEvents;
  };
  // Level 2 must report one tutorial event and level 4 none.
  for (const Case& c : {Case{2, 1}, Case{4, 0}}) {
    AddOns::Prefs::SetUserLev(c.level);
    // Sound left from the previous case would otherwise satisfy the check; the log is removed next
    // for the same reason.
    source->Stop();
    std::filesystem::remove(VantorelMonetization::EventsTracking::EventLog::Path());
    TQRopeLineRenderer* rope = Rope();
    // The second rope hangs where the first was cut, so without this its hit would fall under the
    // half-unit rule.
    Cutter().lastcutPos = {100, 100, 100};
    Cutter().BoxCast(ScreenOf(rope->pieces[3]->position()));
    EXPECT_TRUE(source->isPlaying()) << "level " << c.level;
    int events = 0;
    std::ifstream log(VantorelMonetization::EventsTracking::EventLog::Path());
    // If nothing was logged there may be no file; the loop then does not run and the count stays
    // zero.
    for (std::string line; std::getline(log, line);) {
      const auto e = nlohmann::json::parse(line);
      if (e["name"] == "tutorialInProgress" && e["params"]["stepID"] == 2 && e["params"]["level"] == c.level) ++events;
    }
    EXPECT_EQ(events, c.tutorialEvents) << "level " << c.level;
    Object::Destroy(rope->gameObject());
    for (auto& part : GameManager::Instance->ropes)
      if (part) Object::Destroy(part->gameObject());
    GameManager::Instance->ropes.clear();
    Frames(1);
  }
}

// A fast swipe casts all its samples before it cuts. The cuts must be the ones sample-by-sample
// cutting makes: the same segments in the same order, with the spacing and IsCut rules applied
// as the earlier cuts left them.
TEST_F(CutterTest, FastSwipeCutsWhatSampleBySampleCuttingCuts) {
  const Vector3 from(-1.6f, 2.4f, 0), to(1.6f, 0.3f, 0);
  // Builds the same four ropes, crosses them on the same line and returns the cuts in order. With
  // oneFrame the cutter walks the whole line in a single update; without it, each sample is cast
  // and cut before the next.
  auto play = [&](bool oneFrame) {
    std::vector<TQRopeLineRenderer*> ropes;
    for (float x : {-1.0f, -0.3f, 0.3f, 1.0f}) {
      TQRopeLineRenderer* rope = MakeRope({x, 3, 0}, {x, 0, 0}, 14, 0.2f);
      rope->canCut = true;
      ropes.push_back(rope);
    }
    Frames(1);
    TQCutter& cutter = Cutter();
    cutter.Activate();
    cutter.lastcutPos = {100, 100, 100};
    const Vector3 a = ScreenOf(from), b = ScreenOf(to);
    if (oneFrame) {
      Press(a);
      Frames(1);
      MoveTo(b);
      Frames(1);
    } else {
      // The same samples, each cast and cut on its own.
      const Vector3 d = b - a;
      const float length = d.magnitude();
      Vector3 q = a;
      cutter.BoxCast(a);
      // The cast to int drops the remainder, and the end point is cast after the loop. A line of
      // 23 pixels gives four steps and then the end, as a swipe does.
      for (int i = 0; i < static_cast<int>(length / TQCutter::kSampleStep); ++i) {
        q = q + d / length * TQCutter::kSampleStep;
        cutter.BoxCast(q);
      }
      cutter.BoxCast(b);
    }
    // Cut order: the parts in the order they were made, each named by the segment cut.
    std::vector<std::string> cuts;
    for (auto& part : GameManager::Instance->ropes) {
      if (!part || part->pieces.empty()) continue;
      const Transform* cut = part->pieces.front();
      // The x position, in tenths, tells the ropes apart: a cut on the one at -0.3 ends in "@x-3".
      cuts.push_back(cut->gameObject()->name + "@x" + std::to_string(std::lround(cut->position().x * 10)));
    }
    Release(b);
    Frames(1);
    cutter.Deactivate();
    for (TQRopeLineRenderer* rope : ropes)
      if (rope) Object::Destroy(rope->gameObject());
    for (auto& part : GameManager::Instance->ropes)
      if (part) Object::Destroy(part->gameObject());
    // Both runs must start from the same scene, so nothing of the first may remain to be hit in
    // the second.
    GameManager::Instance->ropes.clear();
    Frames(1);
    return cuts;
  };
  const std::vector<std::string> separately = play(false);
  const std::vector<std::string> swiped = play(true);
  // Without this, two empty lists would count as equal and the comparison would prove nothing.
  EXPECT_GE(separately.size(), 4u);
  EXPECT_EQ(swiped, separately);
}

}  // namespace
