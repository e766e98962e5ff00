/*
 * Queues analytics records and posts them in batches as JSON arrays from one worker thread. Post
 * only adds to the queue; Run takes a batch from the front, sends it without holding the lock, and
 * removes it after a success or waits longer after each failure. Shutdown stops the worker and
 * writes what is left to the outbox file, which the next constructor reads back. mu_ guards the
 * queue and counters, while stop_ is also read without it to abort a transfer.
 */
#include "platform/sim/analytics/AnalyticsCollector.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "engine/core/Debug.h"
#include "platform/services/LibCurl.h"

namespace {

// Reports all bytes as consumed, because libcurl takes a smaller count as a write error and fails
// the transfer.
size_t DiscardBody(char*, size_t size, size_t count, void*) { return size * count; }

// Lets Shutdown abandon a post in flight instead of waiting for its timeout.
int AbortOnStop(void* stopFlag, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // A non-zero result makes libcurl abort the transfer.
  return static_cast<const std::atomic<bool>*>(stopFlag)->load() ? 1 : 0;
}

}  // namespace

bool AnalyticsCollector::IsAcceptedUrl(const std::string& url) {
  return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

AnalyticsCollector::AnalyticsCollector(Options options) : options_(std::move(options)) {
  // At least 1: with a batch size of 0 the worker would post empty arrays and never shorten the
  // queue.
  options_.batchSize = std::max<size_t>(1, options_.batchSize);
  options_.queueLimit = std::max<size_t>(1, options_.queueLimit);
  urlAccepted_ = IsAcceptedUrl(options_.url);
  if (!options_.outboxPath.empty()) {
    std::ifstream in(options_.outboxPath);
    for (std::string line; std::getline(in, line);)
      if (!line.empty()) queue_.push_back(line);
    in.close();
    std::error_code ec;
    // Removed once read, so that the same records are not loaded again on the next start.
    std::filesystem::remove(options_.outboxPath, ec);
    // Trims the oldest records first, and counts them as dropped.
    while (queue_.size() > options_.queueLimit) {
      queue_.pop_front();
      ++dropped_;
    }
  }
  if (!urlAccepted_) Debug::LogWarning("analytics: the collector address must start with http:// or https://");
  // Started last, because the code above uses queue_ without the lock. With a rejected address
  // there is no worker, and records wait for Shutdown.
  if (urlAccepted_) worker_ = std::thread([this] { Run(); });
}

AnalyticsCollector::~AnalyticsCollector() { Shutdown(); }

void AnalyticsCollector::Post(std::string record) {
  {
    std::lock_guard<std::mutex> lock(mu_);
    if (shutDown_) return;
    if (queue_.size() >= options_.queueLimit) {
      // Never the records being posted right now: the oldest waiting one gives way.
      if (queue_.size() > inFlight_) {
        // The first inFlight_ entries belong to the running post. With a limit of 3 and 2 in
        // flight, the entry at index 2 goes; with all 3 in flight the new record is dropped
        // instead.
        queue_.erase(queue_.begin() + static_cast<std::ptrdiff_t>(inFlight_));
        ++dropped_;
      } else {
        ++dropped_;
        return;
      }
    }
    queue_.push_back(std::move(record));
  }
  cv_.notify_one();
}

void AnalyticsCollector::Shutdown() {
  {
    std::lock_guard<std::mutex> lock(mu_);
    if (shutDown_) return;
    stop_ = true;
  }
  cv_.notify_all();
  // Joined without the lock, since the worker needs mu_ to finish. Records posted meanwhile are
  // still queued, as shutDown_ is set only afterwards, and are saved below.
  if (worker_.joinable()) worker_.join();
  std::lock_guard<std::mutex> lock(mu_);
  shutDown_ = true;
  if (queue_.empty() || options_.outboxPath.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(options_.outboxPath).parent_path(), ec);
  // One record per line, appended; a record must not contain a line break, or it would be read
  // back as several.
  std::ofstream out(options_.outboxPath, std::ios::app);
  for (const auto& r : queue_) out << r << '\n';
  if (!out) Debug::LogWarning("analytics: cannot keep unsent records in " + options_.outboxPath);
  queue_.clear();
  idle_.notify_all();
}

size_t AnalyticsCollector::queued() const {
  std::lock_guard<std::mutex> lock(mu_);
  return queue_.size();
}
size_t AnalyticsCollector::sent() const {
  std::lock_guard<std::mutex> lock(mu_);
  return sent_;
}
size_t AnalyticsCollector::dropped() const {
  std::lock_guard<std::mutex> lock(mu_);
  return dropped_;
}
size_t AnalyticsCollector::failedAttempts() const {
  std::lock_guard<std::mutex> lock(mu_);
  return failedAttempts_;
}

// Returns false if the time runs out first. An empty queue is all it checks, so it also returns
// true once Shutdown has moved the records to the outbox.
bool AnalyticsCollector::WaitUntilSent(double seconds) const {
  std::unique_lock<std::mutex> lock(mu_);
  return idle_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return queue_.empty(); });
}

