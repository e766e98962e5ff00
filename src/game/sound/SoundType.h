/*
 * Gives each effect an explicit number and pairs the same names and numbers in a table for the
 * engine's enum support, which the sound service uses to name a type in its error message.
 */
#pragma once
// Every short effect the game asks for. The numbers are fixed: scene data maps them to sources.
#include <cstdint>

#include "engine/data/EnumTraits.h"

// A new effect takes an unused number, 21 being the next, and needs its pair in the table below.
enum class SoundType : std::int32_t {
  CutSound = 0,
  Landing = 1,
  Running = 2,
  DoorOpen = 3,
  Shooting = 4,
  PlayerWon = 5,
  CharacterDied = 6,
  Confetti = 7,
  CashCollection = 8,
  WoodGround = 9,
  WoodObstacle = 10,
  TapSound = 11,
  PlayerLost = 12,
  Spring = 13,
  LaserHit = 14,
  CharacterDancing = 15,
  BearAttack = 16,
  BearEating = 17,
  PrisonFall = 18,
  PrisonDoor = 19,
  BearDie = 20,
};

HW_ENUM_NAMES(SoundType, {"CutSound", 0}, {"Landing", 1}, {"Running", 2}, {"DoorOpen", 3},
              {"Shooting", 4}, {"PlayerWon", 5}, {"CharacterDied", 6}, {"Confetti", 7},
              {"CashCollection", 8}, {"WoodGround", 9}, {"WoodObstacle", 10}, {"TapSound", 11},
              {"PlayerLost", 12}, {"Spring", 13}, {"LaserHit", 14}, {"CharacterDancing", 15},
              {"BearAttack", 16}, {"BearEating", 17}, {"PrisonFall", 18}, {"PrisonDoor", 19},
              {"BearDie", 20})
