/*
 * Runs each GET on its own thread and brings the result back to the thread that calls Poll. Get
 * counts the request and starts a worker; the worker blocks in Fetch, then queues the callback
 * with its result under the mutex; Poll empties that queue and makes the calls. Callbacks
 * therefore run only while someone keeps polling.
 */
#include <mutex>
#include <thread>
#include <vector>

#include "platform/services/LibCurl.h"
#include "platform/sim/ads/HttpGetService.h"

namespace {

size_t Collect(char* data, size_t size, size_t count, void* user) {
  // The size is tested before appending, so a body of 65,535 bytes still takes one more whole
  // chunk. Later chunks are dropped but reported as taken, because a smaller return value makes
  // libcurl abort the transfer.
  auto* body = static_cast<std::string*>(user);
  // Country codes and the like: a small answer is all we ever want.
  if (body->size() < 64 * 1024) body->append(data, size * count);
  return size * count;
}

HttpGetResult Fetch(const std::string& url, double timeoutSeconds) {
  HttpGetResult r;
  const LibCurl* api = Curl();
  CURL* curl = api ? api->easy_init() : nullptr;
  if (!curl) {
    // The kind stays at its default, ConnectionError.
    r.error = "curl unavailable";
    return r;
  }
  api->easy_setopt(curl, CURLOPT_URL, url.c_str());
  api->easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  api->easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  // Keeps libcurl from using signals for timeouts, which is needed when transfers run on several
  // threads.
  api->easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // 2.5 seconds become 2500. Anything under a millisecond is cut to 0, which libcurl takes as no
  // overall limit, and the destructor's wait depends on this limit.
  api->easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutSeconds * 1000));
  api->easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeoutSeconds * 1000));
  api->easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  api->easy_setopt(curl, CURLOPT_WRITEDATA, &r.body);
  const CURLcode code = api->easy_perform(curl);
  if (code != CURLE_OK) {
    r.kind = HttpGetResult::Kind::ConnectionError;
    r.error = api->easy_strerror(code);
  } else {
    api->easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
    // Redirects are not followed: anything but a 2xx answer is the service failing.
    r.kind = r.status >= 200 && r.status < 300 ? HttpGetResult::Kind::Success : HttpGetResult::Kind::ProtocolError;
    if (r.kind == HttpGetResult::Kind::ProtocolError) r.error = "HTTP " + std::to_string(r.status);
  }
  api->easy_cleanup(curl);
  return r;
}

}  // namespace

struct CurlHttpGet::Impl {
  mutable std::mutex mutex;
  // Used without the mutex, so Get and the destructor must not run at the same time on different
  // threads.
  std::vector<std::thread> workers;
  std::vector<std::pair<std::function<void(const HttpGetResult&)>, HttpGetResult>> done;
  size_t running = 0;
};

CurlHttpGet::CurlHttpGet() : impl_(std::make_unique<Impl>()) {}

CurlHttpGet::~CurlHttpGet() {
  // Workers hold a raw pointer to Impl, so they must end before it is freed. Results not yet
  // polled are discarded without a callback.
  for (std::thread& t : impl_->workers)
    if (t.joinable()) t.join();
}

void CurlHttpGet::Get(const std::string& url, double timeoutSeconds,
                      std::function<void(const HttpGetResult&)> done) {
  {
    std::lock_guard lock(impl_->mutex);
    ++impl_->running;
  }
  Impl* impl = impl_.get();
  impl_->workers.emplace_back([impl, url, timeoutSeconds, done = std::move(done)]() mutable {
    HttpGetResult r = Fetch(url, timeoutSeconds);
    std::lock_guard lock(impl->mutex);
    impl->done.emplace_back(std::move(done), std::move(r));
    // Under the same lock as the queueing, so inFlight never sees the request missing or counted
    // twice.
    --impl->running;
  });
}

void CurlHttpGet::Poll() {
  std::vector<std::pair<std::function<void(const HttpGetResult&)>, HttpGetResult>> ready;
  {
    std::lock_guard lock(impl_->mutex);
    // Taking the queue out first lets callbacks run unlocked; one that calls Get or inFlight would
    // otherwise deadlock.
    ready.swap(impl_->done);
  }
  for (auto& [fn, result] : ready)
    if (fn) fn(result);
}

size_t CurlHttpGet::inFlight() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->running + impl_->done.size();
}
