/*
 * Wraps one libcurl easy handle that a private multi handle drives, so that a request can be
 * polled in slices, run an idle callback while it waits and be broken off from another thread.
 * HttpClient forwards every call to Impl. Request refuses re-entry, Perform resets the per-request
 * state and sets URL and method, and Drive loops over perform, poll, idle callback, abort check
 * and stall check. The noexcept libcurl callbacks fill the body and header fields, refresh
 * last_activity and turn socket events into status reports. Perform then moves the collected
 * values into the result fields, or classifies the failure and writes ErrorText.
 */
#include "platform/HttpClient.h"

#include <curl/curl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <exception>
#include <mutex>
#include <utility>
#include <vector>
#include "platform/Translation.h"

namespace pelmora {

namespace {

// libcurl wants one global initialisation before the first handle; a function
// local static makes it happen once, also when two threads create clients.
bool CurlAvailable() {
  static const bool available = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return available;
}

// Folds only ASCII A-Z, which is all that header names need; other bytes compare as they are. For
// example, "Content-Type: x" matches the prefix "content-type:".
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char a = text[i];
    char b = prefix[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
    if (a != b) return false;
  }
  return true;
}

// Removes the CR LF that ends every header line libcurl hands over, plus surrounding blanks; an
// all-blank text becomes empty.
std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Lets unique_ptr free the header list with libcurl's own function.
struct CurlSlistDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

}  // namespace

// Each state maps to a fixed German text passed through Tr; the empty return after the switch is
// reached only by a value outside the enumerators.
std::string_view HttpStatusText(HttpStatus status) {
  switch (status) {
    case HttpStatus::kResolving:
      return Tr("Host wird gesucht...");
    case HttpStatus::kConnecting:
      return Tr("Die Verbindung wird hergestellt...");
    case HttpStatus::kConnected:
      return Tr("Die Verbindung wurde hergestellt.");
    case HttpStatus::kDisconnecting:
      return Tr("Die Verbindung wird getrennt...");
    case HttpStatus::kDisconnected:
      return Tr("Die Verbindung wurde getrennt.");
  }
  return {};
}

struct HttpClient::Impl {
  CURL* easy = nullptr;
  // Abort locks this while it wakes the multi handle. Disconnect and TearDown lock it while they
  // replace or destroy the handle, so the wakeup never reaches a freed handle.
  std::mutex multi_mutex;  // guards `multi` against Abort() from other threads
  CURLM* multi = nullptr;
  std::unique_ptr<curl_slist, CurlSlistDeleter> headers;
  // libcurl writes its detailed message here during a transfer; Perform clears the first byte
  // before each request so that an old message is never shown.
  char error_buffer[CURL_ERROR_SIZE] = {};

  // Settings.
  std::string user_agent;
  std::string referer;
  HttpProxySettings proxy;
  StatusCallback on_status;
  IdleCallback on_idle;

  // Both limits are at least 1, because the setters map any smaller value back to these defaults.
  std::int64_t max_body_bytes = kDefaultHttpMaxBodyBytes;
  long stall_timeout_ms = kDefaultHttpStallTimeoutMs;

  // Results of the last request.
  HttpFailure failure = HttpFailure::kNone;
  // Stays -1 unless a request completes with a positive response code.
  int status_code = -1;
  std::string status_text;
  std::string location;
  std::string content_type;
  std::string error_text;

  // State of the running request.
  std::atomic<bool> busy{false};
  // Set by Abort or by a failing callback, and read by OnProgress and Drive; it is atomic because
  // Abort may run on another thread.
  std::atomic<bool> abort_requested{false};
  std::string body;
  std::string response_status_line;
  std::string response_location;
  std::string response_content_type;
  std::string callback_error;  // an exception caught inside a libcurl callback
  bool body_too_large = false;
  bool stalled = false;
  bool request_sent = false;  // a connection stood, so a refused answer came from the server
  // Stamped by body data, header lines and upload progress; Drive ends the request once it is
  // stall_timeout_ms old.
  std::chrono::steady_clock::time_point last_activity;
  // Upload byte count at the last progress call, so that only growth counts as activity.
  curl_off_t last_uploaded = 0;
  // Makes sure kResolving is reported once per request, whether the resolver starts or a numeric
  // address skips it.
  bool resolving_reported = false;
  // Sockets of the connection being made (several when libcurl tries more
  // than one address) and of the connections kept open, so that only the
  // closing of a real connection is reported.
  std::vector<curl_socket_t> attempts;
  std::vector<curl_socket_t> connections;

