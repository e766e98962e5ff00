// Props that react to cut ropes: the shared cut test, FreeOnCut, FreeOnCutOne and its data-wired
// event, ActivateOnFree and LaserBox.
#include <gtest/gtest.h>

#include "game/obstacles/hazard_test_support.h"
#include "game/props/ActivateOnFree.h"
#include "game/props/FreeOnCut.h"
#include "game/props/FreeOnCutOne.h"
#include "game/props/LaserBox.h"
#include "game/props/RopeCut.h"
#include "physics/ConfigurableJoint.h"

namespace {

// Exercises props that find out about a cut by comparing a rope's segment count with the one they
// remembered. Ropes start with their bodies kinematic, so a body found dynamic later was released
// by something in the test. A prop is joined to the rope end points, told which ropes to watch,
// and given a few frames while they are whole so that it holds the right count; only then is a
// rope cut and the prop's flag, joints or hazard read.
class RopeWatchTest : public HazardTest {
 protected:
  void SetUp() override {
    HazardTest::SetUp();
    LoadGame();  // the cut needs the level manager's cut-rope template
  }
  // A rope whose segments and end point are held still until something frees them.
  static TQRope::TQRopeLineRenderer* HeldRope(Vector3 start) {
    auto* rope = MakeRope(start, 10);
    for (auto& piece : rope->pieces) piece->GetComponent<Rigidbody>()->SetIsKinematic(true);
    rope->endPoint->GetComponent<Rigidbody>()->SetIsKinematic(true);
    return rope;
  }
  // A single kinematic body makes this false, the end point included. After a cut it covers just
  // the segments still listed in this rope, not those that went to the cut-off part.
  static bool AllDynamic(TQRope::TQRope* rope) {
    for (auto& piece : rope->pieces)
      if (piece->GetComponent<Rigidbody>()->isKinematic()) return false;
    return !rope->endPoint->GetComponent<Rigidbody>()->isKinematic();
  }
  // A prop hung from the end points of the ropes given.
  template <class T>
  static T* Prop(const std::vector<TQRope::TQRope*>& ropes) {
    // Needs at least one rope, as the first one's end point sets the position. The body, the
    // collider and one joint per rope are in place before the watching component is added last.
    GameObject* go = GameObject::Create("Prop");
    go->transform()->SetPosition(ropes.front()->endPoint->position() + Vector3::down * 0.3f);
    go->AddComponent<Rigidbody>();
    go->AddComponent<BoxCollider>();
    for (auto* rope : ropes) go->AddComponent<ConfigurableJoint>()->SetConnectedBody(rope->endPoint->GetComponent<Rigidbody>());
    return go->AddComponent<T>();
  }
};

TEST_F(RopeWatchTest, ACutIsAnyChangeOfTheSegmentCount) {
  auto* rope = HeldRope({0, 6, 0});
  const int count = RopeCut::PiecesOf(rope);
  ASSERT_EQ(count, 10);
  EXPECT_FALSE(RopeCut::IsFree(rope, count));
  EXPECT_TRUE(rope->endPoint->GetComponent<Rigidbody>()->isKinematic()) << "no side effect while whole";
  // The rope still has its ten segments; a remembered count of 13 differs from that, which is
  // enough to be taken as cut. The call also releases the end point, so the test is not a plain
  // query.
  EXPECT_TRUE(RopeCut::IsFree(rope, count + 3)) << "a count that rose counts too";
  EXPECT_FALSE(rope->endPoint->GetComponent<Rigidbody>()->isKinematic()) << "the end point is let go";
  // A null rope counts as zero segments: against a remembered 10 that is a change, against a
  // remembered 0 it is none.
  EXPECT_TRUE(RopeCut::IsFree(nullptr, count)) << "a rope that is gone has no segments";
  EXPECT_FALSE(RopeCut::IsFree(nullptr, 0));
}

TEST_F(RopeWatchTest, FreeOnCutFreesBothRopesWhicheverIsCut) {
  for (const bool cutRight : {true, false}) {
    SCOPED_TRACE(cutRight ? "right cut" : "left cut");
    // The two passes use separate places, since the ropes and the prop of the first one remain in
    // the scene.
    const float x = cutRight ? -3.0f : 3.0f;
    auto* right = HeldRope({x + 0.5f, 6, 0});
    auto* left = HeldRope({x - 0.5f, 6, 0});
    auto* prop = Prop<FreeOnCut>({right, left});
    prop->rightRope = right;
    prop->leftRope = left;
    Frames(2);
    ASSERT_FALSE(prop->isFree);
    // The count was taken during the two whole frames; a cut made before them would leave nothing
    // to compare with.
    ASSERT_EQ(prop->rightRopeCount, 10);
    CutRope(cutRight ? right : left, 5);
    Frames(1);
    EXPECT_TRUE(prop->isFree);
    // Both ropes are checked in both passes, so the uncut one must have been released by the prop.
    EXPECT_TRUE(AllDynamic(right));
    EXPECT_TRUE(AllDynamic(left));
  }
}

TEST_F(RopeWatchTest, FreeOnCutOneRaisesTheEventItsDataWires) {
  auto* rope = HeldRope({0, 6, 0});
  GameObject* crate = Spawn("prop_falling_crate", rope->endPoint->position() + Vector3::down * 0.8f);
  crate->AddComponent<ConfigurableJoint>()->SetConnectedBody(rope->endPoint->GetComponent<Rigidbody>());
  auto* watch = crate->GetComponent<FreeOnCutOne>();
  watch->rope = rope;
  int raised = 0;
  // This counter is added beside the handler that the template's data binds, so the test sees both
  // the number of raises and the effect of the bound one.
  watch->OnFree.handlers.Add([&raised] { ++raised; });
  Frames(5);
  ASSERT_TRUE(crate->GetComponent<Joint>());
  CutRope(rope, 6);
  // The rope stays cut through all 30 frames, so a prop that raised the event on every check would
  // push the counter above one.
  Frames(30);
  EXPECT_TRUE(watch->isFree);
  EXPECT_EQ(raised, 1) << "once, though the rope stays cut";
  EXPECT_FALSE(crate->GetComponent<Joint>()) << "the data binds OnFree to DetatchJointComponent";
}

TEST_F(RopeWatchTest, ActivateOnFreeArmsItsHazardExactlyOnce) {
  auto* rope = HeldRope({0, 6, 0});
  GameObject* weight = Spawn("hazard_weight", rope->endPoint->position() + Vector3::down * 1.2f);
  weight->GetComponent<ActivateOnFree>()->rope = rope;
  auto* obstacle = weight->GetComponent<Obstacle>();
  Frames(5);
  EXPECT_FALSE(obstacle->active);
  CutRope(rope, 3);
  // Only the frames after the cut are captured. The message is expected once in 20 frames, which
  // shows that arming is not repeated while the rope remains cut.
  const auto lines = Logged([&] { Frames(20); });
  EXPECT_TRUE(obstacle->active);
  EXPECT_EQ(Count(lines, "truw"), 1);
  EXPECT_LT(weight->transform()->position().y, rope->startPoint->position().y - 3.0f) << "it drops";
}

TEST_F(RopeWatchTest, LaserBoxOnlyItsLeftRopeSwitchesTheLaserOff) {
  struct Case {
    const char* name;
    bool cutLeft, cutRight;
    bool laserOn, hanging;
  };
  // The columns after the name are cutLeft, cutRight, laserOn and hanging. Cutting the left rope
  // alone turns the laser off while the right joint still holds the box; it loses its last joint
  // only when both are cut.
  const Case cases[] = {{"right only", false, true, true, true},
                        {"left only", true, false, false, true},
                        {"both", true, true, false, false}};
  float x = -6;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The boxes stand at x = -2, 2 and 6, clear of those from earlier cases.
    x += 4;
    auto* right = HeldRope({x + 0.6f, 7, 0});
    auto* left = HeldRope({x - 0.6f, 7, 0});
    // The left end point is 0.6 to the left of x, so adding 0.6 centres the box between its ropes.
    GameObject* box = Spawn("hazard_laser_box", left->endPoint->position() + Vector3(0.6f, -0.3f, 0));
    for (auto* rope : {right, left})
      box->AddComponent<ConfigurableJoint>()->SetConnectedBody(rope->endPoint->GetComponent<Rigidbody>());
    auto* watch = box->GetComponent<LaserBox>();
    watch->rightRope = right;
    watch->leftRope = left;
    Frames(3);
    if (c.cutLeft) CutRope(left, 5);
    if (c.cutRight) CutRope(right, 5);
    Frames(3);
    EXPECT_EQ(box->GetComponent<Obstacle>()->active, c.laserOn);
    // Two children are expected exactly when the laser is on; with it off, any other number
    // passes.
    EXPECT_EQ(box->transform()->childCount() == 2, c.laserOn) << "the beams";
    EXPECT_EQ(!box->GetComponents<Joint>().empty(), c.hanging);
  }
}

}  // namespace
