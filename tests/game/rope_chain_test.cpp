// Building a rope's segment chain, its start routine, destroying it, and what every segment does
// with its velocity and on the ground.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/Reflect.h"
#include "engine/render/LineRenderer.h"
#include "physics/BoxCollider.h"
#include "physics/Collision.h"
#include "physics/SphereCollider.h"
#include "rope_test_support.h"

using TQRope::TQRopeLineRenderer;
using TQRope::TQRopePiece;

namespace {

// A rope kind without a first-frame step of its own: the start routine decides when it cuts.
class PlainRope : public TQRope::TQRope {
 public:
  static void Reflect(Reflector<PlainRope>& r) { r.Base<::TQRope::TQRope>(); }
  void Update() override {}
  void Cut(Transform*) override {}
};

}  // namespace

// Stands at global scope between two blocks of the unnamed namespace. PlainRope still resolves
// here because names from an unnamed namespace are visible in the rest of the same translation
// unit.
HW_REGISTER_COMPONENT(PlainRope)

namespace {

// Compares per component so that a failure shows which axis is off. The 1e-4 tolerance absorbs
// float rounding from multiplying distances and directions. It uses EXPECT rather than ASSERT, so
// a loop over segments goes on to report the others too.
void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// Inputs for one rope and the chain expected from them. A fractional length rounds up to whole
// segments: 10 gives 10, 10.5 gives 11 and 0 gives none. The direction is a unit vector, or zero
// where the rows expect no offset from the start point.
struct ChainCase {
  const char* name;
  Vector3 start, end;
  float length, distance;
  int segments;
  Vector3 direction;  // of the chain from the start point
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }

class RopeChainTest : public RopeTest, public ::testing::WithParamInterface<ChainCase> {};

// Walks the chain from the top. The variable above carries the body that the next joint must be
// connected to, so one broken link shows up at the segment where it occurs.
TEST_P(RopeChainTest, BuildsTheChainFromStartToEnd) {
  const ChainCase& c = GetParam();
  TQRopeLineRenderer* rope = MakeRope(c.start, c.end, c.length, c.distance, /*build=*/true);
  // Must be an ASSERT: the loop below indexes pieces up to c.segments and would read past the end
  // of a shorter chain.
  ASSERT_EQ(static_cast<int>(rope->pieces.size()), c.segments);

  Rigidbody* above = rope->startPoint->GetComponent<Rigidbody>();
  for (int i = 0; i < c.segments; ++i) {
    Transform* piece = rope->pieces[i];
    const std::string at = "segment " + std::to_string(i);
    EXPECT_EQ(piece->gameObject()->name, "Piece_" + std::to_string(i));
    EXPECT_EQ(piece->parent(), rope->transform()) << at;
    // The first segment lies one distance away from the start point, not on it. With start y 3 and
    // distance 0.2 going down, segment 0 is at 2.8 and segment 9 at 1.0.
    ExpectNear(piece->position(), c.start + c.direction * (c.distance * (i + 1)), at);
    EXPECT_FLOAT_EQ(piece->GetComponent<SphereCollider>()->radius(), rope->thickness) << at;
    auto* joint = piece->GetComponent<ConfigurableJoint>();
    EXPECT_EQ(joint->connectedBody(), above) << at;
    ExpectNear(joint->axis(), Vector3(0, 0, 1), at);  // the template turns about z only
    EXPECT_TRUE(piece->CompareTag("Rope")) << at;
    above = piece->GetComponent<Rigidbody>();
  }
  // The end point hangs on the last body of the chain, exactly where it is.
  EXPECT_EQ(rope->endPoint->GetComponent<Joint>()->connectedBody(), above);
  // The configured end position gives way to the chain. In the first case the end is asked for at
  // y -7 but must land on the last segment at y 1.0. With zero segments, above is still the start
  // point's body, so the end point must sit on the start.
  ExpectNear(rope->endPoint->position(), above->transform()->position(), "end point");
}

// The near_end_pushed_out row starts with points 1 apart, while ten segments of 0.2 need 2. Along
// (0.6, -0.8) from (1, 2) the end therefore moves out to (2.2, 0.4).
INSTANTIATE_TEST_SUITE_P(
    Chains, RopeChainTest,
    ::testing::Values(
        ChainCase{"ten_far_end_pulled_in", {0, 3, 0}, {0, -7, 0}, 10, 0.2f, 10, {0, -1, 0}},
        ChainCase{"ten_and_a_half_make_eleven", {0, 3, 0}, {0, 0, 0}, 10.5f, 0.2f, 11, {0, -1, 0}},
        ChainCase{"near_end_pushed_out", {1, 2, 0}, {1.6f, 1.2f, 0}, 10, 0.2f, 10, {0.6f, -0.8f, 0}},
        ChainCase{"coincident_points_stack_on_start", {2, 2, 0}, {2, 2, 0}, 4, 0.2f, 4, {0, 0, 0}},
        ChainCase{"zero_length_ties_end_to_start", {0, 2, 0}, {0, 1, 0}, 0, 0.2f, 0, {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RopeTest, AxisFlagsSetEveryJointAxis) {
  struct Case {
    bool x, y, z;
    Vector3 axis;
  };
  for (const Case& c : {Case{true, false, false, {1, 0, 0}}, Case{false, true, true, {0, 1, 1}},
                        Case{false, false, false, {0, 0, 0}}}) {
    // Made without the build argument so that the axis flags can be set first; InitializeRope then
    // builds the joints that are checked.
    TQRopeLineRenderer* rope = MakeRope({0, 2, 0}, {0, 0, 0}, 3, 0.2f);
    rope->rotationAxis_X = c.x;
    rope->rotationAxis_Y = c.y;
    rope->rotationAxis_Z = c.z;
    rope->intializePieces = false;
    rope->InitializeRope();
    for (auto& piece : rope->pieces) ExpectNear(piece->GetComponent<ConfigurableJoint>()->axis(), c.axis, "axis");
    Object::Destroy(rope->gameObject());
    // Destruction takes effect with a frame, so this step clears the rope away before the next
    // case makes its own.
    Frames(1);
  }
}

TEST_F(RopeTest, FirstFrameBuildsAndDrawsTheRope) {
  TQRopeLineRenderer* rope = MakeRope({0, 3, 0}, {0, 0, 0}, 6, 0.2f);
  LineRenderer* line = rope->m_LineRenderer;
  Frames(1);
  ASSERT_EQ(rope->pieces.size(), 6u);
  EXPECT_FLOAT_EQ(line->startWidth, rope->m_LineWidth);
  EXPECT_FLOAT_EQ(line->endWidth, rope->m_LineWidth);
  EXPECT_EQ(line->sharedMaterial(), rope->ropeMaterial);
  // From the next frame on: one point beyond each end segment, along its up vector.
  Frames(1);
  // Six segments plus one extra point at either end make eight.
  ASSERT_EQ(line->positionCount(), 8);
  Transform* first = rope->pieces.front();
  Transform* last = rope->pieces.back();
  ExpectNear(line->GetPosition(0), first->position() + first->up() * 0.2f, "point 0");
  for (int i = 0; i < 6; ++i) ExpectNear(line->GetPosition(i + 1), rope->pieces[i]->position(), "point");
  ExpectNear(line->GetPosition(7), last->position() - last->up() * 0.2f, "last point");

  // A segment destroyed elsewhere leaves the line at the next frame.
  Object::Destroy(rope->pieces[2]->gameObject());
  // Five segments are left, so the line needs 5 + 2 = 7 points.
  Frames(2);
  EXPECT_EQ(rope->pieces.size(), 5u);
  EXPECT_EQ(line->positionCount(), 7);
  EXPECT_TRUE(line->enabled());
}

TEST_F(RopeTest, RopeWithoutSegmentsHidesItsLine) {
  TQRopeLineRenderer* rope = MakeRope({0, 3, 0}, {0, 0, 0}, 0, 0.2f);
  Frames(1);
  EXPECT_FALSE(rope->m_LineRenderer->enabled());
}

TEST_F(RopeTest, PlainRopeBecomesCuttableAfterOneSecond) {
  GameObject* go = GameObject::Create("Plain");
  auto* rope = go->AddComponent<PlainRope>();
  Frames(1);  // start routine begins
  // Together with the frame before, this is 54 frames of 1/60 s. The 8 frames after the first
  // check bring the total to 62, about 1.03 s, just past the one-second mark.
  Frames(53);  // 0.9 s in
  EXPECT_FALSE(rope->canCut);
  Frames(8);
  EXPECT_TRUE(rope->canCut);
}

TEST_F(RopeTest, DestroyRopeRemovesEverySegment) {
  TQRopeLineRenderer* rope = MakeRope({0, 3, 0}, {0, 0, 0}, 5, 0.2f, true);
  // Copied before the call because DestroyRope empties the rope's own list. Each Ref then tests
  // false once its segment is gone.
  std::vector<Ref<Transform>> pieces = rope->pieces;
  rope->DestroyRope();
  EXPECT_TRUE(rope->pieces.empty());
  Frames(1);
  for (auto& p : pieces) EXPECT_FALSE(p);
  EXPECT_TRUE(rope->endPoint);  // only segments go
}

// ---- segments ----

struct ClampCase {
  const char* name;
  bool limits, kinematic, touched;
  Vector3 velocity, angular;
  // Left empty in the kinematic row, where the test compares against the values read back before
  // the update instead.
  Vector3 expectVelocity, expectAngular;
};
void PrintTo(const ClampCase& c, std::ostream* os) { *os << c.name; }

class RopePieceClampTest : public RopeTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(RopePieceClampTest, ClampsVelocityPerAxis) {
  const ClampCase& c = GetParam();
  // Gravity, the joint and both drags are taken out so that nothing but the segment's own clamp
  // can change the velocities under test.
  Physics::gravity = Vector3::zero;
  GameObject* go = Object::Instantiate(Templates::Get("rope_segment"), Vector3(0, 5, 0), Quaternion::identity);
  go->GetComponent<ConfigurableJoint>()->SetEnabled(false);
  auto* piece = go->GetComponent<TQRopePiece>();
  auto* body = go->GetComponent<Rigidbody>();
  // Raised well above the test values so that the body's own cap does not trim an angular speed of
  // 25 before the segment sees it.
  body->SetMaxAngularVelocity(100);
  body->SetAngularDrag(0);
  body->SetDrag(0);
  Frames(1);  // Start takes the body
  ASSERT_EQ(piece->rb, body);
  piece->IsLimits = c.limits;
  piece->IsTouched = c.touched;
  body->SetIsKinematic(c.kinematic);
  body->SetVelocity(c.velocity);
  body->SetAngularVelocity(c.angular);
  const Vector3 v0 = body->velocity(), w0 = body->angularVelocity();
  // Called directly rather than through a frame, so exactly one clamp runs and no physics step
  // comes between setting and reading the velocities.
  piece->Update();
  // A kinematic body keeps whatever it reported before the step.
  ExpectNear(body->velocity(), c.kinematic ? v0 : c.expectVelocity, "velocity");
  ExpectNear(body->angularVelocity(), c.kinematic && !c.touched ? w0 : c.expectAngular, "angular velocity");
}

// The first row shows the bounds: x 10 becomes 5, z -7 becomes -5 and y -30 becomes -19.62. The
// second row shows that y has its own lower bound, since -15 and -19 pass unchanged although both
// are below -5.
INSTANTIATE_TEST_SUITE_P(
    Clamps, RopePieceClampTest,
    ::testing::Values(
        ClampCase{"clamped", true, false, false, {10, -30, -7}, {6, -25, 1}, {5, -19.62f, -5}, {5, -19.62f, 1}},
        ClampCase{"inside_bounds", true, false, false, {1, -15, 2}, {-3, -19, 4}, {1, -15, 2}, {-3, -19, 4}},
        ClampCase{"limits_off", false, false, false, {10, -30, -7}, {6, -25, 1}, {10, -30, -7}, {6, -25, 1}},
        ClampCase{"kinematic", true, true, false, {10, -30, -7}, {6, -25, 1}, {}, {}},
        ClampCase{"touched_stops_turning", false, false, true, {10, -30, -7}, {6, -25, 1}, {10, -30, -7}, {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RopeTest, GroundContactsFreezeAndReleaseRotation) {
  GameObject* go = Object::Instantiate(Templates::Get("rope_segment"), Vector3(0, 5, 0), Quaternion::identity);
  go->GetComponent<ConfigurableJoint>()->SetEnabled(false);
  // Kinematic so that the segment stays in place while the contacts are delivered by hand through
  // OnCollisionEnter.
  go->GetComponent<Rigidbody>()->SetIsKinematic(true);
  auto* piece = go->GetComponent<TQRopePiece>();
  GameObject* ground = GameObject::Create("Ground");
  ground->tag = "Ground";
  auto* groundCollider = ground->AddComponent<BoxCollider>();
  GameObject* wall = GameObject::Create("Wall");
  auto* wallCollider = wall->AddComponent<BoxCollider>();
  Frames(1);
  Collision onGround, onWall;
  onGround.collider = groundCollider;
  onGround.gameObject = ground;
  onWall.collider = wallCollider;
  onWall.gameObject = wall;

  piece->OnCollisionEnter(onWall);  // only the ground holds a segment
  EXPECT_FALSE(piece->rb->freezeRotation());
  EXPECT_FALSE(piece->IsTouched);

  // Touches at 0 s and 0.3 s: each starts 0.2 s held, 0.5 s free, then held for good; the
  // pending calls of both cycles overlap.
  const double t0 = Time::timeAsDouble;
  piece->OnCollisionEnter(onGround);
  struct Check {
    double at;
    bool frozen;
  };
  // The first touch holds during 0 to 0.2, frees until 0.7, then holds. The second holds during
  // 0.3 to 0.5, frees until 1.0, then holds. So 0.6 is free through the second cycle, and 0.8 is
  // held by the first cycle's last call although the second is still in its free span.
  const Check checks[] = {{0.1, true}, {0.25, false}, {0.4, true}, {0.6, false}, {0.8, true}, {1.2, true}};
  bool secondTouch = false;
  for (const Check& c : checks) {
    // The small margin keeps the sum of 0.05 steps, which is not exact in floating point, from
    // costing an extra frame.
    while (Time::timeAsDouble - t0 < c.at - 1e-6) {
      Frames(1, 0.05);
      if (!secondTouch && Time::timeAsDouble - t0 >= 0.3 - 1e-6) {
        piece->OnCollisionEnter(onGround);
        secondTouch = true;
      }
    }
    EXPECT_EQ(piece->rb->freezeRotation(), c.frozen) << "at " << c.at << " s";
    EXPECT_EQ(piece->IsTouched, c.frozen) << "at " << c.at << " s";
  }
}

TEST_F(RopeTest, SegmentLandingOnGroundFreezesEvenWithoutLimits) {
  Write("templates/floor.json", R"({"name": "Floor", "tag": "Ground", "layer": "Ground", "position": [0, 0, 0],
    "components": [{"type": "BoxCollider", "size": [10, 1, 10]}]})");
  Object::Instantiate(Templates::Get("floor"));
  GameObject* go = Object::Instantiate(Templates::Get("rope_segment"), Vector3(0, 1.5f, 0), Quaternion::identity);
  go->GetComponent<ConfigurableJoint>()->SetEnabled(false);
  auto* piece = go->GetComponent<TQRopePiece>();
  piece->IsLimits = false;
  bool touched = false;
  // Stops in the frame where the touch is first seen, because a touch holds rotation for only 0.2
  // s before letting go again. Sixty frames bound the wait.
  for (int i = 0; i < 60 && !touched; ++i) {
    Frames(1);
    touched = piece->IsTouched;
  }
  ASSERT_TRUE(touched);
  EXPECT_TRUE(piece->rb->freezeRotation());
}

}  // namespace
