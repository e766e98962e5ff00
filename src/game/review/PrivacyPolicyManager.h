#pragma once
// The privacy notice: shown, with game time frozen, until the player presses "Continue" once;
// the acceptance is stored. Tapping the "Privacy Policy" link opens the policy page.
#include <string>

#include "engine/Engine.h"
#include "engine/ui/PointerEvents.h"

class Text;

class PrivacyPolicyManager : public Component, public IPointerClickHandler {
 public:
  static constexpr const char* PrivacyPolicyAcceptedKey = "PrivacyPolicyAccepted";
  Ref<Text> prePopText;
  std::string privacyPolicyLink;  // the policy page (configuration)
  // Developer runs that play a level directly (level runs, replays) go without the notice.
  static inline bool skipNotice = false;

  static void Reflect(Reflector<PrivacyPolicyManager>& r);
  void Start() override;
  void AcceptPrivacyPolicy();
  void OnPointerClick(const PointerEventData& eventData) override;

  // The notice's rich text for this product and link.
  static std::string NoticeText(const std::string& productName, const std::string& link);
};
