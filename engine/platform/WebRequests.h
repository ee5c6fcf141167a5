#pragma once
// Web requests: asynchronous GETs on libcurl's multi interface. Nothing runs on another thread
// of ours: the world polls the transfers once a frame on the main thread (after Update), and a
// timed sequence waits for one with `co_await WaitForRequest(request)`.
//
//   auto request = WebRequests::Of(GetWorld())->Get(url);
//   co_await WaitForRequest(request);
//   if (request->Succeeded()) Use(request->Body());
//
// Every request ends, one way or another: a reply with a 2xx status, or a failure that says
// why (no connection, an error status, a timeout, a body past the cap, a refused address).
//
// A reply comes from outside the program: in a world that records (Outside), each request's
// end is written down as "web" {request, url, state, failure, status, body, error} in the frame
// it ended; in a replay nothing is sent and each request ends in its recorded frame as
// recorded.
#include "engine/core/Coroutine.h"
#include "engine/core/System.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct WebRequestOptions {
  // Seconds to set up the connection (name lookup, TCP, TLS), usually 5.
  float connectTimeout = 5.0f;
  // Seconds for the whole request, connection included, usually 10.
  float totalTimeout = 10.0f;
  // Longest body accepted, in bytes; a longer one fails the request. The game's documents are
  // a few hundred bytes.
  size_t maxBodyBytes = 64 * 1024;
};

class WebRequest {
 public:
  enum class State { Running, Succeeded, Failed };
  enum class Failure {
    None,
    Offline,        // the network is forced off (--offline); nothing was sent
    BadAddress,     // not an http:// or https:// address
    Connection,     // no connection: name lookup, refused, reset, TLS
    Timeout,        // connect or total timeout
    HttpStatus,     // the server answered with a status outside 200..299
    BodyTooLarge,   // the body passed maxBodyBytes
    Cancelled,      // the request system went away first
  };

  const std::string& Url() const { return url; }
  State GetState() const { return state; }
  bool Done() const { return state != State::Running; }
  bool Succeeded() const { return state == State::Succeeded; }
  Failure GetFailure() const { return failure; }
  // The HTTP status, 0 when no reply came.
  long Status() const { return status; }
  // The reply's body as received (empty until the request succeeded).
  const std::string& Body() const { return body; }
  // A short description of the failure for the log ("timeout after 10 s", "status 404").
  const std::string& Error() const { return error; }

 private:
  friend class WebRequests;
  long long number = 0;  // the how-manieth request of its client, from 1
  std::string url;
  WebRequestOptions options;
  State state = State::Running;
  Failure failure = Failure::None;
  long status = 0;
  std::string body;
  std::string error;
  bool overflowed = false;
  void* easy = nullptr;  // the curl easy handle while running
};

const char* FailureName(WebRequest::Failure failure);

// The world's web client: one curl multi handle, polled in AfterUpdate.
class WebRequests : public System {
 public:
  // A client of its own: every request goes out, nothing is recorded.
  WebRequests();
  // The client of `world`: requests are recorded and replayed through the world's Outside.
  explicit WebRequests(World& world);
  ~WebRequests() override;
  WebRequests(const WebRequests&) = delete;
  WebRequests& operator=(const WebRequests&) = delete;

  // The world's client, or null in a world without systems.
  static WebRequests* Of(const World& world);

  // Starts a GET. Never blocks: a refused address or a forced-offline network gives a request
  // that has already failed.
  std::shared_ptr<WebRequest> Get(std::string_view url, const WebRequestOptions& options = {});

  // Drives the transfers and finishes those that ended. The world calls it once a frame.
  void Poll();
  // Transfers still running.
  size_t Running() const { return running.size(); }

  void AfterUpdate(World&) override { Poll(); }

 private:
  void Finish(WebRequest& request, int curlCode);
  // Outside: writes the request's end down (recording), or ends it as recorded (replaying).
  void NoteEnd(const WebRequest& request);
  bool EndAsRecorded(WebRequest& request);
  bool Replaying() const;

  World* world = nullptr;
  void* multi = nullptr;
  long long made = 0;
  std::vector<std::shared_ptr<WebRequest>> running;
};

// Resumes a timed sequence at the first frame on which the request is done.
WaitUntil WaitForRequest(std::shared_ptr<const WebRequest> request);

}  // namespace engine
