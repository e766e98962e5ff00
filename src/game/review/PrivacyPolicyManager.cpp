/*
 * Start either removes the whole object, when the notice is skipped or was accepted before, or
 * freezes game time and fills in the text. AcceptPrivacyPolicy ends the freeze and stores the
 * acceptance that later Starts look for. OnPointerClick works on its own, opening whichever link
 * in the text was tapped.
 */
#include "game/review/PrivacyPolicyManager.h"

#include "engine/data/Reflect.h"
#include "engine/ui/Text.h"
#include "platform/services/Platform.h"
#include "platform/store/PlayerPrefs.h"

void PrivacyPolicyManager::Reflect(Reflector<PrivacyPolicyManager>& r) {
  r.Field("prePopText", &PrivacyPolicyManager::prePopText)
      .Field("privacyPolicyLink", &PrivacyPolicyManager::privacyPolicyLink)
      .Method("AcceptPrivacyPolicy", &PrivacyPolicyManager::AcceptPrivacyPolicy);
}
HW_REGISTER_COMPONENT(PrivacyPolicyManager)

std::string PrivacyPolicyManager::NoticeText(const std::string& productName, const std::string& link) {
  // The address goes in as the link tag's id, which is what OnPointerClick reads back and opens.
  return "To use <b>" + productName +
         "</b> you must affirm that you have reviewed and acknowledged our <link=\"" + link +
         "\"><b><u><color=#000000>Privacy Policy</color></u></b></link>.\n\n"
         "Please press \"Continue\" if you choose to start using our app.";
}

void PrivacyPolicyManager::Start() {
  // Only the key's presence counts, not its value.
  if (skipNotice || PlayerPrefs::HasKey(PrivacyPolicyAcceptedKey)) {
    Destroy(gameObject());
    return;
  }
  Time::timeScale = 0;
  if (prePopText) {
    prePopText->text = NoticeText(Application::productName, privacyPolicyLink);
    prePopText->richText = true;
  }
}

void PrivacyPolicyManager::AcceptPrivacyPolicy() {
  // Time scale is global, so destroying the notice without this would leave the game frozen.
  Time::timeScale = 1;
  PlayerPrefs::SetInt(PrivacyPolicyAcceptedKey, 1);
  PlayerPrefs::Save();
  Destroy(gameObject());
}

void PrivacyPolicyManager::OnPointerClick(const PointerEventData& eventData) {
  if (!prePopText) return;
  const int link = prePopText->FindIntersectingLink(eventData.position, nullptr);
  // A negative index means the tap hit no link.
  if (link < 0) return;
  Platform::OpenURL(prePopText->linkInfo()[static_cast<size_t>(link)].id);
}
