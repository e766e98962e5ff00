#pragma once
// Placed on the music object by older scenes; it carries nothing, the sound service plays music.
#include "engine/Engine.h"

class BGMusicManager : public Component {};
