#pragma once
// Posts analytics records to an HTTP collector in batches from a worker thread, so no frame
// ever waits on the network. The queue is bounded (the oldest records give way); a failed post
// is retried with doubling back-off; what is still queued at a clean exit is kept in an outbox
// file in the data folder and sent first on the next start.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

class AnalyticsCollector {
 public:
  struct Options {
    std::string url;         // http:// or https:// only
    std::string outboxPath;  // where unsent records wait between runs
    size_t batchSize = 20;
    size_t queueLimit = 2000;
    double retryBaseSeconds = 1.0;
    double retryMaxSeconds = 60.0;
    double timeoutSeconds = 5.0;
  };

  // Loads the outbox of the previous run (and removes the file) and starts the worker. An
  // address that is not http(s) sends nothing but still keeps the records.
  explicit AnalyticsCollector(Options options);
  ~AnalyticsCollector();  // Shutdown()

  // One JSON record; returns at once.
  void Post(std::string record);
  // Stops the worker (an attempt in flight is abandoned) and writes what is unsent to the outbox.
  void Shutdown();

  size_t queued() const;
  size_t sent() const;
  size_t dropped() const;
  size_t failedAttempts() const;
  // Waits up to `seconds` of wall time for the queue to empty (tests and tools).
  bool WaitUntilSent(double seconds) const;

  static bool IsAcceptedUrl(const std::string& url);

 private:
  void Run();
  // True when the collector answered 2xx.
  bool Send(const std::string& body);

  Options options_;
  bool urlAccepted_ = false;
  mutable std::mutex mu_;
  mutable std::condition_variable cv_;
  mutable std::condition_variable idle_;
  std::deque<std::string> queue_;
  size_t inFlight_ = 0;  // records at the front of the queue being posted
  size_t sent_ = 0, dropped_ = 0, failedAttempts_ = 0;
  std::atomic<bool> stop_{false};
  bool shutDown_ = false;
  std::thread worker_;
};
