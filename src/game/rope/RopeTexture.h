#pragma once
// The rope's own art: a twisted three-strand pattern, generated rather than shipped as a file.
// Rope templates name it as their line material's main texture.
class Texture;

namespace TQRope {

inline constexpr const char* kRopeTextureName = "rope_braid";
// Registers (once) and returns the generated texture.
Texture* RopeTexture();

}  // namespace TQRope
