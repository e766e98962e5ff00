/*
 * Answers every GET without a network, ignoring URL and timeout, by posting the result with a
 * delay of 0.2 on a private SimAdNetwork that serves only as a timer.
 */
#include <string>

#include "platform/sim/ads/HttpGetService.h"
#include "platform/sim/ads/SimAdNetwork.h"

FixedAnswerHttpGet::FixedAnswerHttpGet(std::string answer)
    : answer_(std::move(answer)), clock_(std::make_unique<SimAdNetwork>("http", SimNetworkConfig{}, 0)) {}
FixedAnswerHttpGet::~FixedAnswerHttpGet() = default;

void FixedAnswerHttpGet::Get(const std::string&, double, std::function<void(const HttpGetResult&)> done) {
  HttpGetResult r;
  if (!answer_.empty() && answer_[0] == '!') {
    r.kind = HttpGetResult::Kind::ProtocolError;
    // "!503" gives status 503 and error "HTTP 503"; std::stol throws if no number follows the
    // mark.
    r.status = std::stol(answer_.substr(1));
    r.error = "HTTP " + answer_.substr(1);
  } else {
    r.kind = HttpGetResult::Kind::Success;
    r.status = 200;
    r.body = answer_ + "\n";
  }
  clock_->Post(0.2, [done = std::move(done), r] { done(r); });
}
