/*
 * Shows and flips three switches whose saved state lives in Prefs. OnEnable skins the buttons from
 * Prefs, and each toggle reads the old value there, writes back its opposite and passes the change
 * on. The position in toggleButtons ties a button to its switch: 0 sound, 1 music, 2 haptics.
 * Feedback builds a mail link and hands it to the platform.
 */
#include "game/ui/panels/SettingsPanel.h"

#include <cctype>

#include <fmt/format.h>

#include "engine/data/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/addons/Debugger.h"
#include "game/addons/Prefs.h"
#include "game/sound/SoundManager.h"
#include "platform/services/Platform.h"

using AddOns::Prefs;

void SettingsPanel::Reflect(Reflector<SettingsPanel>& r) {
  // The toggle names are bound to the argument-free On...Button methods, which look up the image
  // that the public toggles take as a parameter.
  r.Field("toggleOnSprite", &SettingsPanel::toggleOnSprite)
      .Field("toggleOffSprite", &SettingsPanel::toggleOffSprite)
      .Field("toggleButtons", &SettingsPanel::toggleButtons)
      .Field("versionText", &SettingsPanel::versionText)
      .Field("supportMail", &SettingsPanel::supportMail)
      .Field("feedbackSubject", &SettingsPanel::feedbackSubject)
      .Method("SoundToggle", &SettingsPanel::OnSoundButton)
      .Method("MusicToggle", &SettingsPanel::OnMusicButton)
      .Method("HapticsToggle", &SettingsPanel::OnHapticsButton)
      .Method("Feedback", &SettingsPanel::Feedback)
      .Method("PlayTapSoundAndHaptics", &SettingsPanel::PlayTapSoundAndHaptics);
}
HW_REGISTER_COMPONENT(SettingsPanel)

void SettingsPanel::Start() {
  if (versionText) versionText->text = "Version: " + Application::version;
}

Image* SettingsPanel::ToggleImage(size_t i) const {
  // A short list or an empty entry gives null, which the callers accept: the switch still flips,
  // just without a new sprite.
  if (i >= toggleButtons.size() || !toggleButtons[i]) return nullptr;
  // The button's own graphic is preferred; if it isn't an Image, the one on the button's object is
  // used.
  if (auto* img = dynamic_cast<Image*>(toggleButtons[i]->graphic())) return img;
  return toggleButtons[i]->GetComponent<Image>();
}

void SettingsPanel::OnEnable() {
  // The order must match toggleButtons.
  const bool states[3] = {Prefs::SoundsToggle(), Prefs::MusicToggle(), Prefs::HapticsToggle()};
  for (size_t i = 0; i < 3; ++i)
    if (Image* img = ToggleImage(i)) img->sprite = SpriteFor(states[i]);
}

void SettingsPanel::SoundToggle(Image* image) {
  AddOns::Debugger::LogInfo("SOUUUUUND BUTTTON");
  // Read once, so that the sprite, the saved value and the sound manager all get the same new
  // state.
  const bool was = Prefs::SoundsToggle();
  if (image) image->sprite = SpriteFor(!was);
  Prefs::SetSoundsToggle(!was);
  SoundAllowed = !was;
  if (SoundManager* sound = SoundManager::Instance) sound->SetEnableSounds(!was);
}

void SettingsPanel::MusicToggle(Image* image) {
  const bool was = Prefs::MusicToggle();
  if (image) image->sprite = SpriteFor(!was);
  Prefs::SetMusicToggle(!was);
  if (SoundManager* sound = SoundManager::Instance) {
    // The old state decides: music that was on stops, otherwise it starts.
    if (was)
      sound->StopMusic();
    else
      sound->PlayMusic();
  }
}

void SettingsPanel::HapticsToggle(Image* image) {
  const bool was = Prefs::HapticsToggle();
  if (image) image->sprite = SpriteFor(!was);
  Prefs::SetHapticsToggle(!was);
  HapticsAllowed = !was;
}

void SettingsPanel::OnSoundButton() { SoundToggle(ToggleImage(0)); }
void SettingsPanel::OnMusicButton() { MusicToggle(ToggleImage(1)); }
void SettingsPanel::OnHapticsButton() { HapticsToggle(ToggleImage(2)); }

std::string SettingsPanel::PercentEncode(const std::string& text) {
  std::string out;
  // The bytes are unsigned because std::isalnum is undefined for negative values. Each byte is
  // encoded on its own, so a two-byte UTF-8 letter gives two %XX groups.
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~')
      out += static_cast<char>(c);
    else
      out += fmt::format("%{:02X}", c);
  }
  return out;
}

std::string SettingsPanel::FeedbackUrl() const {
  // Only the subject is encoded: a raw & in it would end the field early, and becomes %26. The
  // address goes in as configured.
  return "mailto:" + supportMail + "?subject=" + PercentEncode(feedbackSubject) + "&body=";
}

void SettingsPanel::Feedback() {
  if (supportMail.empty()) {
    AddOns::Debugger::LogWarning("no support mail address configured");
    return;
  }
  Platform::OpenURL(FeedbackUrl());
}

void SettingsPanel::PlayTapSoundAndHaptics() {
  if (SoundManager* sound = SoundManager::Instance) sound->PlaySound(SoundType::TapSound);
}
