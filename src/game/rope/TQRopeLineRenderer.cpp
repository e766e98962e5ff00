/*
 * Draws the segment chain as a line and splits it in two when a segment is cut. Update copies the
 * segment positions into the line renderer each frame unless keepLastRender holds the old picture.
 * Cut checks that a split is possible, hands the run from the cut segment downwards to a new rope
 * object, and keeps the rest here with a fresh end point. It also starts the short drawing pause,
 * which a coroutine ends by clearing keepLastRender. Restyling and fading act on the line's
 * material and leave the chain alone.
 */
#include "game/rope/TQRopeLineRenderer.h"

#include <algorithm>

#include "engine/data/Reflect.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "game/addons/PrefsKeys.h"
#include "game/managers/GameManager.h"
#include "game/managers/LevelManager.h"
#include "game/rope/TQRopePiece.h"
#include "game/shop/ShopManager.h"
#include "physics/ConfigurableJoint.h"
#include "physics/Rigidbody.h"
#include "platform/store/PlayerPrefs.h"

namespace TQRope {

void TQRopeLineRenderer::Reflect(Reflector<TQRopeLineRenderer>& r) {
  r.Base<TQRope>()
      .Field("m_LineRenderer", &TQRopeLineRenderer::m_LineRenderer)
      .Field("m_LineWidth", &TQRopeLineRenderer::m_LineWidth)
      .Field("fadeDuration", &TQRopeLineRenderer::fadeDuration)
      .Field("originalColor", &TQRopeLineRenderer::originalColor)
      .Field("keepLastRender", &TQRopeLineRenderer::keepLastRender)
      .Method("UpdateRopeTexture", &TQRopeLineRenderer::UpdateRopeTexture)
      .Method("DesapearRope", &TQRopeLineRenderer::DesapearRope);
}

// Does not call TQRope::Start, so the one-second wait that sets canCut there does not run for this
// class.
void TQRopeLineRenderer::Start() {
  if (m_LineRenderer) {
    m_LineRenderer->startWidth = m_LineWidth;
    m_LineRenderer->endWidth = m_LineWidth;
  }
  if (intializePieces) InitializeRope();
}

void TQRopeLineRenderer::InitializeRope() {
  TQRope::InitializeRope();
  if (!m_LineRenderer) return;
  m_LineRenderer->SetSharedMaterial(ropeMaterial);
  if (pieces.empty()) {
    m_LineRenderer->SetEnabled(false);
    return;
  }
  std::vector<Vector3> points;
  points.reserve(pieces.size());
  for (auto& piece : pieces) points.push_back(piece->position());
  m_LineRenderer->SetPositionCount(static_cast<int>(points.size()));
  m_LineRenderer->SetPositions(points);
}

void TQRopeLineRenderer::Update() {
  if (keepLastRender) return;
  // Has to precede the drawing below, which reads positions without a null check.
  std::erase_if(pieces, [](const Ref<Transform>& p) { return !p; });
  if (!m_LineRenderer) return;
  if (pieces.empty()) {
    m_LineRenderer->SetEnabled(false);
    return;
  }
  // One point beyond each end so the drawn rope reaches past its outermost segments.
  const size_t n = pieces.size();
  std::vector<Vector3>& points = linePoints_;  // kept between frames: no allocation per frame
  // Three segments give five points: indices 1 to 3 are the segments, 0 and 4 the extensions. The
  // extensions follow the up axis of the outer segments, by one spacing each.
  points.resize(n + 2);
  points[0] = pieces.front()->position() + pieces.front()->up() * distance;
  for (size_t i = 0; i < n; ++i) points[i + 1] = pieces[i]->position();
  points[n + 1] = pieces.back()->position() - pieces.back()->up() * distance;
  m_LineRenderer->SetPositionCount(static_cast<int>(n + 2));
  m_LineRenderer->SetPositions(points);
}

// Splits the chain in front of the given segment, which becomes the first of the cut-off part. A
// null or foreign segment, a chain of fewer than two or a rope not yet cuttable is ignored. These
// checks and the template check come before any change, so a refused cut leaves the rope whole.
void TQRopeLineRenderer::Cut(Transform* piece) {
  auto it = std::find_if(pieces.begin(), pieces.end(),
                         [piece](const Ref<Transform>& p) { return piece && p.get() == piece; });
  if (it == pieces.end() || pieces.size() < 2 || !canCut) return;
  LevelManager* levels = LevelManager::Instance;
  if (!levels || !levels->ropeCutPrefab) {
    Debug::LogWarning("rope \"" + gameObject()->name + "\": no cut-rope template, cut ignored");
    return;
  }
  GameManager* game = GameManager::Instance;

  const auto k = it - pieces.begin();
  // With ten segments and a cut at index 4, upper takes 0 to 3 and lower takes 4 to 9.
  std::vector<Ref<Transform>> upper(pieces.begin(), it);
  std::vector<Ref<Transform>> lower(it, pieces.end());

  for (auto& p : pieces) {
    if (!p) continue;
    if (auto* body = p->GetComponent<Rigidbody>()) {
      body->SetIsKinematic(false);
      body->SetDrag(1.0f);
    }
  }
  Transform* cutPiece = pieces[k].get();
  // The cutter reads this flag after Cut returns to learn whether the cut was accepted, and passes
  // over the segment from then on.
  if (auto* segment = cutPiece->GetComponent<TQRopePiece>()) segment->IsCut = true;
  // This joint held the segment to its upper neighbour, or to the start point at index 0.
  // InitializeRope on the new part connects it to that part's start point.
  if (auto* joint = cutPiece->GetComponent<ConfigurableJoint>()) joint->SetConnectedBody(nullptr);

  const Vector3 cutAt = lower.front()->position();
  Transform* container = game ? game->ropesConatinerTrans.get() : nullptr;
  GameObject* partObject = Instantiate(levels->ropeCutPrefab.get(), cutAt, Quaternion::identity, container);
  TQRopeLineRenderer* part = partObject ? partObject->GetComponent<TQRopeLineRenderer>() : nullptr;
  if (game && part) game->ropes.push_back(part);

  // Listeners run in the middle of the split: this rope still lists the whole chain, and the new
  // part has not yet received its segments.
  OnCut.Invoke(this, part);
  // Passes on the old end point, so it must run before endPoint is replaced below.
  if (part) part->InitializeRope(lower, this, endPoint.get());

  GameObject* freshEnd =
      endPointPrefab ? Instantiate(endPointPrefab.get(), cutAt, Quaternion::identity, transform()) : nullptr;
  endPoint = freshEnd ? freshEnd->transform() : nullptr;

  CutDelay(upper);

  pieces.clear();
  pieces = std::move(upper);
  // Happens when the first segment was cut (index 0): everything went to the new part and nothing
  // is left to draw or hold.
  if (pieces.empty()) {
    Destroy(gameObject());
    return;
  }
  if (endPoint && pieces.back()) {
    if (auto* joint = endPoint->GetComponent<Joint>())
      joint->SetConnectedBody(pieces.back()->GetComponent<Rigidbody>());
  }
}

void TQRopeLineRenderer::CutDelay(const std::vector<Ref<Transform>>& newPieces) {
  (void)newPieces;
  keepLastRender = true;
  // A second cut inside the window restarts it.
  if (freezeTimer_) StopCoroutine(freezeTimer_);
  // The handle is kept so that a later cut can stop this timer; otherwise the older one would end
  // the newer pause early.
  freezeTimer_ = StartCoroutine(KeepRenderFor(kCutFreezeSeconds));
}

IEnumerator TQRopeLineRenderer::KeepRenderFor(float seconds) {
  co_await WaitForSeconds(seconds);
  keepLastRender = false;
}

void TQRopeLineRenderer::UpdateRopeTexture() {
  const int index = PlayerPrefs::GetInt(AddOns::PrefsKeys::SelectedRopeIndex, 0);
  // Without a shop (or with a stale index) the template's texture stays.
  ShopManager* shop = ShopManager::Instance;
  // Valid indices run from 0 to size - 1, so an empty shop list also ends here.
  if (!shop || index < 0 || index >= static_cast<int>(shop->shopRopes.size())) return;
  ApplyRopeStyle(shop->shopRopes[index].ropeTexture, shop->shopRopes[index].ropeTextureTiling);
}

void TQRopeLineRenderer::ApplyRopeStyle(Texture* ropeTexture, Vector2 ropeTextureTiling) {
  if (!m_LineRenderer) return;
  auto material = m_LineRenderer->material();
  material->mainTexture = ropeTexture;
  material->mainTextureScale = ropeTextureTiling;
}

void TQRopeLineRenderer::DesapearRope() { StartCoroutine(FadeOut()); }

IEnumerator TQRopeLineRenderer::FadeOut() {
  Debug::Log("Fading..");
  float elapsed = 0.0f;
  float alpha = 1.0f;
  while (alpha > 0.0f) {
    // With a fadeDuration of 2, alpha is 0.75 after 0.5 seconds and 0 from 2 seconds on. A
    // duration of zero or less gives 0 in the first pass, which avoids the division and still ends
    // the loop.
    alpha = 1.0f - (fadeDuration > 0.0f ? Mathf::Clamp01(elapsed / fadeDuration) : 1.0f);
    if (m_LineRenderer)
      m_LineRenderer->material()->color = Color(originalColor.r, originalColor.g, originalColor.b, alpha);
    elapsed += Time::deltaTime;
    co_await NextFrame();
  }
  if (m_LineRenderer) m_LineRenderer->material()->color.a = 0.0f;
  Destroy(gameObject());
}

}  // namespace TQRope

HW_REGISTER_COMPONENT(TQRope::TQRopeLineRenderer)
