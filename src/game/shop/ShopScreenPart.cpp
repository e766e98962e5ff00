/*
 * Switches off the object it sits on when Hide, registered by name, is called.
 */
#include "game/shop/ShopScreenPart.h"

#include "engine/data/Reflect.h"

void ShopScreenPart::Reflect(Reflector<ShopScreenPart>& r) { r.Method("Hide", &ShopScreenPart::Hide); }
HW_REGISTER_COMPONENT(ShopScreenPart)

void ShopScreenPart::Hide() { gameObject()->SetActive(false); }
