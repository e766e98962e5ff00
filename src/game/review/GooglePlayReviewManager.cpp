/*
 * Runs the review flow as a coroutine with two waits: one for the review info, one for the launch
 * to finish. The service's callbacks set member flags that the coroutine polls, and an attempt
 * number ties each callback to the call that made it.
 */
#include "game/review/GooglePlayReviewManager.h"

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
  // The answers land in members: routines here wait on plain flags (trivial captures only).
  const int attempt = ++_attempt;
  // Reset before the request goes out, so an answer arriving during the call is not wiped.
  _requested = false;
  _launched = false;
  _info.reset();
  _requestError = 0;
  Ref<GooglePlayReviewManager> self = this;
  _reviewManager->RequestReviewFlow([self, attempt](std::optional<ReviewInfo> info, int error) {
    // Drops the answer if the component is gone or a newer attempt has begun: a late reply to
    // attempt 1 does not touch the flags once attempt 2 is running.
    if (!self || self->_attempt != attempt) return;
    self->_info = info;
    self->_requestError = error;
    self->_requested = true;
  });
  co_await WaitUntil([this] { return _requested; });
  if (_requestError != ReviewService::kNoError || !_info) co_return;
  // The result code is ignored; any reply ends the wait.
  _reviewManager->LaunchReviewFlow(*_info, [self, attempt](int) {
    if (self && self->_attempt == attempt) self->_launched = true;
  });
  co_await WaitUntil([this] { return _launched; });
}
