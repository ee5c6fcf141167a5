#pragma once
// A real HTTP server on 127.0.0.1 for tests of the web-request layer, on a free port, serving
// fixed replies from a thread of its own until the object goes away.
//
//   LocalHttpServer server;
//   server.Reply("/switch", 200, R"({"value": "yes"})");
//   request = web.Get(server.Url("/switch"));
#include <memory>
#include <string>

namespace testing_support {

class LocalHttpServer {
 public:
  LocalHttpServer();
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  // Serves `body` with `status` at `path` (GET). Call before the requests.
  void Reply(const std::string& path, int status, std::string body,
             std::string contentType = "application/json");
  // Answers `path` with a redirect to `location`.
  void Redirect(const std::string& path, std::string location);
  // "http://127.0.0.1:PORT" + path.
  std::string Url(const std::string& path) const;
  // Requests served so far.
  int Served() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

// A TCP port on 127.0.0.1 that accepts connections (the kernel completes them) and never
// answers: a server that hangs.
class SilentServer {
 public:
  SilentServer();
  ~SilentServer();
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;
  std::string Url(const std::string& path) const;

 private:
  int socket = -1;
  int port = 0;
};

}  // namespace testing_support
