#pragma once
// Hazards and props on small fixtures: the boy's fixture (templates, layers, game scene) plus the
// shipped hazard templates, and a few helpers to build bare obstacles and ropes.
#include <string>

#include "game/character_test_support.h"
#include "game/obstacles/Obstacle.h"
#include "physics/Collision.h"
#include "physics/SphereCollider.h"

class HazardTest : public CharacterTest {
 protected:
  void SetUp() override {
    CharacterTest::SetUp();
    namespace fs = std::filesystem;
    fs::create_directories(dir_ / "sounds");
    const fs::path shipped = HW_DEFAULT_CONTENT_DIR;
    for (const auto& entry : fs::directory_iterator(shipped / "templates")) {
      const std::string file = entry.path().filename().string();
      for (const char* prefix : {"hazard_", "prop_", "cannon_", "bomb_"})
        if (file.rfind(prefix, 0) == 0) Copy(entry.path(), "templates/" + file);
    }
    // Every shipped material: the boy's skins name more than his own.
    for (const auto& entry : fs::directory_iterator(shipped / "materials"))
      if (!fs::exists(dir_ / "materials" / entry.path().filename()))
        Copy(entry.path(), "materials/" + entry.path().filename().string());
    // The clips the hazards' own audio sources play.
    for (const char* clip : {"Running", "Shooting", "LaserHit"})
      fs::copy_file(shipped / "sounds" / (std::string(clip) + ".wav"), dir_ / "sounds" / (std::string(clip) + ".wav"));
  }

  static GameObject* Spawn(const std::string& templateName, Vector3 at = Vector3::zero) {
    return Object::Instantiate(Templates::Get(templateName), at, Quaternion::identity);
  }

  // A bare obstacle with a body, live in the world.
  static Obstacle* MakeObstacle(ObstacleType type, Vector3 at = Vector3::zero, bool kinematic = true) {
    GameObject* go = GameObject::Create(std::string(EnumName(type)));
    go->transform()->SetPosition(at);
    auto* body = go->AddComponent<Rigidbody>();
    body->SetIsKinematic(kinematic);
    go->AddComponent<SphereCollider>()->SetRadius(0.3f);
    auto* obstacle = go->AddComponent<Obstacle>();
    obstacle->obstacleType = type;
    obstacle->isKinematicOn = kinematic;
    return obstacle;
  }

  // A collider with a tag, standing anywhere, for handing to contact handlers.
  static Collider* Tagged(const std::string& tag, Vector3 at = Vector3(50, 50, 0)) {
    GameObject* go = GameObject::Create(tag + "Thing");
    go->tag = tag;
    go->transform()->SetPosition(at);
    auto* c = go->AddComponent<BoxCollider>();
    c->SetIsTrigger(true);
    return c;
  }
  static Collision Touching(Collider* other) {
    Collision c;
    c.collider = other;
    c.gameObject = other->gameObject();
    c.transform = other->transform();
    return c;
  }

  // A live copy of the template whose root is called `name`.
  static GameObject* Named(const std::string& name) { return GameObject::Find(name + "(Clone)"); }

  // Cuts a rope the way the cutter does: at segment `at`.
  static void CutRope(TQRope::TQRope* rope, int at) { rope->Cut(rope->pieces.at(at)); }
};
