#pragma once
// Enemies on small fixtures: the boy's fixture (templates, layers, the game scene), plus
// enemies built in code with a solid body and a touch trigger on the root, ground boxes, plain
// target boxes and a bullet template in the scratch content folder.
#include <string>
#include <vector>

#include "../character_test_support.h"
#include "engine/core/Layers.h"
#include "game/enemies/Bear.h"
#include "game/enemies/PatrollingPosTrigg.h"
#include "game/enemies/ShooterVillan.h"
#include "game/enemies/Villan.h"
#include "game/obstacles/Obstacle.h"
#include "physics/BoxCollider.h"
#include "physics/Rigidbody.h"

class EnemyTest : public CharacterTest {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  void SetUp() override {
    CharacterTest::SetUp();
    Write("templates/test_bullet.json", R"({"name": "TestBullet", "tag": "Bullet", "components": [
      {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
      {"type": "SphereCollider", "isTrigger": true, "radius": 0.1}]})");
    Write("templates/test_shot.json", R"({"name": "TestShot", "tag": "Bullet", "components": [
      {"type": "Rigidbody", "useGravity": false},
      {"type": "SphereCollider", "isTrigger": true, "radius": 0.1}]})");
    Write("templates/test_flash.json", R"({"name": "TestFlash", "tag": "Flash"})");
    LoadGame();
  }

  static int Layer(const char* name) { return LayerMask::NameToLayer(name); }
  static LayerMask Mask(std::initializer_list<std::string_view> names) { return LayerMask::GetMask(names); }

  // An enemy standing with its feet at `feet`: a kinematic body, a solid box and a slightly
  // larger touch trigger, tagged and layered "Enemy".
  template <class E>
  static E* MakeEnemy(Vector3 feet, const std::string& name = "Enemy") {
    GameObject* go = GameObject::Create(name);
    go->tag = "Enemy";
    go->layer = Layer("Enemy");
    go->transform()->SetPosition(feet);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    rb->SetFreezeRotation(true);
    auto* body = go->AddComponent<BoxCollider>();
    body->SetSize({0.8f, 1.6f, 0.8f});
    body->SetCenter({0, 0.8f, 0});
    auto* touch = go->AddComponent<BoxCollider>();
    touch->SetIsTrigger(true);
    touch->SetSize({1.0f, 1.8f, 1.0f});
    touch->SetCenter({0, 0.9f, 0});
    E* e = go->AddComponent<E>();
    e->groundLayer = Mask({"Ground"});
    e->targetLayer = Mask({"Player", "Enemy"});
    e->landingDistance = 0.6f;
    e->groundDistance = 0.3f;
    e->rotateSpeed = 0.2f;
    e->moveSpeed = 2.0f;
    e->attackSpeed = 10.0f;
    return e;
  }
  static Villan* MakeVillan(Vector3 feet, const std::string& name = "Gunman") {
    Villan* v = MakeEnemy<Villan>(feet, name);
    v->BulletPrefab = Templates::Get("test_bullet");
    v->fireVFXPrefab = Templates::Get("test_flash");
    GameObject* muzzle = GameObject::Create("Muzzle");
    muzzle->transform()->SetParent(v->transform());
    muzzle->transform()->SetLocalPosition({0, 1.2f, -0.5f});
    v->attackDetectionOrigin = muzzle->transform();
    return v;
  }

  // A static box with the given tag and layer, its centre at `centre`.
  static GameObject* MakeBox(const std::string& name, Vector3 centre, const std::string& tag, const char* layer,
                             Vector3 size = {0.6f, 1.6f, 0.6f}, bool trigger = false) {
    GameObject* go = GameObject::Create(name);
    go->tag = tag;
    go->layer = Layer(layer);
    go->transform()->SetPosition(centre);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return go;
  }
  // A ground box whose top spans [left, right] at height `top`.
  static GameObject* MakeGroundSpan(float left, float right, float top = 0.0f) {
    GameObject* go = MakeBox("Ground", {(left + right) / 2, top - 0.5f, 0}, "Ground", "Ground", {right - left, 1, 4});
    return go;
  }

  // Live bullets in the scene.
  static std::vector<GameObject*> Bullets() {
    std::vector<GameObject*> live;
    for (GameObject* go : GameObject::FindGameObjectsWithTag("Bullet"))
      if (!go->destroyRequested()) live.push_back(go);
    return live;
  }
};
