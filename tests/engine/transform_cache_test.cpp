// Kept world values must always equal what the local values give, whatever changed above.
#include <functional>

#include "support/EngineFixture.h"

namespace {

class TransformCacheTest : public EngineTest {};
// An empty component, there just to be added to an object and removed again in the hierarchy
// version test.
class Marker : public Component {};

// The world matrix worked out afresh from the locals, root first.
Matrix4x4 Fresh(const Transform* t) {
  // Only local values and parent links are read, so a stale kept value cannot slip into the
  // expected result. For leaf under mid under root the product is root * mid * leaf.
  const Matrix4x4 local = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
  return t->parent() ? Fresh(t->parent()) * local : local;
}
// Rotations are multiplied on their own, root first, and not taken out of the world matrix, where
// uneven scales would distort them.
Quaternion FreshRotation(const Transform* t) {
  return t->parent() ? FreshRotation(t->parent()) * t->localRotation() : t->localRotation();
}

// Compares with plain equality and no tolerance, so a kept value must come from the same float
// operations as a fresh one. Zero and minus zero pass as equal, and a NaN fails.
void ExpectBits(const Vector3& a, const Vector3& b) {
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.y, b.y);
  EXPECT_EQ(a.z, b.z);
}

// Checks the matrix, its inverse, position, rotation and both point conversions of one transform
// against values worked out from the locals. Calling it also reads the world values, so afterwards
// they may be kept.
void ExpectMatchesLocals(const Transform* t) {
  SCOPED_TRACE(t->gameObject()->name);
  const Matrix4x4 m = Fresh(t);
  const Matrix4x4 got = t->localToWorldMatrix();
  for (int i = 0; i < 16; ++i) EXPECT_EQ(got.m[i], m.m[i]) << "element " << i;
  const Matrix4x4 inv = t->worldToLocalMatrix();
  const Matrix4x4 freshInv = m.inverse();
  for (int i = 0; i < 16; ++i) EXPECT_EQ(inv.m[i], freshInv.m[i]) << "inverse element " << i;
  // The position goes through the parent's matrix and is not read from the transform's own one.
  // The two agree mathematically but may round differently, and the comparison is exact.
  const Vector3 p = t->parent() ? Fresh(t->parent()).MultiplyPoint3x4(t->localPosition()) : t->localPosition();
  ExpectBits(t->position(), p);
  const Quaternion q = FreshRotation(t);
  const Quaternion r = t->rotation();
  EXPECT_EQ(r.x, q.x);
  EXPECT_EQ(r.y, q.y);
  EXPECT_EQ(r.z, q.z);
  EXPECT_EQ(r.w, q.w);
  ExpectBits(t->InverseTransformPoint({1, 2, 3}), freshInv.MultiplyPoint3x4({1, 2, 3}));
  ExpectBits(t->TransformPoint({1, 2, 3}), m.MultiplyPoint3x4({1, 2, 3}));
}

TEST_F(TransformCacheTest, WorldValuesFollowEveryChangeAbove) {
  // root > mid > leaf, plus a second root `other`; every value is read before each change so
  // the kept values are the ones that must go stale.
  Transform* root = GameObject::Create("root")->transform();
  Transform* mid = GameObject::Create("mid")->transform();
  Transform* leaf = GameObject::Create("leaf")->transform();
  Transform* other = GameObject::Create("other")->transform();
  // False keeps the local values and lets the world pose change; true, used further down, keeps
  // the world pose and works out new locals.
  mid->SetParent(root, false);
  leaf->SetParent(mid, false);
  root->SetLocalPosition({1, 2, 3});
  mid->SetLocalPosition({0.5f, -1, 2});
  mid->SetLocalEulerAngles({10, 20, 30});
  leaf->SetLocalPosition({0.25f, 0.75f, -0.5f});
  other->SetLocalPosition({-4, 0, 1});
  other->SetLocalEulerAngles({0, 90, 0});
  struct Case {
    const char* name;
    std::function<void()> change;
  };
  // The cases share four objects and build on each other, so their order matters. The leaf must
  // join the other root before that root moves, and mid must leave root before the case where root
  // turns without it.
  const Case cases[] = {
      {"root moves", [&] { root->SetLocalPosition({3, 1, -2}); }},
      {"root turns", [&] { root->SetLocalEulerAngles({0, 45, 0}); }},
      {"mid scales unevenly", [&] { mid->SetLocalScale({2, 0.5f, 1.5f}); }},
      {"mid turns in world space", [&] { mid->Rotate({5, 0, 15}, Space::World); }},
      {"leaf set in world space", [&] { leaf->SetPositionAndRotation({7, 8, 9}, Quaternion::Euler(0, 30, 0)); }},
      {"leaf moves to the other root, staying put", [&] { leaf->SetParent(other, true); }},
      {"the other root moves with the leaf under it", [&] { other->SetLocalPosition({0, 5, 0}); }},
      {"mid moves under the other root", [&] { mid->SetParent(other, false); }},
      {"root turns after losing mid", [&] { root->RotateAround({0, 0, 0}, {0, 0, 1}, 40); }},
      {"mid becomes a root again", [&] { mid->SetParent(nullptr, true); }},
  };
  const Transform* all[] = {root, mid, leaf, other};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Position, rotation and the inverse are each read because they may be kept separately, and a
    // value that was never kept cannot go stale.
    for (const Transform* t : all) (void)t->position(), (void)t->rotation(), (void)t->InverseTransformPoint({});
    c.change();
    // All four transforms are checked after each change, including those outside the changed
    // branch, which must still agree with their own locals.
    for (const Transform* t : all) ExpectMatchesLocals(t);
  }
}

