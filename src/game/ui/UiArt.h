#pragma once
// The screens' few shapes, drawn once at start so the panels need no image files: a rounded
// card, a coin, a star (filled and empty) and the two switch faces. Images name them in data
// ("ui_round", "ui_card", "ui_coin", "ui_star", "ui_star_empty", "ui_toggle_on", "ui_toggle_off").
#include "engine/Engine.h"

class UiArt : public Component {
 public:
  static void Reflect(Reflector<UiArt>& r);
  void Awake() override;
  // Registers the textures (once per run).
  static void Make();
};
