#pragma once
// The shop's catalogue records: one skin or one rope style. An entry's position in its array is
// its identity (it names its stored keys and is what the selection stores).
#include <cstdint>

#include "engine/Engine.h"
#include "game/shop/UnlockType.h"

template <class T>
class Reflector;
class Image;
class Texture;

struct ShopItem {
  UnlockType unlockType = UnlockType::Cash;
  int unlockLevel = 0;                    // RescueLevel: the level from which the video is offered
  std::uint8_t progressionPercent = 0;    // Progression: read from the store
  int price = 0;                          // Cash: coins
  bool unlocked = false;                  // read from the store
  Ref<GameObject> visual;                 // the preview model in the shop
  Ref<GameObject> lockedGraphic;          // lock overlay on the entry's button
  Ref<Image> SelectBtnImg;                // shows the selected or unselected sprite

  static void Reflect(Reflector<ShopItem>& r);
};

struct RopeItem {
  UnlockType unlockType = UnlockType::Cash;
  int unlockLevel = 0;
  std::uint8_t progressionPercent = 0;
  int price = 0;
  bool unlocked = false;
  Texture* ropeTexture = nullptr;
  Vector2 tiedRopeTextureTiling = Vector2::one;  // on the short rope tied to the boy
  Vector2 ropeTextureTiling = Vector2::one;      // on the level's ropes
  Ref<GameObject> lockedGraphic;
  Ref<Image> SelectBtnImg;

  static void Reflect(Reflector<RopeItem>& r);
};
