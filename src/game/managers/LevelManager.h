#pragma once
// Chooses the level of this attempt from the stored progress (the normal levels in a cycle,
// a prison level when one is due), instantiates it, shows its number and advances and stores
// the progress when the player leaves the end screen.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Engine.h"

template <class T>
class Reflector;

class GameManager;
class Text;

class LevelManager : public Component {
 public:
  static inline Ref<LevelManager> Instance;

  bool isTest = false;            // always load testLevelNo
  std::int32_t testLevelNo = 1;   // 1-based index into levels
  std::vector<Ref<GameObject>> levels;       // level templates; entry 0 is level 1
  std::vector<Ref<GameObject>> prisonLevel;  // prison templates; entry i is prison level i
  std::int32_t currLevelNo = 0;   // the stored level, read at the first frame
  Ref<GameObject> currLevel;
  Ref<Transform> levelTrans;
  Ref<GameObject> currPrisonLevel;
  // Level labels of the main menu and of the gameplay screen.
  Ref<Text> mainmenuLevelTxt;
  Ref<Text> gameplayLevelTxt;
  Ref<GameObject> ropeCutPrefab;
  std::int32_t adIntroduction = 0;
  bool isPrisonLevel = false;

  static void Reflect(Reflector<LevelManager>& r);
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void LoadLevel(std::int32_t _stageId);
  void OnLevelEnded(bool isCompleted);
  void UpdateCurrLevelText();

 private:
  Ref<GameManager> subscribedTo_;
};
