#pragma once
// The settings screen: the sound, music and haptics switches, the version label and the
// feedback mail.
#include <string>
#include <vector>

#include "engine/Engine.h"

class Button;
class Image;
class Sprite;
class Text;

class SettingsPanel : public Component {
 public:
  Sprite* toggleOnSprite = nullptr;
  Sprite* toggleOffSprite = nullptr;
  std::vector<Ref<Button>> toggleButtons;  // sound, music, haptics
  bool SoundAllowed = false;
  bool HapticsAllowed = false;
  Ref<Text> versionText;
  std::string supportMail;  // where feedback mails go (configuration)
  std::string feedbackSubject = "Hangwick Feedback";

  static void Reflect(Reflector<SettingsPanel>& r);
  void Start() override;
  void OnEnable() override;

  // Each flips its switch and re-skins `image` (the button's image).
  void SoundToggle(Image* image);
  void MusicToggle(Image* image);
  void HapticsToggle(Image* image);
  void Feedback();
  void PlayTapSoundAndHaptics();

  // The mail link Feedback opens.
  std::string FeedbackUrl() const;
  // Percent-encoding of everything but letters, digits and -._~ (a space is %20).
  static std::string PercentEncode(const std::string& text);

 private:
  // Data-wired buttons: each switch button re-skins its own image.
  void OnSoundButton();
  void OnMusicButton();
  void OnHapticsButton();
  Image* ToggleImage(size_t i) const;
  Sprite* SpriteFor(bool on) const { return on ? toggleOnSprite : toggleOffSprite; }
};