  // Status reports run inside libcurl's C frames, where no exception may pass.
  bool Report(HttpStatus status) noexcept {
    // Returns false after a throwing callback, having stored its message and requested an abort;
    // each caller turns false into that callback's libcurl abort code.
    if (!on_status) return true;
    try {
      on_status(status, std::string(HttpStatusText(status)));
      return true;
    } catch (const std::exception& e) {
      callback_error = std::string("status callback failed: ") + e.what();
    } catch (...) {
      callback_error = "status callback failed";
    }
    abort_requested = true;
    return false;
  }

  // When libcurl cannot start, easy or multi stays null without any exception, and Perform then
  // fails every request with a fixed message.
  void SetUp() {
    if (!CurlAvailable()) return;
    easy = curl_easy_init();
    multi = curl_multi_init();
    if (easy == nullptr || multi == nullptr) return;

    // If the first append fails, no extra headers are sent; if only "Expect:" fails, the Accept
    // list is kept.
    curl_slist* list = curl_slist_append(nullptr, ("Accept: " + std::string(kHttpAccept)).c_str());
    if (list != nullptr) {
      // An empty Expect header keeps libcurl from waiting for "100 Continue" on larger posts.
      curl_slist* more = curl_slist_append(list, "Expect:");
      if (more != nullptr) list = more;
    }
    headers.reset(list);

    // NOSIGNAL keeps libcurl from using signals for its timeouts, which a client running on any
    // thread needs.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    // Other schemes fail with CURLE_UNSUPPORTED_PROTOCOL, which Classify turns into kNoConnection.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_TCP_NODELAY, 1L);
    curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");  // cookie engine in memory only
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error_buffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Impl::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    // Progress must be on for OnProgress to run, and OnProgress is where an abort reaches a
    // transfer inside libcurl.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Impl::OnProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(easy, CURLOPT_RESOLVER_START_FUNCTION, &Impl::OnResolverStart);
    curl_easy_setopt(easy, CURLOPT_RESOLVER_START_DATA, this);
    curl_easy_setopt(easy, CURLOPT_SOCKOPTFUNCTION, &Impl::OnSocketCreated);
    curl_easy_setopt(easy, CURLOPT_SOCKOPTDATA, this);
    curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &Impl::OnConnectionReady);
    curl_easy_setopt(easy, CURLOPT_PREREQDATA, this);
    // Replacing libcurl's close means OnCloseSocket must close every socket itself.
    curl_easy_setopt(easy, CURLOPT_CLOSESOCKETFUNCTION, &Impl::OnCloseSocket);
    curl_easy_setopt(easy, CURLOPT_CLOSESOCKETDATA, this);
    ApplyProxy();
  }

  void TearDown() {
    // Clearing the callbacks first stops the closes done by curl_multi_cleanup from reporting.
    on_status = nullptr;  // the owner may already be half destroyed
    on_idle = nullptr;
    // Locking here keeps a concurrent Abort from waking a multi handle while it is destroyed.
    std::lock_guard lock(multi_mutex);
    if (multi != nullptr) curl_multi_cleanup(multi);  // closes the kept connection
    multi = nullptr;
    if (easy != nullptr) curl_easy_cleanup(easy);
    easy = nullptr;
  }

  void ApplyProxy() {
    // Without an easy handle the settings are still kept in proxy, but nothing is applied.
    if (easy == nullptr) return;
    // An empty proxy also switches off the proxy variables of the environment.
    curl_easy_setopt(easy, CURLOPT_PROXY, proxy.host.c_str());
    // Port 0 lets libcurl use the proxy's default port; with an empty host it is always 0.
    curl_easy_setopt(easy, CURLOPT_PROXYPORT, static_cast<long>(proxy.host.empty() ? 0 : proxy.port));
    // A null value clears credentials left from an earlier SetProxy.
    curl_easy_setopt(easy, CURLOPT_PROXYUSERNAME, proxy.user.empty() ? nullptr : proxy.user.c_str());
    curl_easy_setopt(easy, CURLOPT_PROXYPASSWORD, proxy.password.empty() ? nullptr : proxy.password.c_str());
  }

  // --- libcurl callbacks ---------------------------------------------------

  static size_t OnBody(char* data, size_t size, size_t count, void* self) noexcept {
    auto* impl = static_cast<Impl*>(self);
    impl->last_activity = std::chrono::steady_clock::now();
    const std::size_t length = size * count;
    // Stop at the limit, before the bytes past it are ever held.
    if (static_cast<std::uint64_t>(impl->body.size()) + length > static_cast<std::uint64_t>(impl->max_body_bytes)) {
      impl->body_too_large = true;
      return 0;
    }
    try {
      impl->body.append(data, length);
      return length;
    } catch (...) {
      impl->callback_error = "out of memory for the response body";
      return 0;
    }
  }

  // libcurl calls this once per header line, including the status and header lines of interim
  // responses.
  static size_t OnHeader(char* data, size_t size, size_t count, void* self) noexcept {
    auto* impl = static_cast<Impl*>(self);
    impl->last_activity = std::chrono::steady_clock::now();
    const std::string_view line(data, size * count);
    try {
      if (StartsWithNoCase(line, "HTTP/")) {
        // Every response starts afresh: "100 Continue", a proxy's CONNECT answer.
        impl->response_status_line = Trim(line);
        impl->response_location.clear();
        impl->response_content_type.clear();
      } else if (StartsWithNoCase(line, "location:")) {
        // 9 is the length of "location:"; the value is kept as sent.
        impl->response_location = Trim(line.substr(9));
      } else if (StartsWithNoCase(line, "content-type:")) {
        // 13 is the length of "content-type:".
        impl->response_content_type = Trim(line.substr(13));
      }
      // Other lines are accepted and dropped; any count other than the full length would make
      // libcurl fail the transfer.
      return size * count;
    } catch (...) {
      impl->callback_error = "out of memory for the response headers";
      return 0;
    }
  }

  // Download progress is ignored here because OnBody already stamps activity for received bytes. A
  // nonzero return ends the transfer with CURLE_ABORTED_BY_CALLBACK.
  static int OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded) noexcept {
    auto* impl = static_cast<Impl*>(self);
    // A form being sent is no stall either.
    if (uploaded != impl->last_uploaded) {
      impl->last_uploaded = uploaded;
      impl->last_activity = std::chrono::steady_clock::now();
    }
    return impl->abort_requested ? 1 : 0;
  }

  static int OnResolverStart(void*, void*, void* self) noexcept {
    auto* impl = static_cast<Impl*>(self);
    impl->resolving_reported = true;
    // A nonzero return stops the resolve and so the request.
    return impl->Report(HttpStatus::kResolving) ? 0 : 1;
  }

  static int OnSocketCreated(void* self, curl_socket_t socket, curlsocktype purpose) noexcept {
    auto* impl = static_cast<Impl*>(self);
    // Only sockets for connections count; any other purpose passes unrecorded.
    if (purpose != CURLSOCKTYPE_IPCXN) return CURL_SOCKOPT_OK;
    try {
      impl->attempts.push_back(socket);
    } catch (...) {
      return CURL_SOCKOPT_ERROR;
    }
    // One kConnecting per attempt: if IPv6 and then IPv4 sockets are opened for one host, only the
    // first socket reports.
    if (impl->attempts.size() > 1) return CURL_SOCKOPT_OK;  // another address of the same attempt
    // Addresses given as numbers skip the resolver; the user still sees the usual sequence.
    if (!impl->resolving_reported) {
      impl->resolving_reported = true;
      if (!impl->Report(HttpStatus::kResolving)) return CURL_SOCKOPT_ERROR;
    }
    return impl->Report(HttpStatus::kConnecting) ? CURL_SOCKOPT_OK : CURL_SOCKOPT_ERROR;
  }

  // Runs once a connection stands, just before the request is sent, which is why request_sent is
  // set here.
  static int OnConnectionReady(void* self, char*, char*, int, int) noexcept {
    auto* impl = static_cast<Impl*>(self);
    impl->request_sent = true;
    if (impl->attempts.empty()) return CURL_PREREQFUNC_OK;  // a reused connection
    // Attempts that lost were closed before: the one left is the connection.
    try {
      impl->connections.push_back(impl->attempts.back());
    } catch (...) {
      return CURL_PREREQFUNC_ABORT;
    }
    impl->attempts.clear();
    return impl->Report(HttpStatus::kConnected) ? CURL_PREREQFUNC_OK : CURL_PREREQFUNC_ABORT;
  }

  // Only sockets that became connections report; losing attempts are simply forgotten. The failure
  // result of Report is ignored because the socket must be closed anyway. The close result goes
  // back to libcurl.
  static int OnCloseSocket(void* self, curl_socket_t socket) noexcept {
    auto* impl = static_cast<Impl*>(self);
    std::erase(impl->attempts, socket);
    const bool was_connected = std::erase(impl->connections, socket) > 0;
    if (was_connected) impl->Report(HttpStatus::kDisconnecting);
    const int result = ::close(socket);
    if (was_connected) impl->Report(HttpStatus::kDisconnected);
    return result;
  }

  // --- one request -----------------------------------------------------------

  void RunIdle() {
    if (!on_idle) return;
    try {
      on_idle();
    } catch (const std::exception& e) {
      callback_error = std::string("idle callback failed: ") + e.what();
      abort_requested = true;
    } catch (...) {
      callback_error = "idle callback failed";
      abort_requested = true;
    }
  }

  // Drives the transfer, returning libcurl's result; runs the idle callback
  // while waiting and stops at once when an abort is requested.
  CURLcode Drive() {
    using Clock = std::chrono::steady_clock;
    // A handle that was never added needs no removal, so this return skips the cleanup below.
    if (curl_multi_add_handle(multi, easy) != CURLM_OK) return CURLE_FAILED_INIT;
    auto last_idle = Clock::now();
    CURLcode result = CURLE_OK;
    bool finished = false;
    while (!finished) {
      int running = 0;
      if (curl_multi_perform(multi, &running) != CURLM_OK) {
        result = CURLE_FAILED_INIT;
        break;
      }
      // The transfer has ended; its result comes from the DONE message for this handle, and
      // CURLE_GOT_NOTHING remains if no such message is found.
      if (running == 0) {
        int left = 0;
        result = CURLE_GOT_NOTHING;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
          if (message->msg == CURLMSG_DONE && message->easy_handle == easy) result = message->data.result;
        }
        finished = true;
        break;
      }
      // Checked before polling, so an abort raised inside the callbacks of this perform costs no
      // wait.
      if (abort_requested) {
        result = CURLE_ABORTED_BY_CALLBACK;
        break;
      }
      // Waits up to kIdleIntervalMs for socket activity; curl_multi_wakeup from Abort ends the
      // wait early.
      curl_multi_poll(multi, nullptr, 0, kIdleIntervalMs, nullptr);
      if (Clock::now() - last_idle >= std::chrono::milliseconds(kIdleIntervalMs)) {
        RunIdle();
        last_idle = Clock::now();
      }
      if (abort_requested) {
        result = CURLE_ABORTED_BY_CALLBACK;
        break;
      }
      // Example: with a 60000 ms timeout and the last byte 60 s ago, the request ends with
      // CURLE_OPERATION_TIMEDOUT and stalled set; Classify reports kStalled unless the body was
      // too large.
      if (Clock::now() - last_activity >= std::chrono::milliseconds(stall_timeout_ms)) {
        stalled = true;
        result = CURLE_OPERATION_TIMEDOUT;
        break;
      }
    }
    // Removing an unfinished transfer closes its connection.
    curl_multi_remove_handle(multi, easy);
    return result;
  }

  std::string Perform(const std::string& url, const std::string* form) {
    // The result fields start as a failed request, so that an early return or an exception leaves
    // StatusCode at -1.
    failure = HttpFailure::kNoConnection;
    status_code = -1;
    status_text.clear();
    location.clear();
    content_type.clear();
    if (easy == nullptr || multi == nullptr) {
      error_text = "the HTTP library could not be initialised";
      return {};
    }
    abort_requested = false;
    busy = true;
    body.clear();
    response_status_line.clear();
    response_location.clear();
    response_content_type.clear();
    callback_error.clear();
    error_buffer[0] = '\0';
    body_too_large = false;
    stalled = false;
    request_sent = false;
    last_activity = std::chrono::steady_clock::now();
    last_uploaded = 0;
    resolving_reported = false;
    // connections is not cleared, because a kept connection outlives the request in libcurl's pool
    // and must still report its close.
    attempts.clear();

    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    // A null value removes a header set by an earlier request.
    curl_easy_setopt(easy, CURLOPT_USERAGENT, user_agent.empty() ? nullptr : user_agent.c_str());
    curl_easy_setopt(easy, CURLOPT_REFERER, referer.empty() ? nullptr : referer.c_str());
    // An announced length above the limit is refused before the body comes.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(max_body_bytes));
    if (form != nullptr) {
      // The size is set before the data so that exactly this many bytes are copied, also for an
      // empty form.
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(form->size()));
      // libcurl keeps its own copy, so the caller's form string may go away before the transfer.
      curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, form->c_str());
    } else {
      // Switches back from a POST left by the previous request.
      curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }

    const CURLcode result = Drive();
    // exchange reads and clears the flag, so the next request starts without a stale abort.
    const bool aborted = abort_requested.exchange(false);
    busy = false;

    // An error caught in a callback fails the request even when libcurl reports success.
    if (result == CURLE_OK && callback_error.empty()) {
      long code = 0;
      curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
      // A code of 0, meaning no response code was read, becomes -1.
      status_code = code > 0 ? static_cast<int>(code) : -1;
      status_text = std::move(response_status_line);
      location = std::move(response_location);
      content_type = std::move(response_content_type);
      error_text.clear();
      failure = HttpFailure::kNone;
      return std::move(body);
    }
    failure = Classify(result, aborted);
    if (failure == HttpFailure::kTooLarge) {
      error_text = "the response body exceeds " + std::to_string(max_body_bytes) + " bytes";
    } else if (failure == HttpFailure::kStalled) {
      error_text = "no data arrived for " + std::to_string(stall_timeout_ms) + " ms";
    } else if (!callback_error.empty()) {
      error_text = callback_error;
    } else if (failure == HttpFailure::kAborted) {
      error_text = "the request was aborted";
    } else {
      error_text = error_buffer[0] != '\0' ? error_buffer : curl_easy_strerror(result);
    }
    // The memory of a large body goes now, not at the next request.
    std::string().swap(body);
    return {};
  }

  // Order matters: size first, because OnBody's refusal reaches libcurl as a write error that
  // would otherwise fall to kNoConnection; then stall, then abort.
  HttpFailure Classify(CURLcode result, bool aborted) const {
    if (body_too_large || result == CURLE_FILESIZE_EXCEEDED) return HttpFailure::kTooLarge;
    if (stalled) return HttpFailure::kStalled;
    if (!callback_error.empty() || aborted || result == CURLE_ABORTED_BY_CALLBACK) return HttpFailure::kAborted;
    switch (result) {
      case CURLE_WEIRD_SERVER_REPLY:
      case CURLE_BAD_CONTENT_ENCODING:
      case CURLE_HTTP2:
      case CURLE_HTTP2_STREAM:
        return HttpFailure::kMalformedResponse;
      case CURLE_UNSUPPORTED_PROTOCOL:
        // Before a connection: an address of another scheme. After: an
        // answer without an HTTP status line.
        return request_sent ? HttpFailure::kMalformedResponse : HttpFailure::kNoConnection;
      default:
        return HttpFailure::kNoConnection;
    }
  }

  std::string Request(const std::string& url, const std::string* form) {
    // busy is still set when a callback of the running request starts another one; this answer
    // leaves the running request's state alone.
    if (busy) {
      // A request started from inside the idle or status callback of another.
      failure = HttpFailure::kAborted;
      status_code = -1;
      error_text = "another request of this client is still running";
      return {};
    }
    try {
      // Perform can throw from string allocations. Resetting busy in the handlers keeps the client
      // usable for the next request.
      return Perform(url, form);
    } catch (const std::exception& e) {
      busy = false;
      failure = HttpFailure::kAborted;
      status_code = -1;
      error_text = e.what();
    } catch (...) {
      busy = false;
      failure = HttpFailure::kAborted;
      status_code = -1;
      error_text = "unknown error";
    }
    return {};
  }
};

