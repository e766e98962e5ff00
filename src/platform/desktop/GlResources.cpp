#include "platform/desktop/GlResources.h"

#include <epoxy/gl.h>

void GlResources::SetBlend(BlendMode mode) {
  switch (mode) {
    case BlendMode::Opaque:
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
      break;
    case BlendMode::Alpha:
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
      break;
    case BlendMode::Additive:
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      glDepthMask(GL_FALSE);
      break;
  }
}

void GlResources::BindTexture(unsigned texture) {
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
}

void GlResources::SetLighting(GlProgram& p) {
  // A high sun from the upper left, in front of the scene; a cool sky and a warm
  // bounce from below keep the shadowed sides readable.
  p.Set("uLightDir", Vector3(0.35f, -0.85f, 0.40f).normalized());
  p.Set("uLightColor", Vector3(0.72f, 0.70f, 0.66f));
  p.Set("uSky", Vector3(0.60f, 0.64f, 0.71f));
  p.Set("uGround", Vector3(0.42f, 0.39f, 0.37f));
  p.Set("uSpecular", 0.22f);
}
