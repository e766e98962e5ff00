#pragma once
// One pooled coin of the flight: its rectangle, its burst target and its slot.
#include "engine/Engine.h"
#include "engine/ui/RectTransform.h"

struct CurrencyUnit {
  Ref<RectTransform> rt;
  Vector2 point1;  // burst target, anchored coordinates
  int index = 0;

  void SetActivation(bool value) const {
    if (rt) rt->gameObject()->SetActive(value);
  }
};
