/*
 * Keeps one GL texture per game texture and remakes it when the texture's version moves on. Get
 * takes pixels from memory if there are some, otherwise from the PNG at the texture's path, and
 * hands them to Upload, which also serves the built-in textures. Creating and deleting both need
 * the GL context to be current.
 */
#include "platform/desktop/GlTextures.h"

#include <epoxy/gl.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Debug.h"
#include "engine/render/Texture.h"
#include "platform/desktop/MipChain.h"

namespace {
// stb_image gives rows top-down; textures keep them bottom-up so v = 0 is the bottom.
bool DecodePng(const std::string& path, PixelImage& out) {
  int w = 0, h = 0, n = 0;
  // The final 4 asks for RGBA whatever the file holds, so the row size below does not depend on n.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!data) return false;
  out.width = w;
  out.height = h;
  out.rgba.resize(static_cast<size_t>(w) * h * 4);
  const size_t row = static_cast<size_t>(w) * 4;
  // Flips the rows: in an image 4 high, decoded row 0 lands in row 3.
  for (int y = 0; y < h; ++y) std::memcpy(&out.rgba[static_cast<size_t>(h - 1 - y) * row], data + y * row, row);
  stbi_image_free(data);
  return true;
}
}  // namespace

GlTextures::~GlTextures() {
  for (auto& [t, e] : entries_)
    if (e.id) glDeleteTextures(1, &e.id);
  for (unsigned id : {white_, rope_, softDot_, softStrip_, panel_})
    if (id) glDeleteTextures(1, &id);
}

unsigned GlTextures::Upload(const PixelImage& image, bool repeat, bool smooth) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               image.rgba.data());
  const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  if (smooth) {
    // A 256 x 256 image has 65536 texels and still takes the CPU path; 512 x 256 goes to the
    // driver.
    if (static_cast<long>(image.width) * image.height <= kCpuMipMaxTexels) {
      const std::vector<PixelImage> levels = MipLevels(image);
      // Level 0 was uploaded above, so levels[0] becomes level 1. The chain must reach 1 x 1, or
      // the mipmapped filter below would see an incomplete texture.
      for (size_t i = 0; i < levels.size(); ++i)
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i + 1), GL_RGBA8, levels[i].width, levels[i].height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, levels[i].rgba.data());
    } else {
      glGenerateMipmap(GL_TEXTURE_2D);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  } else {
    // GL's default minifying filter expects mipmaps, so it has to be replaced for a texture that
    // has none.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  return id;
}

void GlTextures::CreateBuiltIns() {
  white_ = Upload(procedural::White(), true, false);
  rope_ = Upload(procedural::RopeStrands(), true, true);
  softDot_ = Upload(procedural::SoftDot(), false, true);
  softStrip_ = Upload(procedural::SoftStrip(), true, true);
  panel_ = Upload(procedural::RoundedPanel(), false, true);
}

unsigned GlTextures::Get(Texture* t) {
  if (!t || t->isPlaceholder()) return 0;
  Entry& e = entries_[t];
  // A failure is remembered as well, so a broken file is decoded and warned about once per
  // version, not on every draw.
  if (e.version == t->version && (e.id || e.failed)) return e.id;
  if (e.id) glDeleteTextures(1, &e.id);
  e = Entry{0, t->version, false};
  PixelImage img;
  if (!t->Pixels().empty()) {
    img.width = t->width;
    img.height = t->height;
    img.rgba = t->pixels;
  } else if (!t->path.empty() && DecodePng(t->path, img)) {
    // The decoded size is written back, so the texture reports its real dimensions from here on.
    t->width = img.width;
    t->height = img.height;
  } else {
    Debug::LogWarning("texture \"" + t->name + "\": cannot decode " + t->path);
    e.failed = true;
    return 0;
  }
  if (img.width <= 0 || img.height <= 0) {
    e.failed = true;
    return 0;
  }
  e.id = Upload(img, t->wrapMode == TextureWrapMode::Repeat, t->filterMode == FilterMode::Bilinear);
  return e.id;
}
