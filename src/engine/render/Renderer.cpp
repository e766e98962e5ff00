/*
 * Keeps the list of enabled renderers and gives each renderer a private material on demand.
 * OnEnable and OnDisable maintain the list that All() exposes by reference, so a caller whose loop
 * may enable or disable renderers should iterate a copy.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/data/Reflect.h"

namespace {
std::vector<Renderer*>& List() {
  static std::vector<Renderer*> list;
  return list;
}
}  // namespace

void Renderer::Reflect(Reflector<Renderer>& r) {
  r.Field("material", &Renderer::material_).Field("sortingOrder", &Renderer::sortingOrder);
}

void Renderer::OnEnable() {
  auto& list = List();
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Renderer::OnDisable() { std::erase(List(), this); }

// Covers destruction without a prior OnDisable, which would leave a dangling pointer in the list.
Renderer::~Renderer() { std::erase(List(), this); }

const std::vector<Renderer*>& Renderer::All() { return List(); }

std::shared_ptr<Material> Renderer::material() {
  if (!ownsMaterial_) {
    material_ = material_ ? material_->Instantiate() : Material::Create("Default-Material (Instance)");
    ownsMaterial_ = true;
  }
  return material_;
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
  material_ = std::move(m);
  ownsMaterial_ = false;
}
