/*
 * Runs HTTP GETs through one curl multi handle and reports each result in a shared WebRequest. Get
 * either ends a request at once or adds it to the running list; Poll, called once a frame, moves
 * the transfers on, ends the completed ones and drops them from the list. When the world records,
 * the end of a request is written to its Outside; when it replays, curl is bypassed and requests
 * end from those records. Requests are numbered in the order of the Get calls, and that number
 * ties a request to its record.
 */
#include "engine/platform/WebRequests.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/AppServices.h"

#include <nlohmann/json.hpp>

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace engine {

namespace {

// curl's global setup has to come before other curl calls and is wanted once per process, however
// many clients are constructed.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// At least 1 ms, because curl takes 0 as "no total limit" or "default connect limit": 0.0004 s
// would be cut to 0 but gives 1.
long Milliseconds(float seconds) { return std::max(1L, long(seconds * 1000.0f)); }

// %g drops needless zeros: 10.0f gives "10 s" and 2.5f gives "2.5 s".
std::string SecondsText(float seconds) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g s", double(seconds));
  return buffer;
}

// What the write callback needs, pointing into the request. It is allocated in Get, travels as the
// easy handle's private pointer and is deleted together with that handle. The pointers hold
// because the running list keeps the request alive for as long as the transfer exists.
struct WriteTarget {
  WebRequest* request;
  std::string* body;
  size_t limit;
  bool* overflowed;
};

}  // namespace

// These texts are also the recording format: EndAsRecorded compares them to find the failure
// again, so a changed text is no longer recognised in recordings made before the change.
const char* FailureName(WebRequest::Failure failure) {
  switch (failure) {
    case WebRequest::Failure::None: return "none";
    case WebRequest::Failure::Offline: return "offline";
    case WebRequest::Failure::BadAddress: return "bad address";
    case WebRequest::Failure::Connection: return "no connection";
    case WebRequest::Failure::Timeout: return "timeout";
    case WebRequest::Failure::HttpStatus: return "error status";
    case WebRequest::Failure::BodyTooLarge: return "body too large";
    case WebRequest::Failure::Cancelled: return "cancelled";
  }
  return "?";
}

WebRequests::WebRequests(World& w) : WebRequests() { world = &w; }

WebRequests::WebRequests() {
  InitCurlOnce();
  multi = curl_multi_init();
  if (!multi) Log::Error("web requests: curl_multi_init failed; every request will fail");
}

// Callers may still hold their requests, so each unfinished one is ended as cancelled and a later
// Done() is true. Easy handles leave the multi handle before they are cleaned up, and the multi
// handle goes last, the order curl asks for.
WebRequests::~WebRequests() {
  for (auto& request : running) {
    if (auto* easy = static_cast<CURL*>(request->easy)) {  // a replayed request has none
      void* target = nullptr;
      curl_easy_getinfo(easy, CURLINFO_PRIVATE, &target);
      curl_multi_remove_handle(static_cast<CURLM*>(multi), easy);
      curl_easy_cleanup(easy);
      delete static_cast<WriteTarget*>(target);
    }
    request->easy = nullptr;
    request->state = WebRequest::State::Failed;
    request->failure = WebRequest::Failure::Cancelled;
    request->error = "cancelled";
    request->body.clear();
  }
  if (multi) curl_multi_cleanup(static_cast<CURLM*>(multi));
}

WebRequests* WebRequests::Of(const World& world) { return world.GetSystem<WebRequests>(); }

