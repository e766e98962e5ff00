#pragma once
// The play state of one attempt and the hub of its four callback lists. Created anew with every
// scene load; owns the scene's swipe cutter and switches it on at start and off at the end.
#include <vector>

#include "engine/Engine.h"

template <class T>
class Reflector;

namespace TQRope {
class TQCutter;
class TQRopeLineRenderer;
}  // namespace TQRope

class GameManager : public Component {
 public:
  static inline Ref<GameManager> Instance;

  Event<> OnGameStart;
  Event<bool> OnLevelEnd;  // isCompleted
  Event<> OnLevelCompleted;
  Event<> OnLevelFailed;

  Ref<TQRope::TQCutter> cutter;
  Ref<Transform> ropesConatinerTrans;
  std::vector<Ref<TQRope::TQRopeLineRenderer>> ropes;  // rope parts created by cuts

  // True between the start of play and the first win or loss.
  bool IsGameRunning() const { return isGameRunning_; }

  static void Reflect(Reflector<GameManager>& r);
  void Awake() override;

  void StartGame();
  void StartToturial();
  void ActivateCutter();
  void PauseGame();
  void ResumeGame();
  void LevelCompleted();
  void LevelFailed();
  void LevelEnded(bool isCompleted);
  bool FirstCut() const;

 private:
  bool isGameRunning_ = false;
};
