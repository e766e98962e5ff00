/*
 * Paints 2D quads in framebuffer pixels with the batch program and vertex batch that GlResources
 * shares with other painters. Begin has to run before the drawing methods, since it sets the
 * viewport, projection and blending they rely on and the size DrawToast lays out against. Each
 * piece fills gl_.batch and goes through Flush with one texture, so whatever is drawn later covers
 * what came before.
 */
#include "platform/desktop/UiPainter.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/services/Toast.h"

void UiPainter::Begin(int width, int height) {
  width_ = width;
  height_ = height;
  glViewport(0, 0, width, height);
  // Draw order alone decides what is on top, and flat graphics must show from either side. Neither
  // state is restored here, so a later 3D pass has to set its own.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  GlProgram& p = gl_.batchProgram;
  p.Use();
  // One unit is one pixel with y upwards; the deep z range keeps graphics with a z offset or a
  // tilt from being clipped.
  p.Set("uViewProj", Matrix4x4::Ortho(0, static_cast<float>(width), 0, static_cast<float>(height), -10000, 10000));
  p.Set("uColor", Color::white);
  p.Set("uLit", 0);
  GlResources::SetBlend(BlendMode::Alpha);
}

void UiPainter::Flush(unsigned texture) {
  if (gl_.batch.vertices.empty()) return;
  GlResources::BindTexture(texture);
  gl_.batch.Flush();
}

void UiPainter::DrawCanvases(const std::vector<Canvas*>& canvases) {
  for (Canvas* canvas : canvases) {
    for (Graphic* g : canvas->GraphicsInDrawOrder()) {
      const Matrix4x4 m = g->transform()->localToWorldMatrix();
      if (auto* img = dynamic_cast<Image*>(g)) {
        const Color c = img->displayedColor();
        const Rect r = img->drawRect();
        if (c.a <= 0.001f || r.width <= 0 || r.height <= 0) continue;
        unsigned tex = img->sprite && img->sprite->texture ? gl_.textures.Get(img->sprite->texture) : 0;
        // An image without a texture becomes a plain rectangle: the white texture leaves just the
        // vertex colour.
        const Rect uv = tex ? img->sprite->uvRect() : Rect(0, 0, 1, 1);
        if (!tex) tex = gl_.textures.white();
        auto corner = [&](float x, float y, float u, float v) {
          return BatchVertex(m.MultiplyPoint3x4(Vector3(x, y, 0)), u, v, c);
        };
        gl_.batch.Quad(corner(r.xMin(), r.yMin(), uv.xMin(), uv.yMin()), corner(r.xMax(), r.yMin(), uv.xMax(), uv.yMin()),
                       corner(r.xMax(), r.yMax(), uv.xMax(), uv.yMax()), corner(r.xMin(), r.yMax(), uv.xMin(), uv.yMax()));
        // Flushing per image keeps the canvas order when neighbouring graphics use different
        // textures.
        Flush(tex);
      } else if (auto* text = dynamic_cast<Text*>(g)) {
        if (!gl_.fontsReady || text->text.empty() || text->displayedColor().a <= 0.001f) continue;
        FontCache::TextStyleIn style;
        style.font = text->font;
        style.fontSize = text->fontSize;
        // Length of the transformed x axis, meaning pixels per canvas unit: 2 on a canvas scaled
        // by 2, whatever its rotation.
        style.pixelsPerUnit = Vector3(m.m[0], m.m[1], m.m[2]).magnitude();
        style.color = text->color;
        style.tint = text->tint();
        FontCache::Quads quads;
        gl_.fonts.AppendText(text->parsed(), text->Layout(), style, m, gl_.textures.white(), quads);
        for (auto& [tex, verts] : quads) {
          // The glyphs of one text can lie on several textures, so each group replaces the batch
          // and is drawn by itself.
          gl_.batch.vertices = std::move(verts);
          Flush(tex);
        }
      }
    }
  }
}