std::shared_ptr<WebRequest> WebRequests::Get(std::string_view url, const WebRequestOptions& options) {
  auto request = std::make_shared<WebRequest>();
  // Counted before any check, so that refused requests use up a number too and a replay gives the
  // same call the same number.
  request->number = ++made;
  request->url = std::string(url);
  request->options = options;
  // A request whose recorded end is available already ends here; the others wait in the list for
  // Poll to ask again.
  if (Replaying()) {
    // Nothing goes out: the request ends when and as the recording says.
    if (!EndAsRecorded(*request)) running.push_back(request);
    return request;
  }
  // Ends a request that never joined the running list; it is still noted, so a recording has its
  // end as well.
  auto fail = [&](WebRequest::Failure failure, std::string error) {
    request->state = WebRequest::State::Failed;
    request->failure = failure;
    request->error = std::move(error);
    NoteEnd(*request);
    return request;
  };
  if (AppServices::Offline()) return fail(WebRequest::Failure::Offline, "offline");
  if (!AppServices::IsOpenableUrl(url)) {
    return fail(WebRequest::Failure::BadAddress, "not an http or https address");
  }
  CURL* easy = multi ? curl_easy_init() : nullptr;
  if (!easy) return fail(WebRequest::Failure::Connection, "could not start a transfer");

  // The body is written straight into the request, cut off past the cap.
  auto* target = new WriteTarget{request.get(), &request->body, options.maxBodyBytes, &request->overflowed};
  // The plus turns the lambda into a plain function pointer, which the variadic curl_easy_setopt
  // needs.
  auto write = +[](char* data, size_t size, size_t count, void* user) -> size_t {
    auto* t = static_cast<WriteTarget*>(user);
    size_t n = size * count;
    // A body exactly at the limit passes. With a limit of 65536 and 65000 bytes held, a piece of
    // 1000 is refused whole, since 66000 is too many.
    if (t->body->size() + n > t->limit) {
      *t->overflowed = true;
      return 0;  // ends the transfer with CURLE_WRITE_ERROR
    }
    t->body->append(data, n);
    return n;
  };
  curl_easy_setopt(easy, CURLOPT_URL, request->url.c_str());
  curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects are followed, so the protocol limit has to be set for them separately.
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(options.connectTimeout));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(options.totalTimeout));
  // Acts on the length the server announces; the write callback catches replies that announce
  // none.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(options.maxBodyBytes));
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "panselhill");
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, write);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, target);
  // Lets Poll and the destructor get from a bare easy handle back to its target.
  curl_easy_setopt(easy, CURLOPT_PRIVATE, target);
  // The multi handle did not take the transfer, so both objects are freed here; nothing else would
  // reach them.
  if (curl_multi_add_handle(static_cast<CURLM*>(multi), easy) != CURLM_OK) {
    delete target;
    curl_easy_cleanup(easy);
    return fail(WebRequest::Failure::Connection, "could not start a transfer");
  }
  request->easy = easy;
  running.push_back(request);
  return request;
}

void WebRequests::Poll() {
  if (Replaying()) {
    for (auto& request : running) EndAsRecorded(*request);
    running.erase(std::remove_if(running.begin(), running.end(),
                                 [](const std::shared_ptr<WebRequest>& r) { return r->Done(); }),
                  running.end());
    return;
  }
  if (!multi || running.empty()) return;
  auto* m = static_cast<CURLM*>(multi);
  int stillRunning = 0;
  // Does what can be done now and returns without waiting for the network.
  curl_multi_perform(m, &stillRunning);
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(m, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    CURL* easy = message->easy_handle;
    // Copied out first: the message is no longer valid once its handle is removed from the multi
    // handle.
    CURLcode result = message->data.result;
    void* privateData = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, &privateData);
    auto* target = static_cast<WriteTarget*>(privateData);
    WebRequest* request = target->request;
    long status = 0;
    // Has to be asked before the cleanup below, which destroys the handle's reply data.
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    request->status = status;
    curl_multi_remove_handle(m, easy);
    curl_easy_cleanup(easy);
    delete target;
    request->easy = nullptr;
    Finish(*request, int(result));
  }
  running.erase(std::remove_if(running.begin(), running.end(),
                               [](const std::shared_ptr<WebRequest>& r) { return r->Done(); }),
                running.end());
}

// Maps curl's result to a state and failure, then notes the end. Poll must have stored the status
// already, because curl counts a completed 404 as CURLE_OK and only the status tells it from a
// success. A failure discards the partial body.
void WebRequests::Finish(WebRequest& request, int curlCode) {
  auto fail = [&](WebRequest::Failure failure, std::string error) {
    request.state = WebRequest::State::Failed;
    request.failure = failure;
    request.error = std::move(error);
    request.body.clear();
  };
  auto code = CURLcode(curlCode);
  if (code == CURLE_OK) {
    if (request.status >= 200 && request.status <= 299) {
      request.state = WebRequest::State::Succeeded;
    } else {
      fail(WebRequest::Failure::HttpStatus, "status " + std::to_string(request.status));
    }
  } else if (code == CURLE_OPERATION_TIMEDOUT) {
    // curl reports both limits with the same code, so the text names both.
    fail(WebRequest::Failure::Timeout,
         "timeout (connect " + SecondsText(request.options.connectTimeout) + ", total " +
             SecondsText(request.options.totalTimeout) + ")");
  } else if (code == CURLE_FILESIZE_EXCEEDED || (code == CURLE_WRITE_ERROR && request.overflowed)) {
    // Reached by an announced length over the limit or by the callback's refusal; the overflowed
    // flag tells the latter from other write errors.
    fail(WebRequest::Failure::BodyTooLarge,
         "body longer than " + std::to_string(request.options.maxBodyBytes) + " bytes");
  } else if (code == CURLE_UNSUPPORTED_PROTOCOL) {
    fail(WebRequest::Failure::BadAddress, curl_easy_strerror(code));
  } else {
    fail(WebRequest::Failure::Connection, curl_easy_strerror(code));
  }
  NoteEnd(request);
}

