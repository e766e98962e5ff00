#include "game/review/GooglePlayReviewManager.h"

#include <memory>
#include <optional>

#include "engine/data/Reflect.h"
#include "platform/review/ReviewService.h"

void GooglePlayReviewManager::Reflect(Reflector<GooglePlayReviewManager>& r) {
  r.Method("PopUpReview", &GooglePlayReviewManager::PopUpReview);
}
HW_REGISTER_COMPONENT(GooglePlayReviewManager)

void GooglePlayReviewManager::PopUpReview() { StartCoroutine(StartTheReview()); }

IEnumerator GooglePlayReviewManager::StartTheReview() {
  _reviewManager = &ReviewService::Get();
  struct Request {
    bool done = false;
    std::optional<ReviewInfo> info;
    int error = 0;
  };
  auto request = std::make_shared<Request>();
  _reviewManager->RequestReviewFlow([request](std::optional<ReviewInfo> info, int error) {
    request->done = true;
    request->info = info;
    request->error = error;
  });
  co_await WaitUntil([request] { return request->done; });
  if (request->error != ReviewService::kNoError || !request->info) co_return;
  auto launched = std::make_shared<bool>(false);
  _reviewManager->LaunchReviewFlow(*request->info, [launched](int) { *launched = true; });
  co_await WaitUntil([launched] { return *launched; });
}
