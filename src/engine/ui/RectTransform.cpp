/*
 * Works out where a UI element sits inside its parent and writes that to the object's Transform.
 * Sizes are computed on demand by rect(), which climbs through the parents, while positions are
 * stored and pushed out by Sync. Sync also works backwards: a Transform moved since the last Sync
 * becomes the new anchored position. The setters therefore call it before and after their change,
 * and GetWorldCorners and the point tests run SyncChain first.
 */
#include "engine/ui/RectTransform.h"

#include "engine/data/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

void RectTransform::Reflect(Reflector<RectTransform>& r) {
  r.Field("anchorMin", &RectTransform::anchorMin_)
      .Field("anchorMax", &RectTransform::anchorMax_)
      .Field("pivot", &RectTransform::pivot_)
      .Field("sizeDelta", &RectTransform::sizeDelta_)
      .Field("anchoredPosition", &RectTransform::anchoredPosition_);
}
HW_REGISTER_COMPONENT(RectTransform)

RectTransform* RectTransform::parentRect() const {
  // Looks at the direct parent only, so a plain Transform in between ends the chain.
  Transform* p = transform()->parent();
  return p ? parentRect_.Get(p->gameObject()) : nullptr;
}

Rect RectTransform::rect() const {
  Vector2 size;
  if (const Canvas* c = canvas_.Get(gameObject()); c && c->isRootCanvas()) {
    size = c->size();
  } else {
    const RectTransform* parent = parentRect();
    const Vector2 parentSize = parent ? parent->rect().size() : Vector2::zero;
    // With a parent 800 wide, anchors 0 to 1 and a sizeDelta of -20, the width is 800 * 1 - 20 =
    // 780. With equal anchors the parent drops out and sizeDelta is the size.
    size = Vector2::Scale(parentSize, anchorMax_ - anchorMin_) + sizeDelta_;
  }
  return Rect(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);
}

Vector2 RectTransform::AnchorReference() const {
  const RectTransform* parent = parentRect();
  if (!parent) return Vector2::zero;
  const Rect pr = parent->rect();
  // For a parent 800 wide with pivot 0.5, whose rect starts at -400, anchors 0.25 and 0.75 and an
  // own pivot of 0 give -400 + 800 * 0.25 = -200.
  return pr.position() + Vector2::Scale(pr.size(), anchorMin_ + Vector2::Scale(anchorMax_ - anchorMin_, pivot_));
}

void RectTransform::Sync() const {
  Transform* t = transform();
  if (const Canvas* c = canvas_.Get(gameObject()); c && c->isRootCanvas()) {
    c->PlaceOnScreen();
    return;
  }
  const Vector3 lp = t->localPosition();
  const Vector2 ref = AnchorReference();
  const bool moved = synced_ && (lp.x != lastLocal_.x || lp.y != lastLocal_.y);
  const bool written = !synced_ || anchoredPosition_.x != lastAnchored_.x || anchoredPosition_.y != lastAnchored_.y;
  // If both sides changed, the stored value wins over the Transform. The move is measured from the
  // present reference point, which is why the setters sync before they change the anchors.
  if (moved && !written) anchoredPosition_ = Vector2(lp.x, lp.y) - ref;
  const Vector3 want(ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, lp.z);
  if (want.x != lp.x || want.y != lp.y) t->SetLocalPosition(want);
  synced_ = true;
  lastAnchored_ = anchoredPosition_;
  lastLocal_ = t->localPosition();
}

void RectTransform::SyncChain() const {
  // Ancestors first: a child's world position depends on theirs.
  std::vector<const RectTransform*> chain;
  for (const RectTransform* r = this; r; r = r->parentRect()) chain.push_back(r);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->Sync();
}

Vector2 RectTransform::anchoredPosition() const {
  Sync();
  return anchoredPosition_;
}

// With the reference at 0 and a Transform moved from 10 to 50, a write of 10 would equal
// lastAnchored_ and lose to the move. The first Sync records 50, so 10 then counts as a change.
void RectTransform::SetAnchoredPosition(Vector2 v) {
  Sync();  // settle a pending move first, so this write wins
  anchoredPosition_ = v;
  Sync();
}

