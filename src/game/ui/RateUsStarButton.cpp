/*
 * Passes the star's number on to UIManager::RateUs when pressed, and does nothing while there is
 * no UIManager.
 */
#include "game/ui/RateUsStarButton.h"

#include "engine/data/Reflect.h"
#include "game/ui/UIManager.h"

void RateUsStarButton::Reflect(Reflector<RateUsStarButton>& r) {
  r.Field("starCount", &RateUsStarButton::starCount).Method("Rate", &RateUsStarButton::Rate);
}
HW_REGISTER_COMPONENT(RateUsStarButton)

void RateUsStarButton::Rate() {
  if (UIManager* ui = UIManager::Instance) ui->RateUs(starCount);
}
