#pragma once
// The short rope knotted around the boy. It falls off him when he lands or dies; it can also
// fade out and remove itself (no one asks it to yet).
#include <memory>

#include "engine/Engine.h"

template <class T>
class Reflector;
class Material;
class MeshRenderer;
class Rigidbody;

class TiedRope : public Component {
 public:
  Ref<Rigidbody> rb;
  std::shared_ptr<Material> ropeMaterial;
  Ref<MeshRenderer> ropeMeshRenderer;
  float fadeDuration = 1.5f;
  Color originalColor = Color::white;  // only its alpha changes while fading

  static void Reflect(Reflector<TiedRope>& r);
  void Start() override;

  IEnumerator FadeOut();
};
