#pragma once
// Asks the store for its in-app review sheet: one request-and-launch attempt per call, each with
// a fresh client. A request error ends the attempt silently.
#include "engine/Engine.h"

class ReviewService;

class GooglePlayReviewManager : public Component {
 public:
  ReviewService* _reviewManager = nullptr;

  static void Reflect(Reflector<GooglePlayReviewManager>& r);
  // A timed routine; run it on this component.
  IEnumerator StartTheReview();
  void PopUpReview();
};
