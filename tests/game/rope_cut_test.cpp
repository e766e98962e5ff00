// Cutting a rope: the split, who owns the old end point, the new end point, refusals, the short
// freeze of the drawing, the rope style and the fade-out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "game/addons/PrefsKeys.h"
#include "game/rope/RopeTexture.h"
#include "rope_test_support.h"

using TQRope::TQRopeLineRenderer;
using TQRope::TQRopePiece;

namespace {

// Loads a game around the rope because a cut registers its new part with GameManager, whose list
// the tests read.
class RopeCutTest : public RopeTest {
 protected:
  void SetUp() override {
    RopeTest::SetUp();
    LoadGame();
    Frames(1);
  }
  // A built rope of n segments, cuttable, hanging straight down from (0, 3, 0).
  TQRopeLineRenderer* Rope(int n) {
    TQRopeLineRenderer* rope = MakeRope({0, 3, 0}, {0, 0, 0}, static_cast<float>(n), 0.2f);
    // Set by hand so that the tests need not sit out the start routine's delay.
    rope->canCut = true;
    Frames(1);
    rope->OnCut.Add([this](TQRope::TQRope* cut, TQRope::TQRope* part) { raised_.push_back({cut, part}); });
    return rope;
  }
  // One entry per OnCut call: the rope that was cut, then the new part. These are raw pointers
  // that do not notice destruction, so they are compared before any further frame runs.
  std::vector<std::pair<TQRope::TQRope*, TQRope::TQRope*>> raised_;
};

struct CutCase {
  const char* name;
  // The index is zero-based: cutting 5 segments at 2 leaves segments 0 and 1 above and moves 2, 3
  // and 4 to the new rope.
  int segments, at;
};
void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

class RopeCutAtTest : public RopeCutTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(RopeCutAtTest, SplitsTheChainAndHandsOnTheEndPoint) {
  const CutCase& c = GetParam();
  TQRopeLineRenderer* rope = Rope(c.segments);
  // A Ref next to the raw pointer, because a rope cut at its first segment is destroyed and only
  // the Ref can tell.
  Ref<TQRopeLineRenderer> cutRope = rope;
  const std::vector<Ref<Transform>> before = rope->pieces;
  Ref<Transform> oldEnd = rope->endPoint;
  Transform* piece = before[c.at];
  // Taken before the cut, since the new start point and the upper run's new end point must both
  // sit exactly here.
  const Vector3 cutAt = piece->position();

  rope->Cut(piece);

  GameManager& game = *GameManager::Instance;
  ASSERT_EQ(game.ropes.size(), 1u);
  TQRopeLineRenderer* part = game.ropes.back();
  ASSERT_TRUE(part);
  EXPECT_EQ(part->transform()->parent(), game.ropesConatinerTrans.get());
  ASSERT_EQ(raised_.size(), 1u);
  EXPECT_EQ(raised_[0].first, rope);
  EXPECT_EQ(raised_[0].second, part);

