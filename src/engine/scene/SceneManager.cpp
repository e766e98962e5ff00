/*
 * Replaces the running scene with another one by name. LoadSceneNow does the whole swap and throws
 * on failure, PerformLoad wraps it and turns a LoadError into a logged message kept for lastError,
 * and LoadScene only passes a request to World. The active name and last error are shared by these
 * methods until ResetState clears them.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/data/LoadContext.h"
#include "engine/scene/Loader.h"

namespace {
std::string& Active() {
  static std::string a;
  return a;
}
std::string& LastError() {
  static std::string e;
  return e;
}
bool ValidName(const std::string& n) {
  return !n.empty() && n.find("..") == std::string::npos && n.front() != '/';
}
}  // namespace

Event<>& SceneManager::sceneUnloading() {
  static Event<> e;
  return e;
}
Event<const std::string&>& SceneManager::sceneLoaded() {
  static Event<const std::string&> e;
  return e;
}

void SceneManager::LoadScene(const std::string& name) { World::RequestSceneLoad(name); }

Scene SceneManager::GetActiveScene() { return {Active()}; }
const std::string& SceneManager::lastError() { return LastError(); }

void SceneManager::LoadSceneNow(const std::string& name) {
  if (!ValidName(name)) throw LoadError("bad scene name \"" + name + "\"");
  // Build the new scene first so a bad file leaves the current one running.
  std::vector<GameObject*> roots =
      ObjectLoader::LoadSceneFile(ContentPath("scenes/" + name + ".json"), "content/scenes/" + name + ".json");
  // The order matters: unloading listeners run before the old objects go, and the active name and
  // level times are updated before the new trees are attached. Loaded listeners come last and find
  // the scene in place.
  sceneUnloading().Invoke();
  World::UnloadScene();
  Active() = name;
  Time::levelLoadTime = Time::timeAsDouble;
  Time::timeSinceLevelLoad = 0;
  World::AttachTrees(roots);
  sceneLoaded().Invoke(name);
}

void SceneManager::PerformLoad(const std::string& name) {
  try {
    LoadSceneNow(name);
    LastError().clear();
  } catch (const LoadError& e) {
    LastError() = e.what();
    Debug::LogError(e.what());
  }
}

void SceneManager::ResetState() {
  Active().clear();
  LastError().clear();
  Templates::Clear();
}
