/*
 * Ties the rope pop-up's four references to text names through the reflector and registers the
 * component type.
 */
#include "game/shop/RopePopUpPanel.h"

#include "engine/data/Reflect.h"
#include "engine/ui/Text.h"

void RopePopUpPanel::Reflect(Reflector<RopePopUpPanel>& r) {
  r.Field("CashUnlockBtn", &RopePopUpPanel::CashUnlockBtn)
      .Field("VideoUnlockBtn", &RopePopUpPanel::VideoUnlockBtn)
      .Field("InfoText", &RopePopUpPanel::InfoText)
      .Field("btnText", &RopePopUpPanel::btnText);
}
HW_REGISTER_COMPONENT(RopePopUpPanel)
