#pragma once
// What kind of hazard an Obstacle is. The numbers are stored in level data: never renumber.
#include <cstdint>

#include "engine/data/EnumTraits.h"

enum class ObstacleType : std::int32_t {
  Spikes = 0,
  RotatingSpikes = 1,
  RopeSlider = 2,
  SpikesFiller = 3,
  Weight = 4,
  Blade = 5,
  CircularBlade = 6,
  ChainsawSlider = 7,
  Spring = 8,
  Cannon = 9,
  Bomb = 10,
  MovingRotator = 11,
  Laser = 12,
  CannonBall = 13,
};

HW_ENUM_NAMES(ObstacleType, {"Spikes", 0}, {"RotatingSpikes", 1}, {"RopeSlider", 2}, {"SpikesFiller", 3},
              {"Weight", 4}, {"Blade", 5}, {"CircularBlade", 6}, {"ChainsawSlider", 7}, {"Spring", 8},
              {"Cannon", 9}, {"Bomb", 10}, {"MovingRotator", 11}, {"Laser", 12}, {"CannonBall", 13})
