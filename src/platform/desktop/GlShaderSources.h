#pragma once
// GLSL of the renderer. Written in the subset that GLSL 3.30 core and GLSL ES 3.00 share (no
// precision-dependent code, a precision statement in fragment shaders, explicit attribute
// locations, one colour output), so the same bodies serve a desktop context and a GLES 3.0 one
// with only the version line swapped.
namespace gl_shaders {

// Meshes: per-material colour and texture, the scene light when uLit is 1.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;

// Everything built on the CPU each frame (lines, trails, particles, sprites, text, UI):
// position, texture coordinate, vertex colour, and for lit strips the strip's side and
// towards-the-eye directions so a flat ribbon shades like a round rope.
extern const char* const kBatchVertex;
extern const char* const kBatchFragment;

}  // namespace gl_shaders
