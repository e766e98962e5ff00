/*
 * Checks that the privacy notice stops time until it is accepted, stays away afterwards, and opens
 * its link only for a click on the link text. WriteNotice adds the notice to the generated scene,
 * which a test then loads either as the first load of a run or as a later one. Acceptance is kept
 * under a preferences key that outlives the world, and it is the key's presence that counts, not
 * its value.
 */
#include "engine/ui/Text.h"
#include "platform/services/Platform.h"
#include "ui_test_support.h"

namespace {

class PrivacyTest : public UiFlowTest {
 protected:
  // WriteUiGame has to come first, since its scene file is read back and edited as text. The
  // notice goes in just before the GameManager object and ends with a comma to keep the list
  // valid. The search text must match the written scene exactly, spaces included; without a match
  // the insert throws.
  void WriteNotice() {
    WriteUiGame(3, 0);
    std::string scene;
    std::ifstream in(dir_ / "scenes/game.json");
    scene.assign(std::istreambuf_iterator<char>(in), {});
    const std::string notice = R"({"name": "Notice", "components": [{"type": "RectTransform"}, {"type": "PrivacyPolicyManager",
      "prePopText": {"ref": "Notice/Text", "component": "Text"}, "privacyPolicyLink": "https://example.org/privacy"}],
      "children": [{"name": "Text", "components": [{"type": "RectTransform", "sizeDelta": [800, 400]}, {"type": "Text", "fontSize": 30}]}]}, )";
    scene.insert(scene.find("{\"name\": \"GameManager\""), notice);
    Write("scenes/game.json", scene);
  }
};

TEST_F(PrivacyTest, TheNoticeFreezesTimeUntilContinueAndIsRemembered) {
  WriteNotice();
  Load();  // the first load of a run: splash and notice
  auto* notice = Object::FindObjectOfType<PrivacyPolicyManager>();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(Time::timeScale, 0);
  EXPECT_EQ(notice->prePopText->GetParsedText().rfind("To use Hangwick you must affirm", 0), 0u);
  EXPECT_TRUE(notice->prePopText->parsed().runs.size() > 1);
  Ui().MainMenuPanel->PauseGame();  // a panel paused the game too
  notice->AcceptPrivacyPolicy();
  EXPECT_EQ(Time::timeScale, 1);
  // The default of -1 tells a missing key from a stored one.
  EXPECT_EQ(PlayerPrefs::GetInt(PrivacyPolicyManager::PrivacyPolicyAcceptedKey, -1), 1);
  Frames(1);
  EXPECT_EQ(Object::FindObjectOfType<PrivacyPolicyManager>(), nullptr);
  World::Reset();
  // The scene file still contains the notice, so its absence now comes from the stored key.
  LoadPlaying();
  EXPECT_EQ(Object::FindObjectOfType<PrivacyPolicyManager>(), nullptr);
  EXPECT_EQ(Time::timeScale, 1);
}

TEST_F(PrivacyTest, AStoredZeroStillCountsAsAccepted) {
  PlayerPrefs::SetInt(PrivacyPolicyManager::PrivacyPolicyAcceptedKey, 0);
  WriteNotice();
  LoadPlaying();
  EXPECT_EQ(Object::FindObjectOfType<PrivacyPolicyManager>(), nullptr);
  EXPECT_EQ(Time::timeScale, 1);
}

TEST_F(PrivacyTest, OnlyAClickOnTheLinkOpensThePolicy) {
  Platform::SetUrlOpener(std::make_unique<RecordingOpener>());
  RecordingOpener::opened.clear();
  WriteNotice();
  LoadPlaying();
  auto* notice = Object::FindObjectOfType<PrivacyPolicyManager>();
  ASSERT_NE(notice, nullptr);
  Canvas::ForceUpdateCanvases();
  const TextLayoutResult layout = notice->prePopText->Layout();
  const auto& link = notice->prePopText->linkInfo().at(0);
  Vector2 onLink;
  // Takes the link's third character, a point well inside the link rather than on its edge.
  for (const GlyphBox& g : layout.glyphs)
    if (g.characterIndex == link.firstCharacterIndex + 2) onLink = g.box.center();
  // Glyph boxes are in the label's own space, while a click carries a screen position, so the
  // point is transformed first.
  Vector3 world = notice->prePopText->transform()->TransformPoint(Vector3(onLink.x, onLink.y, 0));
  PointerEventData click;
  click.position = Vector2(world.x, world.y);
  notice->OnPointerClick(click);
  ASSERT_EQ(RecordingOpener::opened.size(), 1u);
  EXPECT_EQ(RecordingOpener::opened[0], "https://example.org/privacy");
  click.position = Vector2(-5000, -5000);
  notice->OnPointerClick(click);
  EXPECT_EQ(RecordingOpener::opened.size(), 1u);
  Platform::ResetServices();
}

}  // namespace
