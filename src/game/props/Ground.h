#pragma once
// Marks walkable ground in level data; the "Ground" tag and layer are what the game tests.
#include "engine/Engine.h"

class Ground : public Component {};
