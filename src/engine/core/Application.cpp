/*
 * Holds the two application events, each constructed on first use.
 */
#include "engine/core/Application.h"

Event<bool>& Application::pauseChanged() {
  static Event<bool> e;
  return e;
}

Event<>& Application::quitting() {
  static Event<> e;
  return e;
}
