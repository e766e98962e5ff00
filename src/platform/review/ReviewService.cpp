/*
 * Keeps the run's single review service and implements the desktop one, which shows an in-game
 * sheet. A caller first requests a flow, which hands back a ticket at once, then passes that
 * ticket to the launch, which logs it and opens the sheet. The launch's completion runs only when
 * the player presses the sheet's button.
 */
#include "platform/review/ReviewService.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

// A function-local static, so the slot exists on first use whatever the order of static
// initialisation elsewhere.
std::unique_ptr<ReviewService>& Slot() {
  static std::unique_ptr<ReviewService> service;
  return service;
}

GameObject* Child(GameObject* parent, const char* name) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetParent(parent->transform(), false);
  return go;
}

RectTransform* Rect(GameObject* go, Vector2 anchorMin, Vector2 anchorMax, Vector2 size, Vector2 pos) {
  auto* rt = go->AddComponent<RectTransform>();
  rt->SetAnchorMin(anchorMin);
  rt->SetAnchorMax(anchorMax);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(pos);
  return rt;
}

Text* Label(GameObject* parent, const char* name, const std::string& text, float size, Vector2 pos, float height) {
  GameObject* go = Child(parent, name);
  Rect(go, {0, 0.5f}, {1, 0.5f}, {-60, height}, pos);
  auto* t = go->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->alignment = TextAnchor::MiddleCenter;
  t->color = Color(0.12f, 0.16f, 0.24f, 1);
  t->raycastTarget = false;
  return t;
}

// The sheet: a dimmed screen, a card with a title, five stars and a close button.
void ShowSheet(std::function<void()> closed) {
  GameObject* root = GameObject::Create("ReviewSheet");
  Rect(root, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {});
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = 1000;
  canvas->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  canvas->referenceResolution = Vector2(1080, 1920);
  canvas->matchWidthOrHeight = 0.5f;
  GameObject* dim = Child(root, "Dim");
  Rect(dim, {0, 0}, {1, 1}, {0, 0}, {});
  dim->AddComponent<Image>()->color = Color(0, 0, 0, 0.55f);
  GameObject* card = Child(root, "Card");
  Rect(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {860, 560}, {});
  card->AddComponent<Image>()->color = Color(0.98f, 0.98f, 0.96f, 1);
  Label(card, "Title", "<b>Enjoying " + Application::productName + "?</b>", 60, {0, 170}, 90);
  Label(card, "Stars", "<color=#F5B301>\u2605 \u2605 \u2605 \u2605 \u2605</color>", 72, {0, 60}, 100);
  Label(card, "Note", "The store would ask for your review here.", 38, {0, -40}, 60);
  GameObject* close = Child(card, "Close");
  Rect(close, {0.5f, 0.5f}, {0.5f, 0.5f}, {360, 120}, {0, -180});
  close->AddComponent<Image>()->color = Color(0.18f, 0.62f, 0.33f, 1);
  auto* button = close->AddComponent<Button>();
  Label(close, "Label", "<b>OK</b>", 52, {0, 0}, 100)->color = Color::white;
  // The handler tests this reference before destroying, so a press after the sheet is gone skips
  // the destroy; closed still runs.
  Ref<GameObject> keep = root;
  button->onClick.Add([keep, closed] {
    if (keep) Object::Destroy(keep.get());
    if (closed) closed();
  });
}

}  // namespace

ReviewService& ReviewService::Get() {
  if (!Slot()) Slot() = std::make_unique<DesktopReviewService>();
  return *Slot();
}

// Destroys the previous service, so references from an earlier Get must not be kept across this
// call. After null, the next Get builds a fresh desktop service with tickets starting at 1.
void ReviewService::Set(std::unique_ptr<ReviewService> service) { Slot() = std::move(service); }

// With an empty data path this is a bare relative name, which is why LaunchReviewFlow tests the
// path before writing.
std::string DesktopReviewService::LogPath() {
  return (std::filesystem::path(Application::persistentDataPath) / "review_requests.log").string();
}

void DesktopReviewService::RequestReviewFlow(std::function<void(std::optional<ReviewInfo>, int)> done) {
  // Completes before returning, with tickets 1, 2, 3 and so on; without a callback no number is
  // used up.
  if (done) done(ReviewInfo{nextTicket_++}, kNoError);
}

void DesktopReviewService::LaunchReviewFlow(const ReviewInfo& info, std::function<void(int)> done) {
  ++launches_;
  if (!Application::persistentDataPath.empty()) {
    std::error_code ec;
    // Errors land in ec instead of being thrown, and a log that cannot be opened just loses the
    // line: the sheet shows either way.
    std::filesystem::create_directories(Application::persistentDataPath, ec);
    std::ofstream(LogPath(), std::ios::app) << "review requested, ticket " << info.ticket << ", game time "
                                            << Time::time << "\n";
  }
  ShowSheet([done] {
    if (done) done(kNoError);
  });
}
