#pragma once
// HTTP client used for the website download and the keyword research.
//
// One request at a time per client, over a connection that stays open between
// requests. Redirects are reported, never followed. Request failures never
// throw: callers read StatusCode() (-1 when no complete response arrived),
// Failure() and ErrorText(). Every request is bounded: a body above the size
// limit is abandoned at the limit, and a server that sends nothing for the
// stall timeout loses the request, so a hostile or broken server can neither
// fill the memory nor hold the caller forever. A client belongs to one thread, on which its callbacks run too;
// only Abort() may be called from another thread. Clients are independent:
// each has its own connection and cookies.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/HttpForm.h"

namespace pelmora {

// Proxy for every request of a client; an empty host means a direct
// connection (proxy variables of the environment are ignored as well).
struct HttpProxySettings {
  std::string host;
  int port = 0;
  std::string user;
  std::string password;
};

// Connection states reported to the status callback.
enum class HttpStatus { kResolving, kConnecting, kConnected, kDisconnecting, kDisconnected };

// The text shown in the progress window for a state ("Host wird gesucht...").
std::string_view HttpStatusText(HttpStatus status);

inline constexpr std::string_view kHttpAccept = "text/html, */*";

// Why the last request gave no response.
enum class HttpFailure {
  kNone,               // a complete response arrived
  kNoConnection,       // no connection, or it broke before the response was complete
  kMalformedResponse,  // the server's answer was no valid HTTP response
  kTooLarge,           // the body grew beyond MaxBodyBytes(); reading stopped there
  kStalled,            // nothing arrived for StallTimeoutMs()
  kAborted,            // Abort(), or a callback that failed
};

// Limits no real page comes near: 50 MiB of body, a minute without a byte.
inline constexpr std::int64_t kDefaultHttpMaxBodyBytes = 50LL * 1024 * 1024;
inline constexpr long kDefaultHttpStallTimeoutMs = 60'000;

class HttpClient {
 public:
  // Receives the state and its text (HttpStatusText).
  using StatusCallback = std::function<void(HttpStatus, const std::string& text)>;
  using IdleCallback = std::function<void()>;

  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // GET of an absolute http:// or https:// address; returns the body as raw
  // bytes (also the body of an error page), empty when none arrived.
  std::string Get(const std::string& url);
  // POST of the fields as application/x-www-form-urlencoded.
  std::string Post(const std::string& url, const std::vector<HttpFormField>& fields);

  // Results of the last request.
  int StatusCode() const;               // -1 when no complete response arrived
  const std::string& StatusText() const;  // the status line, e.g. "HTTP/1.1 404 Not Found"
  const std::string& Location() const;    // the Location header as sent, or empty
  const std::string& ContentType() const; // the Content-Type header as sent, or empty
  const std::string& ErrorText() const;   // why the request failed (English), empty on success
  HttpFailure Failure() const;

  // Settings kept for the following requests.
  void SetUserAgent(std::string user_agent);
  const std::string& UserAgent() const;
  void SetReferer(std::string referer);  // empty: no Referer header
  const std::string& Referer() const;
  void SetProxy(const HttpProxySettings& proxy);
  const HttpProxySettings& Proxy() const;
  void SetConnectTimeoutMs(long milliseconds);  // 0: the library's default
  // Certificate authorities for HTTPS; empty: the system's store.
  void SetCaFile(std::string path);
  // Bounds of every request; a value below 1 restores the default.
  void SetMaxBodyBytes(std::int64_t bytes);
  std::int64_t MaxBodyBytes() const;
  void SetStallTimeoutMs(long milliseconds);  // also covers the wait for the connection and the headers
  long StallTimeoutMs() const;

  void SetStatusCallback(StatusCallback callback);
  // Runs about every kIdleIntervalMs while a request waits, on the calling thread.
  void SetIdleCallback(IdleCallback callback);
  static constexpr int kIdleIntervalMs = 25;

  // Breaks the running request at once (it ends with status -1 and the
  // connection is closed). Safe from any thread, also from the idle or status
  // callback; without a running request it does nothing.
  void Abort();
  bool IsBusy() const;

  // Forgets all cookies received so far.
  void ClearCookies();
  // Closes a kept-alive connection, reporting the disconnect.
  void Disconnect();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pelmora