// SetUp never throws; a failed start leaves null handles that Perform checks.
HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) { impl_->SetUp(); }

HttpClient::~HttpClient() { impl_->TearDown(); }

std::string HttpClient::Get(const std::string& url) { return impl_->Request(url, nullptr); }

// Encoding happens before Request, so running out of memory here fails the post without touching
// the request state.
std::string HttpClient::Post(const std::string& url, const std::vector<HttpFormField>& fields) {
  std::string form;
  try {
    form = EncodeFormFields(fields);
  } catch (...) {
    impl_->failure = HttpFailure::kAborted;
    impl_->status_code = -1;
    impl_->error_text = "out of memory for the form";
    return {};
  }
  return impl_->Request(url, &form);
}

int HttpClient::StatusCode() const { return impl_->status_code; }
const std::string& HttpClient::StatusText() const { return impl_->status_text; }
const std::string& HttpClient::Location() const { return impl_->location; }
const std::string& HttpClient::ContentType() const { return impl_->content_type; }
const std::string& HttpClient::ErrorText() const { return impl_->error_text; }
HttpFailure HttpClient::Failure() const { return impl_->failure; }

void HttpClient::SetUserAgent(std::string user_agent) { impl_->user_agent = std::move(user_agent); }
const std::string& HttpClient::UserAgent() const { return impl_->user_agent; }
void HttpClient::SetReferer(std::string referer) { impl_->referer = std::move(referer); }
const std::string& HttpClient::Referer() const { return impl_->referer; }

