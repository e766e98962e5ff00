#pragma once
// Work chained onto a delay signal: it runs on the main thread at the start of the first frame
// after the signal completed, and never in the frame it was queued. It belongs to a component
// and is dropped when that component is destroyed.
#include <functional>

class Component;
class DelaySignal;

namespace SignalWaits {

void After(const DelaySignal& signal, Component* owner, std::function<void()> work);
// Queued work not yet run (tests).
int Pending();

}  // namespace SignalWaits
