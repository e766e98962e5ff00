/*
 * Turns the object each frame by its speed times the frame time, so the rate does not depend on
 * the frame rate.
 */
#include "game/props/rotator.h"

#include "engine/data/Reflect.h"

void rotator::Reflect(Reflector<rotator>& r) { r.Field("rotationSpeed", &rotator::rotationSpeed); }
HW_REGISTER_COMPONENT(rotator)

void rotator::Update() { transform()->Rotate({0.0f, 0.0f, rotationSpeed * Time::deltaTime}, Space::Self); }