void AnalyticsCollector::Run() {
  int failures = 0;
  for (;;) {
    std::string body;
    size_t count = 0;
    {
      std::unique_lock<std::mutex> lock(mu_);
      cv_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      if (stop_) return;
      count = std::min(options_.batchSize, queue_.size());
      // Records are joined as they are, so each must already be valid JSON: {"a":1} and {"b":2}
      // give [{"a":1},{"b":2}].
      body = "[";
      for (size_t i = 0; i < count; ++i) {
        if (i) body += ',';
        body += queue_[i];
      }
      body += "]";
      // Marks the batch so that Post, which may run during the send, does not evict it; the erase
      // after a success relies on these records still being at the front.
      inFlight_ = count;
    }
    const bool ok = Send(body);
    std::unique_lock<std::mutex> lock(mu_);
    inFlight_ = 0;
    if (ok) {
      queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(count));
      sent_ += count;
      failures = 0;
      if (queue_.empty()) idle_.notify_all();
      continue;
    }
    ++failedAttempts_;
    if (stop_) return;
    // Doubles per failure in a row up to the maximum: with a base of 1 and a maximum of 30 seconds
    // it waits 1, 2, 4, 8, 16, then 30. The cap of 20 keeps the shift within range.
    const double delay =
        std::min(options_.retryMaxSeconds, options_.retryBaseSeconds * double(1u << std::min(failures, 20)));
    ++failures;
    // The predicate tests only stop_, so a new record does not cut the wait short but Shutdown
    // does.
    cv_.wait_for(lock, std::chrono::duration<double>(delay), [this] { return stop_.load(); });
    if (stop_) return;
  }
}

// Makes one blocking attempt. A missing curl library, a transfer error or a status outside 200 to
// 299 gives false, and the batch stays queued.
bool AnalyticsCollector::Send(const std::string& body) {
  const LibCurl* api = Curl();
  CURL* curl = api ? api->easy_init() : nullptr;
  if (!curl) return false;
  curl_slist* headers = api->slist_append(nullptr, "Content-Type: application/json");
  api->easy_setopt(curl, CURLOPT_URL, options_.url.c_str());
#if LIBCURL_VERSION_NUM >= 0x075500
  api->easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
#else
  api->easy_setopt(curl, CURLOPT_PROTOCOLS, CURLPROTO_HTTP | CURLPROTO_HTTPS);
#endif
  // Redirects are not followed, so a 3xx answer counts as a failure.
  api->easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  // Keeps libcurl from using signals for timeouts, which do not suit a worker thread.
  api->easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  api->easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  // libcurl keeps only the pointer, so body must live until easy_perform returns.
  api->easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
  api->easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  api->easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(options_.timeoutSeconds * 1000));
  api->easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options_.timeoutSeconds * 1000));
  api->easy_setopt(curl, CURLOPT_WRITEFUNCTION, DiscardBody);
  // The progress callback is off by default; without this line AbortOnStop would not be called.
  api->easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  api->easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, AbortOnStop);
  api->easy_setopt(curl, CURLOPT_XFERINFODATA, static_cast<void*>(&stop_));
  const CURLcode rc = api->easy_perform(curl);
  long status = 0;
  api->easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  // Freed only after the transfer, because libcurl does not copy the header list.
  api->slist_free_all(headers);
  api->easy_cleanup(curl);
  return rc == CURLE_OK && status >= 200 && status < 300;
}
