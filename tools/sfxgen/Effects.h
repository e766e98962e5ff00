#pragma once
// One recipe per sound effect of the game, named after the effect it makes. Each returns a
// finished clip: starts and ends at silence and peaks at kPeak.
#include "sfxgen/Dsp.h"

namespace sfxgen::effects {

// The boy and the doors (PlayerEffects.cpp).
Buffer CutSound();
Buffer Landing();
Buffer Running();
Buffer DoorOpen();
Buffer TapSound();

// Obstacles, props and the prison (PropEffects.cpp).
Buffer Shooting();
Buffer WoodGround();
Buffer WoodObstacle();
Buffer Spring();
Buffer LaserHit();
Buffer PrisonFall();
Buffer PrisonDoor();

// Wins, losses and rewards (JingleEffects.cpp).
Buffer PlayerWon();
Buffer CharacterDied();
Buffer Confetti();
Buffer CashCollection();
Buffer PlayerLost();
Buffer CharacterDancing();

// The bear (BearEffects.cpp).
Buffer BearAttack();
Buffer BearEating();
Buffer BearDie();

}  // namespace sfxgen::effects
