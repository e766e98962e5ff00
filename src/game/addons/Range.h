#pragma once
// A float range set in data, e.g. the random durations of the coin flight.
template <class T>
class Reflector;

struct Range {
  float min = 0;
  float max = 0;
  static void Reflect(Reflector<Range>& r);
  float RandomInRange() const;  // both ends included
};
