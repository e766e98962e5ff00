/*
 * Registers a scene-load handler that builds the overlay once, however often Install is called.
 */
#include "game/diagnostics/DiagnosticsOverlay.h"

#include "engine/Engine.h"
#include "engine/scene/Loader.h"
#include "engine/scene/SceneManager.h"

namespace DiagnosticsOverlay {

void Install() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  // Static, so the handler can still use it after Install has returned.
  static Ref<GameObject> overlay;
  SceneManager::sceneLoaded().Add([](const std::string&) {
    if (overlay) return;
    GameObject* made = Object::Instantiate(Templates::Get("diagnostics"));
    made->name = "Diagnostics";
    Object::DontDestroyOnLoad(made);
    overlay = made;
  });
}

}  // namespace DiagnosticsOverlay
