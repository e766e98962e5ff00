#pragma once
// What the painters share: the two programs, textures, meshes, the streaming batch and the
// fonts, plus small helpers for the fixed-function state each kind of draw needs.
#include "platform/desktop/FontCache.h"
#include "platform/desktop/GlBatch.h"
#include "platform/desktop/GlMeshes.h"
#include "platform/desktop/GlProgram.h"
#include "platform/desktop/GlTextures.h"

enum class BlendMode { Opaque, Alpha, Additive };

struct GlResources {
  GlProgram meshProgram;
  GlProgram batchProgram;
  GlTextures textures;
  GlMeshes meshes;
  GlBatch batch;
  FontCache fonts;
  bool fontsReady = false;

  // Blending and depth writes for `mode` (opaque writes depth, the others do not).
  static void SetBlend(BlendMode mode);
  static void BindTexture(unsigned texture);
  // The scene light on a program that has the lighting uniforms.
  static void SetLighting(GlProgram& p);
};
