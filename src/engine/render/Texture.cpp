/*
 * Keeps named textures and sprites in two registries that live until the program ends, and loads
 * data-file references through them. A lookup that misses registers a new entry, so one name keeps
 * giving the same object. Creating under a known name refills that object in place, so pointers
 * held elsewhere see the new content. File textures get only their size here, while generated ones
 * hold pixels or a function that paints them on first read.
 */
#include "engine/render/Texture.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <unordered_map>

#include "engine/core/Debug.h"
#include "engine/data/LoadContext.h"
#include "engine/render/AssetName.h"
#include "engine/scene/Loader.h"

namespace {
// The map owns through unique_ptr, so a rehash moves only the owners and the raw pointers handed
// out stay valid.
std::unordered_map<std::string, std::unique_ptr<Texture>>& Textures() {
  static std::unordered_map<std::string, std::unique_ptr<Texture>> map;
  return map;
}
std::unordered_map<std::string, std::unique_ptr<Sprite>>& Sprites() {
  static std::unordered_map<std::string, std::unique_ptr<Sprite>> map;
  return map;
}
// PNG stores integers most significant byte first; bytes 0, 0, 2, 0 give 512.
std::uint32_t BigEndian32(const unsigned char* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}
}  // namespace

// Writes width and height only on success, so on failure the caller's values stay as they were.
bool ReadPngSize(const std::string& path, int& width, int& height) {
  std::ifstream in(path, std::ios::binary);
  // 8 signature bytes, 4 of chunk length, 4 of chunk type, then width at 16 and height at 20.
  unsigned char head[24];
  if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (!std::equal(sig, sig + 8, head) || std::string(reinterpret_cast<char*>(head + 12), 4) != "IHDR")
    return false;
  const std::uint32_t w = BigEndian32(head + 16), h = BigEndian32(head + 20);
  // Sides above 32768 are refused, which also keeps the casts to int in range.
  if (w == 0 || h == 0 || w > 1u << 15 || h > 1u << 15) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

Texture* Texture::Get(const std::string& name) {
  auto& map = Textures();
  if (auto it = map.find(name); it != map.end()) return it->second.get();
  auto t = std::make_unique<Texture>();
  t->name = name;
  const std::string file = ContentPath("textures/" + name + ".png");
  // The name is checked first, so an unsuitable one never reaches the file system.
  if (IsSafeAssetName(name) && ReadPngSize(file, t->width, t->height)) {
    t->path = file;
  } else {
    Debug::LogWarning("texture \"" + name + "\": no textures/" + name + ".png and none generated");
  }
  // A miss is stored too, so the warning comes once per name.
  return (map[name] = std::move(t)).get();
}

Texture* Texture::Create(const std::string& name, int width, int height, std::vector<std::uint8_t> rgba) {
  auto& slot = Textures()[name];
  if (!slot) slot = std::make_unique<Texture>();
  Texture* t = slot.get();
  t->name = name;
  t->path.clear();
  // Drops a pending painter; otherwise the next Pixels() would overwrite the new content.
  t->paint_ = nullptr;
  t->width = std::max(0, width);
  t->height = std::max(0, height);
  // Fits the buffer to the size: 2 x 2 needs 16 bytes, short input is padded with transparent
  // black and extra bytes are cut.
  rgba.resize(static_cast<size_t>(t->width) * t->height * 4, 0);
  t->pixels = std::move(rgba);
  ++t->version;
  return t;
}

Texture* Texture::CreatePainted(const std::string& name, int width, int height,
                                std::function<std::vector<std::uint8_t>()> paint) {
  Texture* t = Create(name, 0, 0, {});  // no pixels yet: nothing to allocate
  t->width = std::max(0, width);
  t->height = std::max(0, height);
  t->paint_ = std::move(paint);
  return t;
}

const std::vector<std::uint8_t>& Texture::Pixels() const {
  if (!paint_) return pixels;
  // Textures are owned by the registry (never const objects); painting fills the cache.
  auto* self = const_cast<Texture*>(this);
  // Taken out before the call, so a painter that reads this same texture gets the current pixels
  // instead of recursing.
  const auto paint = std::move(self->paint_);
  self->paint_ = nullptr;
  self->pixels = paint();
  self->pixels.resize(static_cast<size_t>(width) * height * 4, 0);
  return pixels;
}

Texture* Texture::Solid(const std::string& name, int width, int height, Color color) {
  const Color32 c = color;
  std::vector<std::uint8_t> px(static_cast<size_t>(std::max(0, width)) * std::max(0, height) * 4);
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = c.r;
    px[i + 1] = c.g;
    px[i + 2] = c.b;
    px[i + 3] = c.a;
  }
  return Create(name, width, height, std::move(px));
}

