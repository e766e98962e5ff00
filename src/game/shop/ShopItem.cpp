/*
 * Lists by name the members of the skin and rope records that data can fill. The unlocked flag and
 * the progression percentage are left out, because the shop manager fills them from PlayerPrefs
 * when it loads.
 */
#include "game/shop/ShopItem.h"

#include "engine/data/Reflect.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"

void ShopItem::Reflect(Reflector<ShopItem>& r) {
  r.Field("unlockType", &ShopItem::unlockType)
      .Field("unlockLevel", &ShopItem::unlockLevel)
      .Field("price", &ShopItem::price)
      .Field("visual", &ShopItem::visual)
      .Field("lockedGraphic", &ShopItem::lockedGraphic)
      .Field("SelectBtnImg", &ShopItem::SelectBtnImg);
}

void RopeItem::Reflect(Reflector<RopeItem>& r) {
  r.Field("unlockType", &RopeItem::unlockType)
      .Field("unlockLevel", &RopeItem::unlockLevel)
      .Field("price", &RopeItem::price)
      .Field("ropeTexture", &RopeItem::ropeTexture)
      .Field("tiedRopeTextureTiling", &RopeItem::tiedRopeTextureTiling)
      .Field("ropeTextureTiling", &RopeItem::ropeTextureTiling)
      .Field("lockedGraphic", &RopeItem::lockedGraphic)
      .Field("SelectBtnImg", &RopeItem::SelectBtnImg);
}
