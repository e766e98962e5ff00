#pragma once
// Pays out coins with a flight: pooled coin icons burst from a start point to random spots,
// pause, and fly into the coin counter, each crediting its share as it lands. Large amounts use
// fewer coins worth several units each; the credits always add up to the amount.
#include <vector>

#include "engine/Engine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/ui/Button.h"
#include "game/addons/Range.h"
#include "game/currency/CurrencyUnit.h"

class CurrencyCollector : public Component {
 public:
  static inline Ref<CurrencyCollector> instance;

  Ref<RectTransform> startingPoint;
  Ref<RectTransform> endingPoint;
  Ref<GameObject> currencyPfb;
  Ref<Transform> poolContainer;
  int spawnCount = 20;
  Vector2 minXMaxY{-530, 450};
  Vector2 maxXMinY{530, -280};
  Range takeOffTime{0.3f, 0.7f};
  Range stayTime{0.1f, 0.5f};
  Range endTime{0.5f, 1.0f};
  Event<int> onOneCurrencyMoved;  // coins landed before this one
  Event<> onMovementComplete;
  // Data-wired calls run with onMovementComplete (e.g. the scene's restart after a win).
  std::vector<PersistentCall> onMovementCompleteCalls;
  AnimationCurve endingEase = AnimationCurve::EaseInOut(0, 0, 1, 1);
  int currencyReducingFactor = 0;
  int currencyRemAmount = 0;

  static void Reflect(Reflector<CurrencyCollector>& r);
  void Awake() override;
  void Start() override;

  void Collect(int count);
  void Collect();
  int GetCurrencyRemAmount();
  void OneCurrencyUnitMoved(int index);

  // Units one coin carries for a payout of `count` (0: keep the current factor).
  static int UnitsPerCoin(int count);
  const std::vector<CurrencyUnit>& units() const { return _currencyUnits; }
  bool moving() const { return _moving; }
  int movedCurrencyUnits() const { return _movedCurrencyUnits; }

 private:
  void ResizePool();
  void RebuildUnits();
  void Fly(const CurrencyUnit& unit);
  void Landed(int index);

  std::vector<CurrencyUnit> _currencyUnits;
  int _movedCurrencyUnits = 0;
  bool _moving = false;
};
