#pragma once
// The store's in-app review: two asynchronous steps, asking for a review flow (a ticket or an
// error) and launching it (done, or an error). The store decides whether a sheet shows; the game
// never learns whether a review was written. Completions arrive on the main thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>

struct ReviewInfo {
  int ticket = 0;
};

class ReviewService {
 public:
  static constexpr int kNoError = 0;
  virtual ~ReviewService() = default;
  // `done` receives the ticket, or nothing and an error code.
  virtual void RequestReviewFlow(std::function<void(std::optional<ReviewInfo>, int error)> done) = 0;
  virtual void LaunchReviewFlow(const ReviewInfo& info, std::function<void(int error)> done) = 0;

  // The run's service (the desktop sheet unless replaced); null restores the desktop one.
  static ReviewService& Get();
  static void Set(std::unique_ptr<ReviewService> service);
};

// Desktop: a small in-game sheet over everything ("Enjoying <product>?") that the player closes;
// every launch is appended to <data dir>/review_requests.log.
class DesktopReviewService : public ReviewService {
 public:
  void RequestReviewFlow(std::function<void(std::optional<ReviewInfo>, int error)> done) override;
  void LaunchReviewFlow(const ReviewInfo& info, std::function<void(int error)> done) override;
  int launches() const { return launches_; }
  static std::string LogPath();

 private:
  int nextTicket_ = 1;
  int launches_ = 0;
};
