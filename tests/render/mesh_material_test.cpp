/*
 * Checks the built-in meshes and the way renderers share or copy their materials. The mesh test
 * needs no world, while the material tests write JSON into the scratch content folder, load it
 * through Templates and inspect the instances. A material stays shared between instances until
 * material() is called on a renderer, which from then on holds its own copy.
 */
#include "engine/data/LoadContext.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Loader.h"
#include "math/MathExpect.h"
#include "support/EngineFixture.h"

namespace {

TEST(MeshTest, PrimitivesHaveTheirSizesAndOutwardWinding) {
  struct Case {
    PrimitiveType type;
    Vector3 size;
  };
  // Capsule and cylinder are two units tall, the quad has no depth in z and the plane has no
  // height in y.
  const Case cases[] = {{PrimitiveType::Cube, {1, 1, 1}},     {PrimitiveType::Sphere, {1, 1, 1}},
                        {PrimitiveType::Capsule, {1, 2, 1}},  {PrimitiveType::Cylinder, {1, 2, 1}},
                        {PrimitiveType::Quad, {1, 1, 0}},     {PrimitiveType::Plane, {10, 0, 10}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(EnumName(c.type));
    const auto mesh = Mesh::Primitive(c.type);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh, Mesh::Primitive(c.type));  // shared
    ExpectNear(mesh->bounds.size(), c.size, 1e-4f);
    ExpectNear(mesh->bounds.center, Vector3::zero, 1e-4f);
    // These sizes must match before the loop below, which uses one index for both vertices and
    // normals.
    ASSERT_EQ(mesh->normals.size(), mesh->vertices.size());
    ASSERT_EQ(mesh->uv.size(), mesh->vertices.size());
    ASSERT_GT(mesh->triangleCount(), 0);
    ASSERT_EQ(mesh->triangles.size() % 3, 0u);
    for (const Vector3& n : mesh->normals) EXPECT_NEAR(n.magnitude(), 1, 1e-4f);
    for (size_t i = 0; i < mesh->triangles.size(); i += 3) {
      const auto a = mesh->triangles[i], b = mesh->triangles[i + 1], cc = mesh->triangles[i + 2];
      // Stops the test before a bad index is used to read the vertices.
      ASSERT_LT(std::max({a, b, cc}), mesh->vertices.size());
      const Vector3 face = Vector3::Cross(mesh->vertices[b] - mesh->vertices[a], mesh->vertices[cc] - mesh->vertices[a]);
      // The cross product of two edges must point to the same side as the summed vertex normals. A
      // reversed triangle gives a negative value and one without area gives 0, so both fail.
      EXPECT_GT(Vector3::Dot(face, mesh->normals[a] + mesh->normals[b] + mesh->normals[cc]), 0) << "triangle " << i / 3;
    }
  }
  // A quad faces a camera that looks down +z from in front of it.
  EXPECT_EQ(Mesh::Primitive(PrimitiveType::Quad)->normals[0], Vector3::back);
}

class MaterialTest : public EngineTest {};

TEST_F(MaterialTest, RendererMaterialIsAnOwnCopyOfTheSharedTemplate) {
  // The texture is made before the material that refers to it by name is loaded.
  Texture::Solid("mat_test_red", 2, 2, Color::red);
  Write("materials/rope.json", R"({"shader": "Unlit", "color": "#808080", "mainTexture": "mat_test_red",
                                   "mainTextureScale": [4, 1]})");
  Write("templates/lit.json", R"({"name": "Lit", "components": [
      {"type": "MeshFilter", "primitive": "Capsule"},
      {"type": "MeshRenderer", "material": "rope"},
      {"type": "LineRenderer", "material": {"shader": "Additive", "color": [1, 0, 0, 0.5]}}]})");
  GameObject* tpl = Templates::Get("lit");
  GameObject* a = Object::Instantiate(tpl);
  GameObject* b = Object::Instantiate(tpl);
  auto* ra = a->GetComponent<MeshRenderer>();
  auto* rb = b->GetComponent<MeshRenderer>();
  EXPECT_EQ(a->GetComponent<MeshFilter>()->sharedMesh(), Mesh::Primitive(PrimitiveType::Capsule));

  // Taken before the first material() call, since sharedMaterial() on `ra` returns the copy
  // afterwards.
  const auto shared = ra->sharedMaterial();
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared, rb->sharedMaterial());
  EXPECT_EQ(shared, Material::Load("rope"));
  EXPECT_EQ(shared->shader, ShaderKind::Unlit);
  EXPECT_EQ(shared->mainTexture, Texture::Get("mat_test_red"));
  ExpectNear(shared->mainTextureScale, {4, 1});

  // The first call makes the copy and later calls return that same one, so edits add up instead of
  // starting over.
  const auto own = ra->material();
  EXPECT_NE(own, shared);
  EXPECT_EQ(own, ra->material());
  EXPECT_EQ(ra->sharedMaterial(), own);
  own->color = Color::green;
  own->mainTextureScale = {2, 2};
  // Edits to the copy must reach neither the template's material nor the other instance: #80 is
  // 128, so each channel stays at 128 / 255.
  EXPECT_EQ(shared->color, Color(128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1));
  EXPECT_EQ(rb->sharedMaterial()->color, shared->color);
  ExpectNear(rb->sharedMaterial()->mainTextureScale, {4, 1});

  // Inline materials belong to the template and are copied per renderer on first use too.
  auto* line = a->GetComponent<LineRenderer>();
  EXPECT_EQ(line->sharedMaterial()->shader, ShaderKind::Additive);
  EXPECT_TRUE(line->sharedMaterial()->isTransparent());
  EXPECT_EQ(line->sharedMaterial(), b->GetComponent<LineRenderer>()->sharedMaterial());

  // A renderer without any material still gives one to edit.
  auto* bare = GameObject::Create("Bare")->AddComponent<MeshRenderer>();
  // The material is created on demand and starts out white.
  ASSERT_NE(bare->material(), nullptr);
  EXPECT_EQ(bare->material()->color, Color::white);
}

// Three ways to fail: a material file with an unknown shader, a name that climbs out of its
// folder, and a number where a name or an object belongs.
TEST_F(MaterialTest, BadMaterialDataFailsTheLoadWithItsPlace) {
  Write("materials/bad.json", R"({"shader": "Glow"})");
  Write("templates/a.json", R"({"name": "A", "components": [{"type": "MeshRenderer", "material": "bad"}]})");
  Write("templates/b.json", R"({"name": "B", "components": [{"type": "MeshRenderer", "material": "../x"}]})");
  Write("templates/c.json", R"({"name": "C", "components": [{"type": "MeshRenderer", "material": 3}]})");
  for (const char* name : {"a", "b", "c"}) {
    try {
      Templates::Get(name);
      // Records the failure without leaving the loop, so the remaining names are still tried.
      ADD_FAILURE() << name << " loaded";
    } catch (const LoadError& e) {
      EXPECT_NE(std::string(e.what()).find("material"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
