#pragma once
// Umbrella header for component code.
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentCache.h"
#include "engine/core/Debug.h"
#include "engine/core/Event.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/scene/SceneManager.h"