void RectTransform::SetAnchorMin(Vector2 v) {
  Sync();
  anchorMin_ = v;
  transform()->MarkHierarchyChanged();  // the rects below depend on it
  Sync();
}
void RectTransform::SetAnchorMax(Vector2 v) {
  Sync();
  anchorMax_ = v;
  transform()->MarkHierarchyChanged();
  Sync();
}
void RectTransform::SetPivot(Vector2 v) {
  Sync();
  pivot_ = v;
  transform()->MarkHierarchyChanged();
  Sync();
}
void RectTransform::SetSizeDelta(Vector2 v) {
  Sync();
  sizeDelta_ = v;
  transform()->MarkHierarchyChanged();
  Sync();
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - Vector2::Scale(sizeDelta_, pivot_); }
Vector2 RectTransform::offsetMax() const {
  return anchoredPosition() + Vector2::Scale(sizeDelta_, Vector2::one - pivot_);
}

// Moves the lower left corner and keeps the upper right one. With pivot 0.5, sizeDelta 100 and
// position 0, offsetMin is -50; setting -30 gives delta 20, sizeDelta 80 and position 10, so
// offsetMax stays 10 + 40 = 50.
void RectTransform::SetOffsetMin(Vector2 v) {
  const Vector2 delta = v - offsetMin();
  SetSizeDelta(sizeDelta_ - delta);
  SetAnchoredPosition(anchoredPosition_ + Vector2::Scale(delta, Vector2::one - pivot_));
}

void RectTransform::SetOffsetMax(Vector2 v) {
  const Vector2 delta = v - offsetMax();
  SetSizeDelta(sizeDelta_ + delta);
  SetAnchoredPosition(anchoredPosition_ + Vector2::Scale(delta, pivot_));
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const RectTransform* parent = parentRect();
  const Vector2 parentSize = parent ? parent->rect().size() : Vector2::zero;
  Vector2 d = sizeDelta_;
  const int i = static_cast<int>(axis);
  // Solves the size formula of rect() for sizeDelta: to be 300 wide over anchors spanning half of
  // an 800 wide parent takes 300 - 400 = -100.
  d[i] = size - parentSize[i] * (anchorMax_[i] - anchorMin_[i]);
  SetSizeDelta(d);
}

void RectTransform::GetLocalCorners(Vector3 corners[4]) const {
  const Rect r = rect();
  corners[0] = {r.xMin(), r.yMin(), 0};
  corners[1] = {r.xMin(), r.yMax(), 0};
  corners[2] = {r.xMax(), r.yMax(), 0};
  corners[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
  SyncChain();
  GetLocalCorners(corners);
  const Matrix4x4 m = transform()->localToWorldMatrix();
  for (int i = 0; i < 4; ++i) corners[i] = m.MultiplyPoint3x4(corners[i]);
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              const Camera* cam, Vector2& localPoint) {
  if (!rect) return false;
  rect->SyncChain();
  const Transform* t = rect->transform();
  // An element scaled to nothing (a closed panel) has no area to hit.
  const Vector3 s = t->lossyScale();
  if (Mathf::Abs(s.x) < 1e-6f || Mathf::Abs(s.y) < 1e-6f) return false;
  // Without a camera, screen pixels are world units, and the element's own depth keeps the point
  // level with it.
  Vector3 world(screenPoint.x, screenPoint.y, t->position().z);
  if (cam) {
    // Where the camera's ray meets the element's plane.
    const Ray ray = cam->ScreenPointToRay({screenPoint.x, screenPoint.y, 0});
    const Vector3 n = t->forward();
    const float denom = Vector3::Dot(ray.direction, n);
    // A ray running along the plane never meets it, and the division below would blow up.
    if (Mathf::Abs(denom) < 1e-8f) return false;
    const float d = Vector3::Dot(t->position() - ray.origin, n) / denom;
    if (d < 0) return false;
    world = ray.GetPoint(d);
  }
  const Vector3 local = t->InverseTransformPoint(world);
  localPoint = {local.x, local.y};
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint,
                                                        const Camera* cam) {
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, cam, local)) return false;
  const Rect r = rect->rect();
  // Edges count as inside, like the engines this mirrors.
  return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* cam, Vector3 worldPoint) {
  if (!cam) return {worldPoint.x, worldPoint.y};
  const Vector3 s = cam->WorldToScreenPoint(worldPoint);
  return {s.x, s.y};
}
