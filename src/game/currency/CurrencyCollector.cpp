/*
 * Runs one payout at a time. Collect(count) fixes the worth and number of coins, then resizes the
 * pool, rebuilds the unit list and launches the flight, in that order, since each step reads what
 * the one before set. Each coin runs two chained tweens that end in Landed, which counts it and
 * credits its share. The flight ends when the landed count reaches spawnCount, so the pool size
 * and spawnCount must agree.
 */
#include "game/currency/CurrencyCollector.h"

#include "engine/data/Reflect.h"
#include "engine/math/Random.h"
#include "engine/tween/ComponentTweens.h"
#include "engine/tween/TransformTweens.h"
#include "game/addons/Debugger.h"
#include "game/ui/UIManager.h"

using AddOns::Debugger;

void CurrencyCollector::Reflect(Reflector<CurrencyCollector>& r) {
  // The data key onMovementComplete fills the onMovementCompleteCalls list, not the Event member
  // of that name.
  r.Field("startingPoint", &CurrencyCollector::startingPoint)
      .Field("endingPoint", &CurrencyCollector::endingPoint)
      .Field("currencyPfb", &CurrencyCollector::currencyPfb)
      .Field("poolContainer", &CurrencyCollector::poolContainer)
      .Field("spawnCount", &CurrencyCollector::spawnCount)
      .Field("minXMaxY", &CurrencyCollector::minXMaxY)
      .Field("maxXMinY", &CurrencyCollector::maxXMinY)
      .Field("takeOffTime", &CurrencyCollector::takeOffTime)
      .Field("stayTime", &CurrencyCollector::stayTime)
      .Field("endTime", &CurrencyCollector::endTime)
      .Field("onMovementComplete", &CurrencyCollector::onMovementCompleteCalls)
      .Field("endingEase", &CurrencyCollector::endingEase)
      .Field("currencyReducingFactor", &CurrencyCollector::currencyReducingFactor);
}
HW_REGISTER_COMPONENT(CurrencyCollector)

void CurrencyCollector::Awake() { instance = this; }

void CurrencyCollector::Start() {
  ResizePool();
  RebuildUnits();
}

// Up to 200 the tiers keep a flight to at most 40 coins: 120 / 3, 160 / 4 and 200 / 5 all give 40.
// Above 200 the result is 0.
int CurrencyCollector::UnitsPerCoin(int count) {
  if (count <= 20) return 1;
  if (count <= 60) return 2;
  if (count <= 120) return 3;
  if (count <= 160) return 4;
  if (count <= 200) return 5;
  return 0;
}

void CurrencyCollector::ResizePool() {
  if (!poolContainer) return;
  const int have = poolContainer->childCount();
  if (have == spawnCount) return;
  if (have > spawnCount) {
    const int extra = have - spawnCount;
    for (int i = 0; i < extra; ++i) {
      // Out of the pool at once, so the rebuild below sees only the coins that stay.
      Transform* child = poolContainer->GetChild(0);
      child->SetParent(nullptr, false);
      Destroy(child->gameObject());
    }
    Debugger::LogStatus(fmt::format("Deleting {0} extra pre spawned prefabs", extra));
    return;
  }
  // New coins are created as children of the container, which is where RebuildUnits looks for
  // them.
  for (int i = have; i < spawnCount; ++i) Instantiate(currencyPfb.get(), poolContainer.get());
}

void CurrencyCollector::RebuildUnits() {
  _currencyUnits.clear();
  if (!poolContainer || poolContainer->childCount() == 0) {
    Debugger::LogError("Pool Container doesn't have any prefabs to get!");
    return;
  }
  for (int i = 0; i < poolContainer->childCount(); ++i) {
    CurrencyUnit unit;
    unit.rt = poolContainer->GetChild(i)->GetComponent<RectTransform>();
    unit.index = i;
    // The two vectors are opposite corners of the burst area, each mixing a minimum with a
    // maximum. With the defaults x falls between -530 and 530 and y between -280 and 450.
    unit.point1 = Vector2(Random::Range(minXMaxY.x, maxXMinY.x), Random::Range(maxXMinY.y, minXMaxY.y));
    unit.SetActivation(false);
    _currencyUnits.push_back(unit);
  }
}

