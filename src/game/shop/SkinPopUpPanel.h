#pragma once
// The skin unlock pop-up's parts, configured by the shop for the looked-at skin.
#include "engine/Engine.h"

template <class T>
class Reflector;
class Button;
class Text;

class SkinPopUpPanel : public Component {
 public:
  Ref<Button> CashUnlockBtn;
  Ref<Button> VideoUnlockBtn;
  Ref<Text> InfoText;  // hints and errors
  Ref<Text> btnText;   // the price on the cash button

  static void Reflect(Reflector<SkinPopUpPanel>& r);
};
