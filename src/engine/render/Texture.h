#pragma once
// Image assets. A texture is named: content/textures/<name>.png, or registered by the game when
// it generates one. Assets live for the whole run; components point at them by name in data.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/data/EnumTraits.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/AssetCodec.h"

enum class TextureWrapMode { Repeat = 0, Clamp = 1 };
enum class FilterMode { Point = 0, Bilinear = 1 };
HW_ENUM_NAMES(TextureWrapMode, {"Repeat", 0}, {"Clamp", 1})
HW_ENUM_NAMES(FilterMode, {"Point", 0}, {"Bilinear", 1})

class Texture {
 public:
  std::string name;
  std::string path;                 // file to decode; empty for generated textures
  int width = 0;                    // 0 until known (PNG headers are read at lookup)
  int height = 0;
  std::vector<std::uint8_t> pixels; // RGBA8 rows bottom-up; empty for file textures (and painted
                                    // ones until Pixels() is first called)
  TextureWrapMode wrapMode = TextureWrapMode::Repeat;
  FilterMode filterMode = FilterMode::Bilinear;
  int version = 0;                  // bumped on every change so a renderer can re-upload

  // The registered texture of that name, else the PNG of that name in content/textures, else
  // an empty placeholder (with a warning) that a later Create fills in.
  static Texture* Get(const std::string& name);
  // Registers (or refills) a generated texture; `rgba` holds width * height RGBA8 pixels.
  static Texture* Create(const std::string& name, int width, int height, std::vector<std::uint8_t> rgba);
  // Registers a generated texture whose pixels `paint` makes the first time they are read
  // (Pixels(), GetPixel): art nobody draws, as in a headless run, is never painted.
  static Texture* CreatePainted(const std::string& name, int width, int height,
                                std::function<std::vector<std::uint8_t>()> paint);
  // The pixels, painted first if they are still pending.
  const std::vector<std::uint8_t>& Pixels() const;
  bool painted() const { return !paint_; }
  // A one-colour texture, handy for generated art and tests.
  static Texture* Solid(const std::string& name, int width, int height, Color color);
  static bool Exists(const std::string& name);

  Color GetPixel(int x, int y) const;  // clear outside or when no pixels are held
  bool isPlaceholder() const { return path.empty() && pixels.empty() && width == 0; }

 private:
  std::function<std::vector<std::uint8_t>()> paint_;
};

// Reads the size from a PNG header; false when the file is missing or not a PNG.
bool ReadPngSize(const std::string& path, int& width, int& height);

// A region of a texture used by images and sprite renderers.
class Sprite {
 public:
  std::string name;
  Texture* texture = nullptr;
  Rect rect;                  // pixels inside the texture; empty = the whole texture
  Vector2 pivot{0.5f, 0.5f};  // normalised inside rect
  float pixelsPerUnit = 100;

  // A registered sprite, else a sprite over the whole texture of that name.
  static Sprite* Get(const std::string& name);
  static Sprite* Create(const std::string& name, Texture* texture, Rect rect = {},
                        Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100);

  // Size in pixels (zero while the texture's size is unknown).
  Vector2 size() const;
  // Texture coordinates (0..1) of the region.
  Rect uvRect() const;
};

HW_NAMED_ASSET_CODEC(Texture, "a texture name")
HW_NAMED_ASSET_CODEC(Sprite, "a sprite name")
