/*
 * Works out two kinds of trouble from a level's components alone: ropes that ask for too many
 * segments, and colliders with no extent. BeforeBuild reads only the rope lengths, so it can
 * refuse a level before its first frame builds anything. Both return an empty list or a single
 * line.
 */
#include "game/run/LevelLimits.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/rope/TQRope.h"
#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "physics/SphereCollider.h"

namespace LevelLimits {

namespace {

constexpr size_t kMaxListed = 5;  // further colliders of the same kind are counted, not listed

std::string NameBelow(const Transform* t, const Transform* root) {
  std::string path;
  for (; t && t != root; t = t->parent()) path = t->gameObject()->name + (path.empty() ? "" : "/" + path);
  return path.empty() ? "(level root)" : path;
}

// Takes absolute values because a mirrored object has a negative scale and still has a size.
float Smallest(const Vector3& v) { return std::min({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

}  // namespace

std::vector<std::string> BeforeBuild(GameObject* level) {
  double segments = 0;
  for (const TQRope::TQRope* rope : level->GetComponentsInChildren<TQRope::TQRope>(true))
    segments += std::ceil(std::max(0.0f, rope->length));
  if (segments <= kMaxSegmentsInAll) return {};
  return {fmt::format("its ropes ask for {:.0f} segments in all; a level may have at most {:.0f}", segments,
                      kMaxSegmentsInAll)};
}

std::vector<std::string> ZeroSizeColliders(GameObject* level) {
  std::vector<std::string> names;
  size_t count = 0;
  const Transform* root = level->transform();
  for (Collider* c : level->GetComponentsInChildren<Collider>(true)) {
    const Vector3 scale = c->transform()->lossyScale();
    // Collider kinds not handled below keep this 1 and are never reported.
    float extent = 1;
    // A box needs all three sides. A sphere goes by its largest scale, so (0, 1, 1) leaves it its
    // full radius, while the same scale brings a capsule to zero.
    if (const auto* box = dynamic_cast<const BoxCollider*>(c))
      extent = Smallest(Vector3::Scale(box->size(), scale));
    else if (const auto* sphere = dynamic_cast<const SphereCollider*>(c))
      extent = sphere->radius() * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(c))
      extent = capsule->radius() * Smallest(scale);
    if (extent > 0) continue;
    if (++count <= kMaxListed) names.push_back("\"" + NameBelow(c->transform(), root) + "\"");
  }
  if (count == 0) return {};
  std::string list;
  for (const std::string& n : names) list += (list.empty() ? "" : ", ") + n;
  // With 7 such colliders, five are named and " and 2 more" follows.
  if (count > kMaxListed) list += fmt::format(" and {} more", count - kMaxListed);
  return {fmt::format("{} collider{} of zero size, which nothing can touch: {}", count, count == 1 ? "" : "s", list)};
}

}  // namespace LevelLimits
