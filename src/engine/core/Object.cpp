/*
 * Gives every engine object an instance number and a shared life token, and starts its destruction
 * or copying. Destroy and DestroyImmediate ignore null and then leave the work to World. Both
 * Instantiate overloads clone, rename, parent and place the copy before World::AttachTree, so it
 * enters the world with its name, parent and pose already set.
 */
#include "engine/core/Object.h"

#include "engine/core/Component.h"
#include "engine/core/Debug.h"

namespace {
int g_nextInstanceId = 0;
}

namespace hw_detail {
// Lets Ref fetch a token while Object is only forward declared in its header.
const std::shared_ptr<LifeToken>& TokenOf(const Object* o) { return o->lifeToken(); }
}  // namespace hw_detail

Object::Object() : instanceId_(++g_nextInstanceId), token_(std::make_shared<LifeToken>()) {}

// Refs share the token, which therefore outlives the object; from here on their get() returns
// null.
Object::~Object() { token_->alive = false; }

void Object::Destroy(Object* obj, float delay) {
  if (!obj || !obj->lifeToken()->alive) return;
  World::RequestDestroy(obj, delay);
}

void Object::DestroyImmediate(Object* obj) {
  if (!obj || !obj->lifeToken()->alive) return;
  World::DestroyNow(obj);
}

void Object::DontDestroyOnLoad(Object* obj) {
  GameObject* go = dynamic_cast<GameObject*>(obj);
  // A component stands for its GameObject. Null fails both casts and ends at the return below.
  if (!go)
    if (auto* c = dynamic_cast<Component*>(obj)) go = c->gameObject();
  if (!go) return;
  if (go->transform()->parent()) {
    Debug::LogWarning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
    // For a nested object the root is marked instead, which concerns the whole tree and not just
    // the object passed in.
    go = go->transform()->root()->gameObject();
  }
  World::MarkDontDestroyOnLoad(go);
}

GameObject* Object::Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
  if (!original) return nullptr;
  GameObject* copy = World::Clone(original);
  copy->name = original->name + "(Clone)";
  if (parent) {
    if (worldPositionStays) {
      // The original's world pose is kept under the new parent.
      Vector3 p = original->transform()->position();
      Quaternion r = original->transform()->rotation();
      // Only position and rotation are restored afterwards. The local scale stays as copied, so
      // the new parent's scale multiplies it.
      copy->transform()->SetParent(parent, false);
      copy->transform()->SetPositionAndRotation(p, r);
    } else {
      copy->transform()->SetParent(parent, false);
    }
  }
  // A copy placed under a detached parent becomes part of that template and must not go live.
  if (!parent || !parent->gameObject()->isDetached()) World::AttachTree(copy);
  return copy;
}

GameObject* Object::Instantiate(const GameObject* original, const Vector3& position,
                                const Quaternion& rotation, Transform* parent) {
  if (!original) return nullptr;
  GameObject* copy = World::Clone(original);
  copy->name = original->name + "(Clone)";
  if (parent) copy->transform()->SetParent(parent, false);
  // Must follow SetParent, because world values are converted through the current parent.
  copy->transform()->SetPositionAndRotation(position, rotation);
  if (!parent || !parent->gameObject()->isDetached()) World::AttachTree(copy);
  return copy;
}