void UiPainter::Panel(float x0, float y0, float x1, float y1, float radius, Color color) {
  // Capped at half the shorter side so that corners never overlap: a 100x40 panel asked for 30
  // gets 20, and its middle row shrinks to nothing.
  radius = std::min({radius, (x1 - x0) * 0.5f, (y1 - y0) * 0.5f});
  const float xs[4] = {x0, x0 + radius, x1 - radius, x1};
  const float ys[4] = {y0, y0 + radius, y1 - radius, y1};
  // Corners use the outer halves of the texture, while the middle row and column repeat its centre
  // line, so stretching does not distort the rounding.
  const float ts[4] = {0, 0.5f, 0.5f, 1};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      gl_.batch.Quad(BatchVertex({xs[i], ys[j], 0}, ts[i], ts[j], color),
                     BatchVertex({xs[i + 1], ys[j], 0}, ts[i + 1], ts[j], color),
                     BatchVertex({xs[i + 1], ys[j + 1], 0}, ts[i + 1], ts[j + 1], color),
                     BatchVertex({xs[i], ys[j + 1], 0}, ts[i], ts[j + 1], color));
  Flush(gl_.textures.panel());
}

void UiPainter::DrawToast(const ToastView& toast) {
  if (!gl_.fontsReady || toast.message.empty()) return;
  const float elapsed = ToastService::kShortDuration - toast.remaining;
  // Fades in over 0.15 s and out over 0.3 s; with 0.15 s remaining the toast is at 0.5.
  const float fade = std::clamp(std::min(toast.remaining / 0.3f, elapsed / 0.15f), 0.0f, 1.0f);
  if (fade <= 0) return;
  const float w = static_cast<float>(width_), h = static_cast<float>(height_);
  const float unit = std::min(w / 540.0f, h / 960.0f);  // the toast keeps its look on any window
  // A 1080x1920 window gives unit 2 and a 44 pixel font. At 270x480 unit is 0.5, but the 0.6 floor
  // keeps the text readable at 13.
  const float fontSize = std::round(22.0f * std::max(unit, 0.6f));
  const float pad = fontSize * 0.8f;
  const float maxText = w * 0.82f - 2 * pad;

  const ParsedText parsed = ParseRichText(toast.message, false);
  TextLayoutSettings s{"", fontSize, 1, TextAnchor::UpperCenter, true};
  // This first layout only measures the wrapped text; the panel is sized from it, and a second
  // layout places the glyphs in the final box.
  const Vector2 size = LayoutText(parsed, Rect(0, 0, maxText, 0), s).preferredSize;
  const float textW = std::min(size.x, maxText), textH = size.y;
  const float cx = w * 0.5f, bottom = h * 0.11f;
  const float x0 = cx - textW * 0.5f - pad, x1 = cx + textW * 0.5f + pad;
  const float y0 = bottom, y1 = bottom + textH + pad * 1.1f;
  Panel(x0 + 2, y0 - 3, x1 + 2, y1 - 3, (y1 - y0) * 0.5f, Color(0, 0, 0, 0.25f * fade));  // drop shadow
  Panel(x0, y0, x1, y1, (y1 - y0) * 0.5f, Color(0.10f, 0.10f, 0.12f, 0.88f * fade));

  const Rect box(cx - textW * 0.5f, y0 + pad * 0.55f, textW, textH);
  FontCache::TextStyleIn style;
  style.fontSize = fontSize;
  // The layout is already in pixels and is drawn with the identity matrix.
  style.pixelsPerUnit = 1;
  style.color = Color(1, 1, 1, fade);
  FontCache::Quads quads;
  gl_.fonts.AppendText(parsed, LayoutText(parsed, box, s), style, Matrix4x4::identity, gl_.textures.white(), quads);
  for (auto& [tex, verts] : quads) {
    gl_.batch.vertices = std::move(verts);
    Flush(tex);
  }
}
