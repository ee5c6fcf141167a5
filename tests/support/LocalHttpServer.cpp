/*
 * Runs two loopback servers: an httplib server that answers from its own thread, and a bare
 * listening socket on which accept is never called. The first binds before its thread starts, so
 * the port is known by the time Url builds an address from it. Reply and Redirect add GET handlers
 * to that server, and its logger counts finished requests in served.
 */
#include "tests/support/LocalHttpServer.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace testing_support {

struct LocalHttpServer::Impl {
  httplib::Server server;
  std::thread thread;
  int port = 0;
  // Raised while the server handles requests and read from the test's thread, hence atomic.
  std::atomic<int> served{0};
};

LocalHttpServer::LocalHttpServer() : impl(std::make_unique<Impl>()) {
  impl->server.set_logger([this](const httplib::Request&, const httplib::Response&) { ++impl->served; });
  // One request per connection: a client that keeps its connection open must not hold up
  // the server's stop.
  impl->server.set_keep_alive_max_count(1);
  // Binding also starts listening: connections wait in the queue until the thread accepts.
  impl->port = impl->server.bind_to_any_port("127.0.0.1");
  if (impl->port <= 0) throw std::runtime_error("no free port on 127.0.0.1");
  impl->thread = std::thread([this] { impl->server.listen_after_bind(); });
  // A stop before the accept loop runs would be missed and the thread never end.
  while (!impl->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LocalHttpServer::~LocalHttpServer() {
  // Stopping makes listen_after_bind return, so the join can end; destroying a thread that is
  // still joinable would terminate the program.
  impl->server.stop();
  if (impl->thread.joinable()) impl->thread.join();
}

void LocalHttpServer::Reply(const std::string& path, int status, std::string body, std::string contentType) {
  // The handler runs long after Reply has returned, so it owns its body and content type instead
  // of referring to the parameters.
  impl->server.Get(path, [status, body = std::move(body), contentType = std::move(contentType)](
                             const httplib::Request&, httplib::Response& response) {
    response.status = status;
    response.set_content(body, contentType.c_str());
  });
}

void LocalHttpServer::Redirect(const std::string& path, std::string location) {
  impl->server.Get(path, [location = std::move(location)](const httplib::Request&, httplib::Response& response) {
    response.set_redirect(location);
  });
}

std::string LocalHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(impl->port) + path;
}

int LocalHttpServer::Served() const { return impl->served; }

SilentServer::SilentServer() {
  socket = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free port; getsockname below reads back which one it chose.
  address.sin_port = 0;
  socklen_t length = sizeof address;
  // The chain stops at the first failure, so listen and getsockname run only on a bound socket.
  if (socket < 0 || ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(socket, 8) != 0 ||
      ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    throw std::runtime_error("cannot open a silent port on 127.0.0.1");
  }
  port = ntohs(address.sin_port);
}

SilentServer::~SilentServer() {
  if (socket >= 0) ::close(socket);
}

std::string SilentServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port) + path;
}

}  // namespace testing_support
