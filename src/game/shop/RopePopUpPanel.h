#pragma once
// The rope unlock pop-up's parts; its unlock buttons are plain objects shown or hidden.
#include "engine/Engine.h"

template <class T>
class Reflector;
class Text;

class RopePopUpPanel : public Component {
 public:
  Ref<GameObject> CashUnlockBtn;
  Ref<GameObject> VideoUnlockBtn;
  Ref<Text> InfoText;
  Ref<Text> btnText;

  static void Reflect(Reflector<RopePopUpPanel>& r);
};