// Applied at once to the easy handle, so it holds for every following request.
void HttpClient::SetProxy(const HttpProxySettings& proxy) {
  impl_->proxy = proxy;
  impl_->ApplyProxy();
}
const HttpProxySettings& HttpClient::Proxy() const { return impl_->proxy; }

// The value is not stored; without an easy handle it is lost.
void HttpClient::SetConnectTimeoutMs(long milliseconds) {
  if (impl_->easy != nullptr) curl_easy_setopt(impl_->easy, CURLOPT_CONNECTTIMEOUT_MS, milliseconds);
}

void HttpClient::SetCaFile(std::string path) {
  if (impl_->easy == nullptr) return;
  // libcurl copies the string; nullptr restores the built-in default store.
  curl_easy_setopt(impl_->easy, CURLOPT_CAINFO, path.empty() ? nullptr : path.c_str());
}

// A value of 0 or below restores the default; for example, -5 gives 50 MiB.
void HttpClient::SetMaxBodyBytes(std::int64_t bytes) {
  impl_->max_body_bytes = bytes > 0 ? bytes : kDefaultHttpMaxBodyBytes;
}
std::int64_t HttpClient::MaxBodyBytes() const { return impl_->max_body_bytes; }

void HttpClient::SetStallTimeoutMs(long milliseconds) {
  impl_->stall_timeout_ms = milliseconds > 0 ? milliseconds : kDefaultHttpStallTimeoutMs;
}
long HttpClient::StallTimeoutMs() const { return impl_->stall_timeout_ms; }

