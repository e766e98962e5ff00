/*
 * Draws one world renderer per call and supplies the queue, transparency and sort point by which a
 * caller can order them. Draw chooses a path by the renderer's actual type: meshes use their own
 * GPU buffers and meshProgram, while the other kinds are rebuilt as world-space vertices in the
 * shared gl_.batch and drawn with batchProgram. Each path sets its program, blending and texture
 * again, so none depends on what was drawn before it. CameraView holds the camera values they all
 * read.
 */
#include "platform/desktop/WorldPainter.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/RichText.h"

namespace {

// Null when the renderer has no material; TintOf and ShaderOf then fall back to white and Lit.
const Material* MaterialOf(Renderer* r) { return r->sharedMaterial().get(); }
Color TintOf(const Material* m) { return m ? m->color : Color::white; }
ShaderKind ShaderOf(const Material* m) { return m ? m->shader : ShaderKind::Lit; }

// Additive wins over everything else. After that, a see-through tint is enough for blending: a Lit
// material with alpha 0.5 gives Alpha. blendByDefault is for shapes whose texture or vertex
// colours may be see-through although the material is not.
BlendMode BlendOf(const Material* m, bool blendByDefault) {
  const ShaderKind s = ShaderOf(m);
  if (s == ShaderKind::Additive) return BlendMode::Additive;
  if (s == ShaderKind::Transparent || blendByDefault || TintOf(m).a < 0.999f) return BlendMode::Alpha;
  return BlendMode::Opaque;
}

bool NamesRope(const Material* m) {
  if (!m) return false;
  std::string n = m->name;
  // The cast matters because tolower is undefined for negative char values, which non-ASCII names
  // can contain.
  for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return n.find("rope") != std::string::npos;
}

}  // namespace

CameraView CameraView::Of(const Camera& cam) {
  CameraView v;
  v.camera = &cam;
  v.viewProj = cam.projectionMatrix() * cam.worldToCameraMatrix();
  const Transform* t = cam.transform();
  v.view.eye = t->position();
  v.view.forward = t->forward();
  v.view.orthographic = cam.orthographic;
  v.right = t->right();
  v.up = t->up();
  // At least one pixel, so PixelsPerUnit stays above zero even for an empty viewport.
  v.pixelHeight = std::max(1.0f, cam.pixelRect().height);
  v.fieldOfView = cam.fieldOfView;
  v.orthographicSize = cam.orthographicSize;
  return v;
}

// How many screen pixels one world unit covers at `p`. An orthographic size of 5 on 1000 pixels
// gives 1000 / 10 = 100 at any distance. A 60 degree view gives about 86.6 at depth 10, and the
// depth floor of 0.05 covers points beside or behind the camera.
float CameraView::PixelsPerUnit(Vector3 p) const {
  if (view.orthographic) return pixelHeight / (2 * std::max(1e-3f, orthographicSize));
  const float depth = std::max(0.05f, Vector3::Dot(p - view.eye, view.forward));
  return pixelHeight / (2 * std::tan(fieldOfView * 0.5f * 3.14159265f / 180.0f) * depth);
}

// BlendOf sees only the material, so a line's end colours are checked here as well: an opaque
// material with a fading end still counts as transparent.
bool WorldPainter::IsTransparent(Renderer* r) {
  const Material* m = MaterialOf(r);
  if (dynamic_cast<MeshRenderer*>(r)) return BlendOf(m, false) != BlendMode::Opaque;
  if (auto* line = dynamic_cast<LineRenderer*>(r))
    return BlendOf(m, false) != BlendMode::Opaque || line->startColor.a < 0.999f || line->endColor.a < 0.999f;
  return true;  // trails fade out, particles, sprites and text have soft edges
}

int WorldPainter::Queue(Renderer* r) {
  const Material* m = MaterialOf(r);
  // A queue of 0 or more set on the material overrides the choice by transparency.
  if (m && m->renderQueue >= 0) return m->renderQueue;
  return IsTransparent(r) ? 3000 : 2000;
}

Vector3 WorldPainter::SortPoint(Renderer* r) {
  if (auto* mr = dynamic_cast<MeshRenderer*>(r)) return mr->bounds().center;
  // A line's points may lie far from its transform, so the middle between its two ends stands for
  // it. A line without points falls through to the transform.
  if (auto* line = dynamic_cast<LineRenderer*>(r); line && line->positionCount() > 0) {
    const auto pts = line->WorldPositions();
    return (pts.front() + pts.back()) * 0.5f;
  }
  return r->transform()->position();
}