// Looks without registering, unlike Get; a placeholder left by a failed Get counts as absent.
bool Texture::Exists(const std::string& name) {
  auto& map = Textures();
  auto it = map.find(name);
  return it != map.end() && !it->second->isPlaceholder();
}

Color Texture::GetPixel(int x, int y) const {
  // Going through Pixels() runs a pending painter before the emptiness test below.
  const std::vector<std::uint8_t>& pixels = Pixels();
  if (x < 0 || y < 0 || x >= width || y >= height || pixels.empty()) return Color::clear;
  // Row 0 is the bottom one; with width 4, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
  const size_t i = (static_cast<size_t>(y) * width + x) * 4;
  return Color32(pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]);
}

Sprite* Sprite::Get(const std::string& name) {
  auto& map = Sprites();
  if (auto it = map.find(name); it != map.end()) return it->second.get();
  auto s = std::make_unique<Sprite>();
  s->name = name;
  // The rect stays empty, so size() and uvRect() follow the texture even if it is filled later.
  s->texture = Texture::Get(name);
  return (map[name] = std::move(s)).get();
}

Sprite* Sprite::Create(const std::string& name, Texture* texture, Rect rect, Vector2 pivot,
                       float pixelsPerUnit) {
  auto& slot = Sprites()[name];
  if (!slot) slot = std::make_unique<Sprite>();
  Sprite* s = slot.get();
  s->name = name;
  s->texture = texture;
  s->rect = rect;
  s->pivot = pivot;
  s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
  return s;
}

Vector2 Sprite::size() const {
  if (rect.width > 0 && rect.height > 0) return rect.size();
  if (!texture) return {};
  return {static_cast<float>(texture->width), static_cast<float>(texture->height)};
}

// A rect at x 64, 32 wide, in a texture 128 wide gives u 0.5 and width 0.25. Without a usable rect
// or texture size it is the full 0..1 range, which also avoids dividing by zero.
Rect Sprite::uvRect() const {
  if (!texture || texture->width == 0 || texture->height == 0 || rect.width <= 0 || rect.height <= 0)
    return {0, 0, 1, 1};
  const float w = static_cast<float>(texture->width), h = static_cast<float>(texture->height);
  return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

namespace {
template <class T>
void LoadNamed(T*& v, const nlohmann::json& j, LoadContext& ctx, const char* kind) {
  if (j.is_null()) {
    v = nullptr;
    return;
  }
  if (!j.is_string()) ctx.Fail(std::string("expected ") + kind + ", got " + JsonKind(j));
  const std::string name = j.get<std::string>();
  // Checked before the lookup, since Get registers whatever name it is given.
  if (!IsSafeAssetName(name)) ctx.Fail("bad asset name \"" + name + "\"");
  v = T::Get(name);
}
}  // namespace

void FieldCodec<Texture*, void>::Load(Texture*& v, const nlohmann::json& j, LoadContext& ctx) {
  LoadNamed(v, j, ctx, "a texture name");
}
void FieldCodec<Sprite*, void>::Load(Sprite*& v, const nlohmann::json& j, LoadContext& ctx) {
  LoadNamed(v, j, ctx, "a sprite name");
}
