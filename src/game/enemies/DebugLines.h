#pragma once
// Debug lines that stay on screen for a while (sight rays, swept boxes). They reach the screen
// only when physics debug drawing is on (--debug-physics); otherwise they are dropped at once.
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace DebugLines {

void DrawLine(const Vector3& from, const Vector3& to, const Color& color, float seconds);
void DrawRay(const Vector3& from, const Vector3& direction, const Color& color, float seconds);
// Lines still showing (tests read it).
int Count();

}  // namespace DebugLines
