/*
 * Registers a factory with World during static initialisation; each system built clears Input,
 * then drives it at every frame start.
 */
#include "engine/input/InputSystem.h"

#include "engine/input/Input.h"

namespace {
const bool registered = (World::RegisterSystemFactory([] { return std::make_unique<InputSystem>(); }), true);
}

InputSystem::InputSystem() { Input::Reset(); }

void InputSystem::OnFrameStart() { Input::BeginFrame(); }
