#pragma once
// Asks the store for its in-app review sheet: one request-and-launch attempt per call, each with
// a fresh client. A request error ends the attempt silently.
#include <optional>

#include "engine/Engine.h"
#include "platform/review/ReviewService.h"

class GooglePlayReviewManager : public Component {
 public:
  ReviewService* _reviewManager = nullptr;

  static void Reflect(Reflector<GooglePlayReviewManager>& r);
  // A timed routine; run it on this component.
  IEnumerator StartTheReview();
  void PopUpReview();

 private:
  int _attempt = 0;
  bool _requested = false;
  bool _launched = false;
  std::optional<ReviewInfo> _info;
  int _requestError = 0;
};
