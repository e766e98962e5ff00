/*
 * Registers the empty component with the engine under its class name.
 */
#include "game/sound/BGMusicManager.h"

#include "engine/data/Reflect.h"

HW_REGISTER_COMPONENT(BGMusicManager)