// The draw methods cast the renderer without checking it again, so they depend on this dispatch.
// An unknown type draws nothing.
void WorldPainter::Draw(Renderer* r, const CameraView& cam) {
  if (dynamic_cast<MeshRenderer*>(r)) return DrawMesh(r, cam);
  if (dynamic_cast<LineRenderer*>(r) || dynamic_cast<TrailRenderer*>(r)) return DrawStrip(r, cam);
  if (dynamic_cast<ParticleSystem*>(r)) return DrawParticles(r, cam);
  if (dynamic_cast<SpriteRenderer*>(r)) return DrawSprite(r, cam);
  if (dynamic_cast<TextMesh*>(r)) return DrawTextMesh(r, cam);
}

// UiPainter puts its own projection into this same program, so the uniforms are set for every
// draw. Blending and texture are left to the caller.
void WorldPainter::UseBatch(const CameraView& cam, const Color& tint, bool lit) {
  GlProgram& p = gl_.batchProgram;
  p.Use();
  p.Set("uViewProj", cam.viewProj);
  p.Set("uColor", tint);
  p.Set("uLit", lit ? 1 : 0);
}

void WorldPainter::DrawMesh(Renderer* r, const CameraView& cam) {
  const auto* filter = r->GetComponent<MeshFilter>();
  const auto mesh = filter ? filter->sharedMesh() : nullptr;
  if (!mesh || mesh->triangles.empty()) return;
  const GlMeshes::Gpu& g = gl_.meshes.Get(mesh);
  const Material* m = MaterialOf(r);
  unsigned tex = m && m->mainTexture ? gl_.textures.Get(m->mainTexture) : 0;
  // White leaves the material colour unchanged, and it also covers a texture for which Get returns
  // 0.
  if (!tex) tex = gl_.textures.white();
  const Matrix4x4 model = r->transform()->localToWorldMatrix();
  const ShaderKind shader = ShaderOf(m);
  const Vector2 st = m ? m->mainTextureScale : Vector2::one;
  const Vector2 off = m ? m->mainTextureOffset : Vector2::zero;

  GlProgram& p = gl_.meshProgram;
  p.Use();
  p.Set("uModel", model);
  p.Set("uViewProj", cam.viewProj);
  // The inverse transpose keeps normals perpendicular under uneven scale: scaling x by 2 scales
  // the normal's x by 0.5.
  p.SetMat3("uNormalMatrix", model.inverse().transpose());
  p.Set("uTexST", st.x, st.y, off.x, off.y);
  p.Set("uColor", TintOf(m));
  // Transparent materials are lit as well; the remaining kinds show their plain colour.
  p.Set("uLit", shader == ShaderKind::Lit || shader == ShaderKind::Transparent ? 1 : 0);
  p.Set("uOrtho", cam.view.orthographic ? 1 : 0);
  p.Set("uEye", cam.view.eye);
  p.Set("uViewDir", cam.view.forward);
  GlResources::SetBlend(BlendOf(m, false));
  GlResources::BindTexture(tex);
  // Mirrored objects turn their triangles around.
  glFrontFace(model.determinant() < 0 ? GL_CCW : GL_CW);
  // Culling is on for meshes alone, because strips, sprites and text have to be visible from both
  // sides.
  glEnable(GL_CULL_FACE);
  glBindVertexArray(g.vao);
  glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
  // Unbinding keeps a later element buffer binding from being recorded in this mesh's vertex
  // array.
  glBindVertexArray(0);
  glDisable(GL_CULL_FACE);
}

