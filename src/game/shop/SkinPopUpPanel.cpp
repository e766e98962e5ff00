/*
 * Binds the pop-up's buttons and texts to data under their field names; it has no behaviour of its
 * own.
 */
#include "game/shop/SkinPopUpPanel.h"

#include "engine/data/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

void SkinPopUpPanel::Reflect(Reflector<SkinPopUpPanel>& r) {
  r.Field("CashUnlockBtn", &SkinPopUpPanel::CashUnlockBtn)
      .Field("VideoUnlockBtn", &SkinPopUpPanel::VideoUnlockBtn)
      .Field("InfoText", &SkinPopUpPanel::InfoText)
      .Field("btnText", &SkinPopUpPanel::btnText);
}
HW_REGISTER_COMPONENT(SkinPopUpPanel)