bool WebRequests::Replaying() const { return world && world->outside.GetMode() == Outside::Mode::Replaying; }

void WebRequests::NoteEnd(const WebRequest& request) {
  if (!world || world->outside.GetMode() != Outside::Mode::Recording) return;
  nlohmann::json end = {{"request", request.number},
                        {"url", request.url},
                        {"state", request.Succeeded() ? "succeeded" : "failed"},
                        {"failure", FailureName(request.failure)},
                        {"status", request.status},
                        {"error", request.error}};
  // A body that is not UTF-8 text is kept byte for byte as hexadecimal digits.
  try {
    (void)nlohmann::json(request.body).dump();
    // Reached only if the trial dump did not throw, which it does for text that is not valid
    // UTF-8.
    end["body"] = request.body;
  } catch (const nlohmann::json::exception&) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    // High digit first: byte 0xAF gives 10 and 15, written as "af".
    for (unsigned char c : request.body) hex += {kDigits[c >> 4], kDigits[c & 15]};
    end["bodyHex"] = hex;
  }
  world->outside.Check("web", end);
}

// Looks for the recorded end with this request's number and copies it in; returns false and leaves
// the request running while there is none. Missing or wrongly typed fields read as empty text or
// 0.
bool WebRequests::EndAsRecorded(WebRequest& request) {
  long long number = request.number;
  std::optional<nlohmann::json> end = world->outside.TakeMatching("web", [number](const nlohmann::json& v) {
    return v.is_object() && v.value("request", 0LL) == number;
  });
  if (!end) return false;
  const nlohmann::json& e = *end;
  auto text = [&e](const char* key) { return e.contains(key) && e[key].is_string() ? e[key].get<std::string>() : ""; };
  bool succeeded = text("state") == "succeeded";
  request.state = succeeded ? WebRequest::State::Succeeded : WebRequest::State::Failed;
  // A failure whose recorded name is unknown stays Connection.
  request.failure = succeeded ? WebRequest::Failure::None : WebRequest::Failure::Connection;
  // Searches by name up to Cancelled, so that value has to remain the last: "timeout" matches at
  // 4, Failure::Timeout.
  for (int f = 0; f <= int(WebRequest::Failure::Cancelled); ++f) {
    if (!succeeded && text("failure") == FailureName(WebRequest::Failure(f))) request.failure = WebRequest::Failure(f);
  }
  request.status = e.contains("status") && e["status"].is_number_integer() ? e["status"].get<long>() : 0;
  request.error = text("error");
  request.body = succeeded ? text("body") : "";
  std::string hex = succeeded ? text("bodyHex") : "";
  // Accepts lower-case digits only, the ones NoteEnd writes.
  auto digit = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1; };
  // Reverses the hexadecimal form: "af" gives 10 * 16 + 15 = 175. A bad digit stops the decoding
  // and keeps the bytes before it; an odd last digit is ignored.
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    int high = digit(hex[i]), low = digit(hex[i + 1]);
    if (high < 0 || low < 0) break;
    request.body += char(high * 16 + low);
  }
  // A different address is reported as drift, but the request keeps its recorded end.
  if (text("url") != request.url) {
    world->outside.Drift("web request " + std::to_string(number) + " went to " + request.url +
                         ", the recorded one to " + text("url"));
  }
  return true;
}

// A null request counts as done, so the sequence does not wait forever. The captured pointer keeps
// the request alive after Poll has dropped it.
WaitUntil WaitForRequest(std::shared_ptr<const WebRequest> request) {
  return WaitUntil{[request = std::move(request)] { return !request || request->Done(); }};
}

}  // namespace engine