// Reads the child but never asks the root for its world values. If marking values stale stopped at
// a transform that is itself still unread, the change on the root would not get through to the
// child's kept value.
TEST_F(TransformCacheTest, AChangeAboveReachesAChildWhoseParentWasNeverRead) {
  struct Case {
    const char* name;
    std::function<void(const Transform*)> read;
    std::function<void(Transform*)> change;
  };
  // Each case reads one kind of value and then makes a change that affects it, so one kind cannot
  // hide a fault in another.
  const Case cases[] = {
      {"rotation read, root turns", [](const Transform* t) { (void)t->rotation(); },
       [](Transform* r) { r->SetLocalEulerAngles({0, 90, 0}); }},
      {"position read, root moves", [](const Transform* t) { (void)t->position(); },
       [](Transform* r) { r->SetLocalPosition({1, 0, 0}); }},
      {"matrix read, root scales", [](const Transform* t) { (void)t->localToWorldMatrix(); },
       [](Transform* r) { r->SetLocalScale({2, 1, 1}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new pair is made for each case, so nothing read in an earlier case is already kept.
    Transform* root = GameObject::Create("root")->transform();
    Transform* child = GameObject::Create("child")->transform();
    child->SetParent(root, false);
    // Away from the root's origin, a turn of the root changes the child's position as well as its
    // rotation.
    child->SetLocalPosition({0, 0, 1});
    c.read(child);
    c.change(root);
    ExpectMatchesLocals(child);
  }
}

TEST_F(TransformCacheTest, HierarchyVersionMovesWithChangesOnly) {
  GameObject* root = GameObject::Create("root");
  GameObject* child = GameObject::Create("child");
  child->transform()->SetParent(root->transform(), false);
  GameObject* stranger = GameObject::Create("stranger");
  // This value is what the case "writing the value already there" repeats, so the two must stay
  // the same.
  child->transform()->SetLocalPosition({1, 2, 3});
  struct Case {
    const char* name;
    std::function<void()> act;
    bool changes;
  };
  // Order matters here too: the component must be added before it can be removed, and the child
  // switched off before it is switched on. DestroyImmediate is used because the version is
  // compared straight after the act, with no frame run between.
  const Case cases[] = {
      {"reading world values", [&] { (void)child->transform()->position(), (void)child->transform()->rotation(); }, false},
      {"writing the value already there", [&] { child->transform()->SetLocalPosition({1, 2, 3}); }, false},
      {"writing the rotation already there", [&] { child->transform()->SetLocalRotation(Quaternion::identity); }, false},
      {"moving another hierarchy", [&] { stranger->transform()->SetLocalPosition({9, 9, 9}); }, false},
      {"moving the child", [&] { child->transform()->SetLocalPosition({1, 2, 4}); }, true},
      {"scaling the root", [&] { root->transform()->SetLocalScale({2, 2, 2}); }, true},
      {"switching the child off", [&] { child->SetActive(false); }, true},
      {"switching it on again", [&] { child->SetActive(true); }, true},
      {"adding a component to the child", [&] { child->AddComponent<Marker>(); }, true},
      {"removing it at once", [&] { Object::DestroyImmediate(child->GetComponent<Marker>()); }, true},
      {"a new child joining", [&] { GameObject::Create("second")->transform()->SetParent(root->transform(), false); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const uint64_t before = root->transform()->hierarchyVersion();
    EXPECT_EQ(child->transform()->hierarchyVersion(), before);  // one value for the whole hierarchy
    c.act();
    // Only whether the version differs is tested, not by how much, so one act may raise it by
    // several steps.
    EXPECT_EQ(root->transform()->hierarchyVersion() != before, c.changes);
  }
  // A branch leaving marks both hierarchies: the one it left and the one it joined.
  const uint64_t rootBefore = root->transform()->hierarchyVersion();
  const uint64_t strangerBefore = stranger->transform()->hierarchyVersion();
  // The child ends up under the stranger, so its version must be the stranger's from here on and
  // no longer the root's.
  child->transform()->SetParent(stranger->transform(), true);
  EXPECT_NE(root->transform()->hierarchyVersion(), rootBefore);
  EXPECT_NE(stranger->transform()->hierarchyVersion(), strangerBefore);
  EXPECT_EQ(child->transform()->hierarchyVersion(), stranger->transform()->hierarchyVersion());
}

// This version belongs to each transform and not to the hierarchy. It moves when the transform or
// one above it changes scale or parent, and a change never travels upwards: scaling mid marks mid
// and leaf but leaves root alone.
TEST_F(TransformCacheTest, LayoutVersionMovesWithParentsAndScalesOnly) {
  GameObject* root = GameObject::Create("root");
  GameObject* mid = GameObject::Create("mid");
  GameObject* leaf = GameObject::Create("leaf");
  GameObject* stranger = GameObject::Create("stranger");
  mid->transform()->SetParent(root->transform(), false);
  leaf->transform()->SetParent(mid->transform(), false);
  Transform* const chain[] = {root->transform(), mid->transform(), leaf->transform()};
  struct Case {
    const char* name;
    std::function<void()> act;
    bool root, mid, leaf;  // whose version moves
  };
  // The cases run on one chain and depend on their order. The leaf goes to the stranger and back
  // before mid is cut loose, so that last change reaches the leaf as well. The final case sets a
  // null parent on mid, which already has none, and so must move nothing.
  const Case cases[] = {
      {"moving and turning", [&] { root->transform()->SetPositionAndRotation({1, 2, 3}, Quaternion::Euler({0, 30, 0})); },
       false, false, false},
      {"scaling to the scale already there", [&] { mid->transform()->SetLocalScale(Vector3::one); }, false, false, false},
      {"scaling another object", [&] { stranger->transform()->SetLocalScale({2, 2, 2}); }, false, false, false},
      {"scaling the middle", [&] { mid->transform()->SetLocalScale({2, 1, 1}); }, false, true, true},
      {"scaling the root", [&] { root->transform()->SetLocalScale({1, 3, 1}); }, true, true, true},
      {"the leaf to another parent", [&] { leaf->transform()->SetParent(stranger->transform(), true); }, false, false,
       true},
      {"the leaf back", [&] { leaf->transform()->SetParent(mid->transform(), false); }, false, false, true},
      {"the middle out on its own", [&] { mid->transform()->SetParent(nullptr, false); }, false, true, true},
      {"setting the parent it has", [&] { mid->transform()->SetParent(nullptr, true); }, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    uint64_t before[3];
    // All three versions are taken before the act, so an unwanted change on a neighbour shows up
    // as well as a missing one.
    for (int i = 0; i < 3; ++i) before[i] = chain[i]->layoutVersion();
    c.act();
    const bool moved[] = {c.root, c.mid, c.leaf};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(chain[i]->layoutVersion() != before[i], moved[i]) << chain[i]->gameObject()->name;
  }
}

// The combined setter must leave the same locals, to the last bit, as setting the position and
// then the rotation.
TEST_F(TransformCacheTest, PositionAndRotationTogetherLandAsOneAfterTheOther) {
  GameObject* parent = GameObject::Create("parent");
  parent->transform()->SetLocalPosition({1, -2, 0.5f});
  parent->transform()->SetLocalRotation(Quaternion::Euler({10, 35, -20}));
  // With an uneven scale, a turn and an offset on the parent, turning world values into locals
  // takes real work, and a shortcut in the combined setter would show.
  parent->transform()->SetLocalScale({1.5f, 0.7f, 2});
  GameObject* together = GameObject::Create("together");
  GameObject* apart = GameObject::Create("apart");
  together->transform()->SetParent(parent->transform(), false);
  apart->transform()->SetParent(parent->transform(), false);
  const Vector3 p(0.3f, 4.1f, -2.7f);
  const Quaternion q = Quaternion::Euler({-40, 12, 77});
  together->transform()->SetPositionAndRotation(p, q);
  apart->transform()->SetPosition(p);
  apart->transform()->SetRotation(q);
  ExpectBits(together->transform()->localPosition(), apart->transform()->localPosition());
  const Quaternion a = together->transform()->localRotation(), b = apart->transform()->localRotation();
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.y, b.y);
  EXPECT_EQ(a.z, b.z);
  EXPECT_EQ(a.w, b.w);
  // The locals being right is not enough; the world values read after the combined write must
  // follow from them too.
  ExpectMatchesLocals(together->transform());
}

}  // namespace