void WorldPainter::DrawStrip(Renderer* r, const CameraView& cam) {
  const Material* m = MaterialOf(r);
  auto* line = dynamic_cast<LineRenderer*>(r);
  // Draw sends only lines and trails here, so a renderer that is not a line can be cast to a
  // trail. Trails also need the current time.
  std::vector<LineVertex> pts = line ? line->BuildVertices() : static_cast<TrailRenderer*>(r)->BuildVertices(Time::time);
  if (pts.size() < 2) return;
  const bool transparent = IsTransparent(r);
  Vector2 scale = m ? m->mainTextureScale : Vector2::one;
  Vector2 offset = m ? m->mainTextureOffset : Vector2::zero;
  unsigned tex = m && m->mainTexture ? gl_.textures.Get(m->mainTexture) : 0;
  // Besides materials named as rope, any opaque untextured line gets the strands; a trail gets
  // them only by name, since trails always count as transparent.
  if (!tex && (NamesRope(m) || (line && !transparent))) {
    // Untextured ropes get the built-in twisted strands, one twist every few widths whatever
    // the line's texture mode.
    tex = gl_.textures.rope();
    float dist = 0, width = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
      if (i) dist += Vector3::Distance(pts[i - 1].position, pts[i].position);
      // u becomes the distance along the line in world units, replacing what BuildVertices put
      // there.
      pts[i].u = dist;
      width += pts[i].width;
    }
    width = std::max(1e-3f, width / static_cast<float>(pts.size()));
    // With an average width of 0.1 this is 1 / 0.32 = 3.125 repeats per unit, so the pattern
    // repeats every 0.32 units.
    scale = {1.0f / (3.2f * width), 1.0f};
    offset = Vector2::zero;
  }
  if (!tex) tex = transparent ? gl_.textures.softStrip() : gl_.textures.white();

  gl_.batch.vertices.clear();
  // White is passed because UseBatch applies the material tint through uColor; giving it here too
  // would multiply it twice.
  AppendStrip(pts, cam.view, scale, offset, Color::white, gl_.batch.vertices);
  UseBatch(cam, TintOf(m), ShaderOf(m) == ShaderKind::Lit && !transparent);
  // Passing `transparent` turns on blending for fading end colours, which BlendOf cannot see.
  GlResources::SetBlend(BlendOf(m, transparent));
  GlResources::BindTexture(tex);
  gl_.batch.Flush();
}

void WorldPainter::DrawParticles(Renderer* r, const CameraView& cam) {
  auto* ps = static_cast<ParticleSystem*>(r);
  if (ps->particles().empty()) return;
  const Material* m = MaterialOf(r);
  const BlendMode blend = BlendOf(m, true);
  unsigned tex = m && m->mainTexture ? gl_.textures.Get(m->mainTexture) : 0;
  if (!tex) {
    // Glows and smoke are soft dots; plain (lit or unlit) bits like confetti are paper squares.
    const ShaderKind s = ShaderOf(m);
    tex = s == ShaderKind::Additive || s == ShaderKind::Transparent ? gl_.textures.softDot() : gl_.textures.white();
  }
  struct Item {
    float depth;
    Vector3 pos;
    // Points into the system's own particle list, which must stay unchanged until the billboards
    // are built.
    const Particle* p;
  };
  std::vector<Item> items;
  items.reserve(ps->particles().size());
  for (const Particle& p : ps->particles()) {
    const Vector3 pos = ps->WorldPosition(p);
    items.push_back({Vector3::Dot(pos - cam.view.eye, cam.view.forward), pos, &p});
  }
  // Alpha blending depends on order, so the farthest particles go first. Additive blending only
  // sums, so sorting would change nothing.
  if (blend == BlendMode::Alpha)
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
  gl_.batch.vertices.clear();
  for (const Item& it : items)
    AppendBillboard(it.pos, it.p->size, it.p->rotation, cam.right, cam.up, it.p->color, Rect(0, 0, 1, 1),
                    gl_.batch.vertices);
  UseBatch(cam, TintOf(m), false);
  GlResources::SetBlend(blend);
  GlResources::BindTexture(tex);
  gl_.batch.Flush();
}

