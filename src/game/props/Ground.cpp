/*
 * Registers the component, which has no behaviour of its own.
 */
#include "game/props/Ground.h"

#include "engine/data/Reflect.h"

HW_REGISTER_COMPONENT(Ground)
