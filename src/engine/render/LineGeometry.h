#pragma once
// What line and trail renderers hand to the backend: one vertex per point with its width,
// colour and texture u; the backend extrudes the strip towards the camera.
#include <vector>

#include "engine/data/EnumTraits.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

// Stretch: u runs 0..1 over the whole length. Tile: u is the distance in world units, so the
// material's texture scale sets repeats per unit. DistributePerSegment: u = i / (n - 1).
// RepeatPerSegment: u = i.
enum class LineTextureMode { Stretch = 0, Tile = 1, DistributePerSegment = 2, RepeatPerSegment = 3 };
HW_ENUM_NAMES(LineTextureMode, {"Stretch", 0}, {"Tile", 1}, {"DistributePerSegment", 2},
              {"RepeatPerSegment", 3})

struct LineVertex {
  Vector3 position;
  float width = 0;
  Color color;
  float u = 0;
};

// `t[i]` (0..1) places point i between the start and end width and colour; empty `t` means
// by distance along the line.
std::vector<LineVertex> BuildLineVertices(const std::vector<Vector3>& points, const std::vector<float>& t,
                                          float startWidth, float endWidth, Color startColor, Color endColor,
                                          LineTextureMode mode);
