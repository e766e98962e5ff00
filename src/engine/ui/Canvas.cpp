#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/data/Reflect.h"
#include "engine/render/Screen.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace {
std::vector<Canvas*>& Enabled() {
  static std::vector<Canvas*> list;
  return list;
}

// Parents come before children and siblings go in child order; an inactive object cuts off its
// whole subtree.
template <class F>
void Walk(GameObject* go, F&& f) {
  if (!go->activeInHierarchy()) return;
  f(go);
  for (Transform* child : go->transform()->children()) Walk(child->gameObject(), f);
}
}  // namespace

void Canvas::Reflect(Reflector<Canvas>& r) {
  r.Field("renderMode", &Canvas::renderMode)
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("scaleMode", &Canvas::scaleMode)
      .Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("constantScaleFactor", &Canvas::constantScaleFactor);
}
HW_REGISTER_COMPONENT(Canvas)

void Canvas::OnEnable() {
  auto& list = Enabled();
  // The search keeps a repeated enable from listing a canvas twice.
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
  if (isRootCanvas()) PlaceOnScreen();
}

void Canvas::OnDisable() { std::erase(Enabled(), this); }

// Erasing again here leaves no dangling pointer in the list if OnDisable did not run; erasing an
// absent entry does nothing.
Canvas::~Canvas() { std::erase(Enabled(), this); }

bool Canvas::isRootCanvas() const {
  for (Transform* t = transform()->parent(); t; t = t->parent())
    if (t->gameObject()->GetComponent<Canvas>()) return false;
  return true;
}

Canvas* Canvas::rootCanvas() const {
  Canvas* root = const_cast<Canvas*>(this);
  for (Transform* t = transform()->parent(); t; t = t->parent())
    if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) root = c;
  return root;
}

float Canvas::scaleFactor() const {
  if (scaleMode == CanvasScaleMode::ConstantPixelSize) return constantScaleFactor > 0 ? constantScaleFactor : 1.0f;
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
  // With a 1600x600 screen, an 800x600 reference and match 0.5, the logs are 1 and 0, their blend
  // 0.5 and the factor about 1.41.
  const float logW = std::log2(static_cast<float>(Screen::width) / referenceResolution.x);
  const float logH = std::log2(static_cast<float>(Screen::height) / referenceResolution.y);
  return std::exp2(Mathf::Lerp(logW, logH, matchWidthOrHeight));
}

Vector2 Canvas::size() const {
  const float s = scaleFactor();
  return {static_cast<float>(Screen::width) / s, static_cast<float>(Screen::height) / s};
}

void Canvas::PlaceOnScreen() const {
  Transform* t = transform();
  const float s = scaleFactor();
  t->SetPositionAndRotation({Screen::width * 0.5f, Screen::height * 0.5f, 0}, Quaternion::identity);
  t->SetLocalScale({s, s, 1});
}

std::vector<Graphic*> Canvas::GraphicsInDrawOrder() const {
  std::vector<Graphic*> out;
  // Asked on every frame the pointer moves: no list per object on the way.
  Walk(gameObject(), [&](GameObject* go) {
    for (const auto& c : go->components())
      if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled()) out.push_back(g);
  });
  return out;
}

void Canvas::CollectDrawOrder(std::vector<Canvas*>& out) {
  out.clear();
  // Each one goes after those of its order or lower: stable, and with a handful of canvases
  // (several times a frame) no buffer for a stable sort to take from the heap.
  for (Canvas* c : Enabled()) {
    if (!c->isActiveAndEnabled() || c->destroyRequested() || !c->isRootCanvas()) continue;
    auto at = out.end();
    while (at != out.begin() && c->sortingOrder < (*(at - 1))->sortingOrder) --at;
    out.insert(at, c);
  }
}

std::vector<Canvas*> Canvas::DrawOrder() {
  std::vector<Canvas*> out;
  CollectDrawOrder(out);
  return out;
}

void Canvas::ForceUpdateCanvases() {
  // Runs several times a frame: the list keeps its capacity between runs (taken out while in
  // use, in case a layout gets here again).
  static std::vector<Canvas*> kept;
  std::vector<Canvas*> order = std::move(kept);
  CollectDrawOrder(order);
  for (Canvas* c : order) {
    const float scale = c->scaleFactor();
    if (c->laidOut_ && c->laidOutVersion_ == c->transform()->hierarchyVersion() && c->laidOutScale_ == scale &&
        c->laidOutWidth_ == Screen::width && c->laidOutHeight_ == Screen::height)
      continue;
    c->PlaceOnScreen();
    Walk(c->gameObject(), [](GameObject* go) {
      if (auto* rt = go->GetComponent<RectTransform>()) rt->Sync();
    });
    // Taken after the layout's own writes, which a second pass would repeat exactly.
    c->laidOut_ = true;
    c->laidOutVersion_ = c->transform()->hierarchyVersion();
    c->laidOutScale_ = scale;
    c->laidOutWidth_ = Screen::width;
    c->laidOutHeight_ = Screen::height;
  }
  kept = std::move(order);
}