void WorldPainter::DrawSprite(Renderer* r, const CameraView& cam) {
  auto* sr = static_cast<SpriteRenderer*>(r);
  if (!sr->sprite) return;
  const Vector2 size = sr->size();
  if (size.x <= 0 || size.y <= 0) return;
  unsigned tex = sr->sprite->texture ? gl_.textures.Get(sr->sprite->texture) : 0;
  if (!tex) tex = gl_.textures.white();
  const Material* m = MaterialOf(r);
  const Vector2 pivot = sr->sprite->pivot;
  // Puts the pivot at the object's origin: a 2x4 sprite with pivot (0.5, 0) spans x from -1 to 1
  // and y from 0 to 4.
  const float x0 = -pivot.x * size.x, y0 = -pivot.y * size.y, x1 = x0 + size.x, y1 = y0 + size.y;
  Rect uv = sr->sprite->uvRect();
  float u0 = uv.xMin(), u1 = uv.xMax(), v0 = uv.yMin(), v1 = uv.yMax();
  // Flipping swaps texture coordinates rather than corners, so the sprite keeps its outline even
  // with an off-centre pivot.
  if (sr->flipX) std::swap(u0, u1);
  if (sr->flipY) std::swap(v0, v1);
  const Matrix4x4 model = r->transform()->localToWorldMatrix();
  auto corner = [&](float x, float y, float u, float v) {
    return BatchVertex(model.MultiplyPoint3x4(Vector3(x, y, 0)), u, v, sr->color);
  };
  gl_.batch.vertices.clear();
  gl_.batch.Quad(corner(x0, y0, u0, v0), corner(x1, y0, u1, v0), corner(x1, y1, u1, v1), corner(x0, y1, u0, v1));
  UseBatch(cam, TintOf(m), false);
  GlResources::SetBlend(BlendOf(m, true));
  GlResources::BindTexture(tex);
  gl_.batch.Flush();
}

void WorldPainter::DrawTextMesh(Renderer* r, const CameraView& cam) {
  auto* tm = static_cast<TextMesh*>(r);
  if (!gl_.fontsReady || tm->text.empty()) return;
  const ParsedText parsed = ParseRichText(tm->text, true);
  const float fontSize = static_cast<float>(tm->effectiveFontSize());
  TextLayoutSettings s{tm->font, fontSize, tm->lineSpacing, TextAnchor::UpperLeft, false};
  // A first layout in an empty rect finds the text's size; the anchored box is built from it, and
  // a second layout places the lines inside.
  const Vector2 size = LayoutText(parsed, Rect(), s).preferredSize;
  // If AnchorX gives 0.5 for a text 40 wide, the box starts at -20 and the origin falls in its
  // middle.
  const Rect box(-size.x * AnchorX(tm->anchor), -size.y * AnchorY(tm->anchor), size.x, size.y);
  s.alignment = static_cast<TextAnchor>(static_cast<int>(tm->alignment));  // the upper row, by alignment
  const TextLayoutResult layout = LayoutText(parsed, box, s);

  // One line is characterSize * fontSize / 10 world units.
  const float unit = tm->characterSize * 0.1f * fontSize / std::max(1e-3f, gl_.fonts.LineHeight(tm->font, fontSize));
  const Matrix4x4 toWorld = r->transform()->localToWorldMatrix() * Matrix4x4::Scale(Vector3(unit, unit, 1));
  FontCache::TextStyleIn style;
  style.font = tm->font;
  style.fontSize = fontSize;
  // Pixels per world unit, times world units per layout unit, times the object's own scale: the
  // on-screen size of one layout unit.
  style.pixelsPerUnit = cam.PixelsPerUnit(r->transform()->position()) * unit * r->transform()->lossyScale().y;
  style.color = tm->color;
  FontCache::Quads quads;
  gl_.fonts.AppendText(parsed, layout, style, toWorld, gl_.textures.white(), quads);
  const Material* m = MaterialOf(r);
  UseBatch(cam, TintOf(m), false);
  GlResources::SetBlend(BlendOf(m, true));
  for (auto& [tex, verts] : quads) {
    // Each texture needs its own draw, so its vertices replace the previous group in the batch.
    gl_.batch.vertices = std::move(verts);
    GlResources::BindTexture(tex);
    gl_.batch.Flush();
  }
}

void WorldPainter::DrawDebugLines(const std::vector<DebugLine>& lines, const CameraView& cam) {
  if (lines.empty()) return;
  gl_.batch.vertices.clear();
  for (const DebugLine& l : lines) {
    // Two vertices per line, both sampling the middle of the white texture so that only the line's
    // colour shows.
    gl_.batch.vertices.emplace_back(l.from, 0.5f, 0.5f, l.color);
    gl_.batch.vertices.emplace_back(l.to, 0.5f, 0.5f, l.color);
  }
  UseBatch(cam, Color::white, false);
  GlResources::SetBlend(BlendMode::Alpha);
  GlResources::BindTexture(gl_.textures.white());
  // Debug lines show through solid objects. The test is switched on again afterwards because the
  // other world drawing here does not enable it itself.
  glDisable(GL_DEPTH_TEST);
  gl_.batch.Flush(true);
  glEnable(GL_DEPTH_TEST);
}
