#pragma once
// One HTTP GET with a timeout, answered on the main thread at a later frame. The desktop
// implementation runs libcurl on a worker thread.
#include <functional>
#include <memory>
#include <string>

struct HttpGetResult {
  enum class Kind { Success, ConnectionError, ProtocolError };
  Kind kind = Kind::ConnectionError;
  long status = 0;  // HTTP status when one came back
  std::string body;
  std::string error;
};

class HttpGetService {
 public:
  virtual ~HttpGetService() = default;
  virtual void Get(const std::string& url, double timeoutSeconds, std::function<void(const HttpGetResult&)> done) = 0;
  virtual void Poll() {}  // frame loop: deliver finished requests
  virtual size_t inFlight() const { return 0; }
};

class CurlHttpGet : public HttpGetService {
 public:
  CurlHttpGet();
  ~CurlHttpGet() override;  // waits for requests in flight (bounded by their timeouts)
  void Get(const std::string& url, double timeoutSeconds, std::function<void(const HttpGetResult&)> done) override;
  void Poll() override;
  size_t inFlight() const override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

class SimAdNetwork;

// Answers every GET with a fixed body (or HTTP error status) a moment later, on the main thread.
class FixedAnswerHttpGet : public HttpGetService {
 public:
  explicit FixedAnswerHttpGet(std::string answer);
  ~FixedAnswerHttpGet() override;
  void Get(const std::string& url, double timeoutSeconds, std::function<void(const HttpGetResult&)> done) override;

 private:
  std::string answer_;
  std::unique_ptr<SimAdNetwork> clock_;
};
