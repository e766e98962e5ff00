#pragma once
// The shop's rope styles as generated art: the plain braid plus coloured and patterned ropes.
// The catalogue names them "rope_style_<n>" as its entries' textures.
#include <string>

class Texture;

namespace ShopArt {

inline constexpr int kRopeStyleCount = 8;
std::string RopeStyleName(int index);
// Registers (once) all rope styles; style 0 is the rope's own braid.
void RegisterRopeStyles();
Texture* RopeStyle(int index);

}  // namespace ShopArt
