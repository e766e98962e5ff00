#pragma once
// Scenes by name: content/scenes/NAME.json. Loading replaces every object that was not marked
// DontDestroyOnLoad; it happens at the end of the frame.
#include <string>

#include "engine/core/Event.h"

struct Scene {
  std::string name;
  bool IsValid() const { return !name.empty(); }
};

class SceneManager {
 public:
  static void LoadScene(const std::string& name);
  // Loads at once (start-up and tests); throws LoadError on a bad file.
  static void LoadSceneNow(const std::string& name);
  static Scene GetActiveScene();
  // The error line of the last load that failed ("" when none).
  static const std::string& lastError();

  static Event<>& sceneUnloading();
  static Event<const std::string&>& sceneLoaded();

  // World plumbing.
  static void PerformLoad(const std::string& name);
  static void ResetState();
};
