#pragma once
// Colour and alpha tweens of a material (a renderer's own copy from material()). The tween
// stops when the material is released; Tweens::Kill(material.get()) ends it.
#include <memory>

#include "engine/tween/Tween.h"

class Material;

Tweener<Color> DOColor(const std::shared_ptr<Material>& m, Color to, float duration);
Tweener<float> DOFade(const std::shared_ptr<Material>& m, float toAlpha, float duration);