void CurrencyCollector::Collect(int count) {
  if (const int factor = UnitsPerCoin(count)) currencyReducingFactor = factor;
  if (currencyReducingFactor >= 1) {
    // The remainder is kept for the first coin that lands. For 100 the factor is 3: 33 coins and 1
    // left over, so one coin pays 4 and 32 pay 3, which makes 100.
    currencyRemAmount = count % currencyReducingFactor;
    spawnCount = count / currencyReducingFactor;
  } else {
    spawnCount = count;
  }
  ResizePool();
  RebuildUnits();
  Collect();
}

void CurrencyCollector::Collect() {
  // A request during a flight, or with no coins to fly, starts nothing.
  if (_moving || _currencyUnits.empty()) return;
  _movedCurrencyUnits = 0;
  _moving = true;
  if (startingPoint) startingPoint->SyncChain();
  if (endingPoint) endingPoint->SyncChain();
  for (const CurrencyUnit& unit : _currencyUnits) Fly(unit);
}

void CurrencyCollector::Fly(const CurrencyUnit& unit) {
  RectTransform* rt = unit.rt.get();
  if (!rt) {
    Landed(unit.index);  // a coin without a rectangle still pays its share
    return;
  }
  // The coin is placed before it is shown, so it does not appear where its last flight ended.
  if (startingPoint) rt->transform()->SetPosition(startingPoint->transform()->position());
  unit.SetActivation(true);
  // The tweens outlive this call, so the callbacks hold Refs they can test and a copy of the index
  // rather than the reference into _currencyUnits.
  Ref<CurrencyCollector> self = this;
  Ref<RectTransform> coin = rt;
  const int index = unit.index;
  DOAnchorPos(rt, unit.point1, takeOffTime.RandomInRange()).OnComplete([self, coin, index] {
    if (!self || !coin) return;
    // The destination is read after the burst, not at launch, so a counter that moved in the
    // meantime is still hit.
    if (self->endingPoint) self->endingPoint->SyncChain();
    const Vector3 to = self->endingPoint ? self->endingPoint->transform()->position() : coin->transform()->position();
    DOMove(coin->transform(), to, self->endTime.RandomInRange())
        .SetEase(self->endingEase)
        .SetDelay(self->stayTime.RandomInRange())
        .OnComplete([self, index] {
          if (self) self->Landed(index);
        });
  });
}

void CurrencyCollector::Landed(int index) {
  // Counting comes before the credit, so on the last coin the completion handlers run before its
  // amount reaches the UI.
  OneCurrencyUnitMoved(index);
  int amount = 1;
  if (currencyReducingFactor >= 1) amount = currencyReducingFactor + GetCurrencyRemAmount();
  if (UIManager* ui = UIManager::Instance) ui->UpdateCoinsAmount(amount);
}

void CurrencyCollector::OneCurrencyUnitMoved(int index) {
  // Invoked before the increment, so the first coin reports 0.
  onOneCurrencyMoved.Invoke(_movedCurrencyUnits);
  ++_movedCurrencyUnits;
  if (index >= 0 && index < static_cast<int>(_currencyUnits.size())) _currencyUnits[index].SetActivation(false);
  if (_movedCurrencyUnits == spawnCount) {
    // Cleared before the handlers run, so one of them can start the next Collect().
    _moving = false;
    onMovementComplete.Invoke();
    for (const PersistentCall& call : onMovementCompleteCalls) call.Invoke(this);
  }
}

int CurrencyCollector::GetCurrencyRemAmount() {
  // Reading clears the remainder, so a single coin pays it.
  const int rem = currencyRemAmount;
  currencyRemAmount = 0;
  return rem;
}
