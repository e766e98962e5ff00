#pragma once
// Base of everything the renderer draws in the world. Enabled renderers on active objects are
// listed for the render backend.
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/render/Material.h"

class Renderer : public Component {
 public:
  int sortingOrder = 0;  // among transparent renderers: higher draws later

  static void Reflect(Reflector<Renderer>& r);
  void OnEnable() override;
  void OnDisable() override;
  ~Renderer() override;

  // This renderer's own copy of its material, made on first use from the shared one (a default
  // material when none is set). Later changes to the shared material no longer reach it.
  std::shared_ptr<Material> material();
  // The material drawn with: the own copy once made, else the shared template (may be empty).
  const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
  // Assigning either way replaces what is drawn; material() copies it again on next use.
  void SetSharedMaterial(std::shared_ptr<Material> m);
  void SetMaterial(std::shared_ptr<Material> m) { SetSharedMaterial(std::move(m)); }
  bool hasInstanceMaterial() const { return ownsMaterial_; }

  // Enabled renderers on active objects, in the order they were enabled.
  static const std::vector<Renderer*>& All();

 private:
  std::shared_ptr<Material> material_;
  bool ownsMaterial_ = false;
};