  // The lower run, from the cut segment on, belongs to the new rope with the old end point.
  ASSERT_EQ(static_cast<int>(part->pieces.size()), c.segments - c.at);
  // The new rope keeps the old order but counts from zero. For a cut at 2, before[2] becomes
  // part->pieces[0] and before[4] becomes part->pieces[2], and its length is 3.
  for (int i = c.at; i < c.segments; ++i) {
    EXPECT_EQ(part->pieces[i - c.at], before[i]);
    EXPECT_EQ(before[i]->parent(), part->transform());
  }
  EXPECT_EQ(part->endPoint, oldEnd);
  EXPECT_EQ(oldEnd->parent(), part->transform());
  EXPECT_FALSE(oldEnd->GetComponent<Rigidbody>()->isKinematic());
  EXPECT_FLOAT_EQ(part->length, static_cast<float>(c.segments - c.at));
  EXPECT_EQ(part->startPoint->position(), cutAt);
  EXPECT_EQ(piece->GetComponent<ConfigurableJoint>()->connectedBody(), part->startPoint->GetComponent<Rigidbody>());
  EXPECT_TRUE(piece->GetComponent<TQRopePiece>()->IsCut);
  for (auto& p : before) {
    // Checked over the segments of both runs: after a cut the upper one must move freely as well,
    // not just the part that falls.
    EXPECT_FALSE(p->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_FLOAT_EQ(p->GetComponent<Rigidbody>()->drag(), 1.0f);
  }

  if (c.at == 0) {
    EXPECT_TRUE(rope->pieces.empty());
    Frames(1);
    EXPECT_FALSE(cutRope) << "a rope cut at its first segment goes";
    // The old end point outlives its former rope because it was reparented to the new one before
    // the destruction took effect.
    EXPECT_TRUE(oldEnd);
  } else {
    // The upper run keeps the start point and gets a fresh end point at the cut.
    ASSERT_EQ(static_cast<int>(rope->pieces.size()), c.at);
    for (int i = 0; i < c.at; ++i) EXPECT_EQ(rope->pieces[i], before[i]);
    ASSERT_TRUE(rope->endPoint);
    EXPECT_NE(rope->endPoint, oldEnd);
    EXPECT_EQ(rope->endPoint->parent(), rope->transform());
    EXPECT_EQ(rope->endPoint->position(), cutAt);
    EXPECT_EQ(rope->endPoint->GetComponent<Joint>()->connectedBody(),
              rope->pieces.back()->GetComponent<Rigidbody>());
    Frames(1);
    EXPECT_TRUE(cutRope);
  }
  // The cut-rope template's own end point made way for the adopted one.
  int endPoints = 0;
  // Both branches above have stepped a frame by now, so an end point destroyed during the cut no
  // longer counts among the children.
  for (Transform* child : part->transform()->children())
    if (child->gameObject()->name == "EndPoint") ++endPoints;
  EXPECT_EQ(endPoints, 1);
}

INSTANTIATE_TEST_SUITE_P(Cuts, RopeCutAtTest,
                         ::testing::Values(CutCase{"first_segment", 5, 0}, CutCase{"middle", 5, 2},
                                           CutCase{"last_segment", 5, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each case breaks a single condition and keeps the others valid, so a refusal can be traced to
// its cause: too few segments, canCut unset, or a segment that belongs to another rope.
TEST_F(RopeCutTest, RefusedCutsChangeNothing) {
  struct Case {
    const char* name;
    int segments;
    bool canCut;
    bool foreignPiece;
  };
  for (const Case& c : {Case{"single_segment", 1, true, false}, Case{"not_cuttable_yet", 5, false, false},
                        Case{"segment_of_another_rope", 5, true, true}}) {
    TQRopeLineRenderer* rope = Rope(c.segments);
    TQRopeLineRenderer* other = Rope(3);
    rope->canCut = c.canCut;
    Transform* piece = c.foreignPiece ? other->pieces[1].get() : rope->pieces[0].get();
    const std::vector<Ref<Transform>> before = rope->pieces;
    Ref<Transform> end = rope->endPoint;
    rope->Cut(piece);
    rope->Cut(nullptr);
    EXPECT_EQ(rope->pieces, before) << c.name;
    EXPECT_EQ(rope->endPoint, end) << c.name;
    EXPECT_TRUE(GameManager::Instance->ropes.empty()) << c.name;
    EXPECT_TRUE(raised_.empty()) << c.name;
    EXPECT_FALSE(piece->GetComponent<TQRopePiece>()->IsCut) << c.name;
    Object::Destroy(rope->gameObject());
    Object::Destroy(other->gameObject());
    Frames(1);
  }
}

TEST_F(RopeCutTest, DrawingFreezesAfterACutAndASecondCutExtendsIt) {
  struct Case {
    const char* name;
    // A cut freezes drawing for 0.02 s. A second cut at 0.01 s starts that span anew, so release
    // is due at 0.01 + 0.02 = 0.03 s after the first.
    double secondCutAfter;  // < 0: no second cut
    double releasedAfter;   // seconds after the first cut
  };
  // Four frames fit into the 0.02 s freeze, fine enough to place a second cut inside it and to
  // tell 0.02 from 0.03.
  const double dt = 0.005;
  for (const Case& c : {Case{"one_cut", -1, 0.02}, Case{"second_cut_within_the_window", 0.01, 0.03}}) {
    TQRopeLineRenderer* rope = Rope(8);
    LineRenderer* line = rope->m_LineRenderer;
    Frames(1, dt);
    const std::vector<Vector3> drawn = line->GetPositions();
    // Cutting at 6 of 8 leaves segments 0 to 5, so index 3 is still valid for the second cut.
    rope->Cut(rope->pieces[6]);
    const double t0 = Time::timeAsDouble;
    bool secondDone = c.secondCutAfter < 0;
    double released = -1;
    // The 0.2 s limit ends the loop if the freeze never lifts; released then stays -1 and fails
    // the lower bound below.
    while (released < 0 && Time::timeAsDouble - t0 < 0.2) {
      // Keep the segments moving so a redraw would show.
      for (auto& p : rope->pieces) p->SetPosition(p->position() + Vector3(0.01f, 0, 0));
      Frames(1, dt);
      if (!secondDone && Time::timeAsDouble - t0 >= c.secondCutAfter - 1e-9) {
        rope->Cut(rope->pieces[3]);
        secondDone = true;
      }
      if (rope->keepLastRender) {
        EXPECT_EQ(line->GetPositions(), drawn) << c.name << ": redrawn while frozen";
      } else {
        released = Time::timeAsDouble - t0;
      }
    }
    EXPECT_GE(released, c.releasedAfter - 1e-6) << c.name;
    EXPECT_LE(released, c.releasedAfter + dt + 1e-6) << c.name;
    Frames(1, dt);  // the routine ends after this frame's update; the next one redraws
    EXPECT_NE(line->GetPositions(), drawn) << c.name << ": drawn again after the freeze";
    Object::Destroy(rope->gameObject());
    for (auto& part : GameManager::Instance->ropes)
      if (part) Object::Destroy(part->gameObject());
    // Destroying the parts does not take their entries out of this list, so it is cleared for the
    // next case.
    GameManager::Instance->ropes.clear();
    Frames(1);
  }
}

TEST_F(RopeCutTest, FadeLowersAlphaWithFrameTimeThenRemovesTheRope) {
  TQRopeLineRenderer* rope = Rope(4);
  Ref<GameObject> object = rope->gameObject();
  rope->fadeDuration = 1.0f;
  rope->originalColor = Color(0.8f, 0.6f, 0.4f, 1.0f);
  std::vector<std::string> log;
  // The sink captures the local log by reference, so it is reset right after the one call whose
  // output matters.
  Debug::SetSink([&](LogType, const std::string& line) { log.push_back(line); }, true);
  const double dt = 0.25;
  Frames(1, dt);
  rope->DesapearRope();
  Debug::ResetSink();
  EXPECT_NE(std::find_if(log.begin(), log.end(), [](const std::string& l) { return l.find("Fading..") != std::string::npos; }),
            log.end());
  auto material = rope->m_LineRenderer->material();
  // With a duration of 1 s and frames of 0.25 s, alpha drops by 0.25 a frame. The first value is
  // read before any frame has run since the fade began, and the rope must still exist at alpha 0.
  // Red and blue stay at originalColor throughout.
  for (float expected : {1.0f, 0.75f, 0.5f, 0.25f, 0.0f}) {
    EXPECT_NEAR(material->color.a, expected, 1e-5f);
    EXPECT_FLOAT_EQ(material->color.r, 0.8f);
    EXPECT_FLOAT_EQ(material->color.b, 0.4f);
    ASSERT_TRUE(object) << "gone before alpha reached " << expected;
    Frames(1, dt);
  }
  EXPECT_FALSE(object) << "removed on the frame after alpha reached 0";
}

TEST_F(RopeCutTest, RopeStyleWithoutAShopKeepsTheTemplateTexture) {
  PlayerPrefs::SetInt(AddOns::PrefsKeys::SelectedRopeIndex, 2);
  TQRopeLineRenderer* rope = Rope(3);
  rope->UpdateRopeTexture();
  LineRenderer* line = rope->m_LineRenderer;
  EXPECT_EQ(line->sharedMaterial()->mainTexture, TQRope::RopeTexture());

  Texture* red = Texture::Solid("rope_test_red", 4, 4, Color(1, 0, 0, 1));
  rope->ApplyRopeStyle(red, {8, 1});
  EXPECT_EQ(line->sharedMaterial()->mainTexture, red);
  EXPECT_EQ(line->sharedMaterial()->mainTextureScale, Vector2(8, 1));
  // The style must change only the material on this rope's line. Writing through to ropeMaterial
  // would carry the texture over to whatever else uses it.
  EXPECT_EQ(rope->ropeMaterial->mainTexture, TQRope::RopeTexture()) << "the template's material stays";
}

}  // namespace