void HttpClient::SetStatusCallback(StatusCallback callback) { impl_->on_status = std::move(callback); }
void HttpClient::SetIdleCallback(IdleCallback callback) { impl_->on_idle = std::move(callback); }

// The flag is set before the wakeup, so the check that Drive makes after the poll sees it.
void HttpClient::Abort() {
  if (!impl_->busy) return;
  impl_->abort_requested = true;
  std::lock_guard lock(impl_->multi_mutex);
  if (impl_->multi != nullptr) curl_multi_wakeup(impl_->multi);
}

bool HttpClient::IsBusy() const { return impl_->busy; }

void HttpClient::ClearCookies() {
  // "ALL" erases every cookie held in memory.
  if (impl_->easy != nullptr) curl_easy_setopt(impl_->easy, CURLOPT_COOKIELIST, "ALL");
}

void HttpClient::Disconnect() {
  // While busy, the easy handle is inside the multi handle, so no swap is allowed.
  if (impl_->busy || impl_->easy == nullptr) return;
  // The kept connection lives in the multi handle's pool; a fresh pool drops it.
  CURLM* fresh = curl_multi_init();
  if (fresh == nullptr) return;
  CURLM* old = nullptr;
  {
    std::lock_guard lock(impl_->multi_mutex);
    // The swap happens under the lock so that Abort only ever sees a live multi handle; the
    // cleanup runs outside it.
    old = std::exchange(impl_->multi, fresh);
  }
  curl_multi_cleanup(old);
}

}  // namespace pelmora
