#pragma once
// What a simulated ad puts on the screen: engine UI objects on a canvas of their own above the
// game, kept across scene loads and removed with this object. Full-screen ads show a "simulated
// ad" card, a countdown and a close button; banners and MRECs are cards where they are placed;
// the consent form is a dialog with two buttons.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "platform/sim/ads/SimAdNetwork.h"

class GameObject;
class Text;
class Button;

class SimAdOverlay {
 public:
  ~SimAdOverlay();

  static std::unique_ptr<SimAdOverlay> FullScreen(const std::string& network, SimAdFormat format,
                                                  const std::string& fillingNetwork, double startedAt,
                                                  double showSeconds, double grantAfter,
                                                  std::function<void()> onClose);
  static std::unique_ptr<SimAdOverlay> View(const std::string& network, SimAdFormat format,
                                            const std::string& fillingNetwork,
                                            const SimViewPlacement& placement);
  static std::unique_ptr<SimAdOverlay> ConsentForm(std::function<void(bool consented)> onAnswer);

  void Tick();  // countdown
  void SetCaption(const std::string& text);
  // Presses the close (or, on the consent form, the accept) button as a player would.
  void PressClose();
  bool closeOffered() const;
  GameObject* root() const { return root_.get(); }

 private:
  SimAdOverlay() = default;
  Ref<GameObject> root_;
  Ref<Text> countdown_;
  Ref<Text> caption_;
  Ref<Button> close_;
  double startedAt_ = 0;
  double showSeconds_ = 0;
  double grantAfter_ = -1;
  bool rewarded_ = false;
};
