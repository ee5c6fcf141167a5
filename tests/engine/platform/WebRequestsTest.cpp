// The web-request layer against a real HTTP server on 127.0.0.1 that the test starts itself.
#include "engine/platform/WebRequests.h"

#include "engine/platform/AppServices.h"
#include "tests/support/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <memory>
#include <thread>

namespace {

using engine::WebRequest;
using engine::WebRequests;
using Failure = engine::WebRequest::Failure;
using testing_support::LocalHttpServer;
using testing_support::SilentServer;

// Polls as the frame loop does, a few milliseconds apart, until the request is done; the
// number of polls it took (each one a frame the game went on drawing).
int PollUntilDone(WebRequests& web, const WebRequest& request, double limitSeconds = 20) {
  // The deadline keeps a request that never finishes from hanging the run. The loop then simply
  // ends with Done() still false, so the caller has to check the outcome itself.
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
  int polls = 0;
  while (!request.Done() && std::chrono::steady_clock::now() < end) {
    web.Poll();
    ++polls;
    // The pause sets the scale of the returned count: at 5 ms or a little more per round, a wait
    // of 0.6 s comes to at most about 120 polls.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return polls;
}

// AppServices is shared by the whole process and one test switches it offline, so it is reset on
// both sides of each test. Members are destroyed in reverse order: web goes before server, so a
// request left running never outlives the server it talks to.
class WebRequestsTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::AppServices::Reset(); }
  void TearDown() override { engine::AppServices::Reset(); }
  LocalHttpServer server;
  WebRequests web;
};

TEST_F(WebRequestsTest, RepliesEndAsSuccessOrNameTheirFailure) {
  // 5000 bytes is well over the 1024-byte cap set below, while the other bodies fit within it.
  std::string big(5000, 'x');
  server.Reply("/ok", 200, R"({"value": "yes"})");
  server.Reply("/missing", 404, "not here", "text/plain");
  // The body is the same as that of /ok, so the empty body expected for this path can only come
  // from the status 500.
  server.Reply("/broken", 500, R"({"value": "yes"})");
  server.Reply("/big", 200, big, "text/plain");
  server.Redirect("/moved", server.Url("/ok"));
  server.Redirect("/to-file", "file:///etc/passwd");
  struct Case {
    const char* path;
    Failure failure;
    // A negative status means the status is not compared for that row.
    long status;
    const char* body;
  };
  const Case cases[] = {
      {"/ok", Failure::None, 200, R"({"value": "yes"})"},
      {"/moved", Failure::None, 200, R"({"value": "yes"})"},
      {"/missing", Failure::HttpStatus, 404, ""},
      {"/broken", Failure::HttpStatus, 500, ""},
      {"/big", Failure::BodyTooLarge, 200, ""},
      {"/to-file", Failure::BadAddress, -1, ""},  // a redirect may not leave http(s)
  };
  engine::WebRequestOptions options;
  options.maxBodyBytes = 1024;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto request = web.Get(server.Url(c.path), options);
    PollUntilDone(web, *request);
    // Asserted, not expected: if the poll limit ran out, the checks below would be reading an
    // unfinished request.
    ASSERT_TRUE(request->Done());
    EXPECT_EQ(request->Succeeded(), c.failure == Failure::None) << request->Error();
    EXPECT_EQ(request->GetFailure(), c.failure) << request->Error();
    if (c.status >= 0) {
      EXPECT_EQ(request->Status(), c.status);
    }
    EXPECT_EQ(request->Body(), c.body);
  }
  // Failed and refused requests must leave the running count too, not only the successful ones.
  EXPECT_EQ(web.Running(), 0u);
}

TEST_F(WebRequestsTest, ABodyWithoutALengthIsCutOffAtTheCapToo) {
  // Sent in chunks, so the size is only known as it arrives.
  httplib::Server chunked;
  chunked.Get("/stream", [](const httplib::Request&, httplib::Response& response) {
    response.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
      std::string piece(512, 'y');
      // Eight pieces of 512 bytes make 4096, four times the cap. The cap is reached after the
      // second piece and passed with the third.
      for (int i = 0; i < 8; ++i) sink.write(piece.data(), piece.size());
      sink.done();
      return true;
    });
  });
  // Binding comes first so that the port is known here. listen_after_bind then blocks until stop()
  // is called, which is why it gets a thread of its own.
  int port = chunked.bind_to_any_port("127.0.0.1");
  std::thread thread([&] { chunked.listen_after_bind(); });
  while (!chunked.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  engine::WebRequestOptions options;
  options.maxBodyBytes = 1024;
  auto request = web.Get("http://127.0.0.1:" + std::to_string(port) + "/stream", options);
  PollUntilDone(web, *request);
  // stop() lets listen_after_bind return, so that join() can finish. A std::thread destroyed while
  // still joinable would terminate the whole test program.
  chunked.stop();
  thread.join();
  EXPECT_EQ(request->GetFailure(), Failure::BodyTooLarge) << request->Error();
  EXPECT_TRUE(request->Body().empty());
}

TEST_F(WebRequestsTest, AServerThatNeverAnswersTimesOutWhileFramesGoOn) {
  SilentServer silent;
  engine::WebRequestOptions options;
  // Both limits are far below the 20 seconds PollUntilDone allows, so the request's own timeout
  // has to end the wait.
  options.connectTimeout = 0.3f;
  options.totalTimeout = 0.6f;
  auto request = web.Get(silent.Url("/switch"), options);
  // With 5 ms pauses, 0.6 s leaves room for about 120 polls. Asking for more than 20 allows for a
  // slow machine, yet still fails if a single Poll waits for the server.
  int polls = PollUntilDone(web, *request);
  EXPECT_EQ(request->GetFailure(), Failure::Timeout) << request->Error();
  // Each poll returned at once: the frames went on while the server kept silent.
  EXPECT_GT(polls, 20);
}

TEST_F(WebRequestsTest, ANoConnectionFailureWhenNothingListens) {
  // Declared outside the block because the address must outlive the server object that supplied
  // it.
  std::string url;
  {
    SilentServer closed;  // a port that was free a moment ago and is closed now
    url = closed.Url("/switch");
  }
  auto request = web.Get(url);
  PollUntilDone(web, *request);
  EXPECT_EQ(request->GetFailure(), Failure::Connection) << request->Error();
}

TEST_F(WebRequestsTest, AddressesOtherThanHttpFailAtOnceAndSendNothing) {
  for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "", "http://", "javascript:alert(1)",
                          "http://127.0.0.1/a b"}) {
    SCOPED_TRACE(url);
    auto request = web.Get(url);
    // No Poll has run yet, so the refusal must come from Get itself. The list includes an empty
    // address, one without a host and one with a raw space in its path.
    EXPECT_TRUE(request->Done());
    EXPECT_EQ(request->GetFailure(), Failure::BadAddress);
  }
  EXPECT_EQ(web.Running(), 0u);
}

TEST_F(WebRequestsTest, OfflineSendsNothing) {
  server.Reply("/ok", 200, "{}");
  // This flag is process-wide; TearDown clears it again for the next test.
  engine::AppServices::SetOffline(true);
  auto request = web.Get(server.Url("/ok"));
  EXPECT_TRUE(request->Done());
  EXPECT_EQ(request->GetFailure(), Failure::Offline);
  PollUntilDone(web, *request, 0.2);
  EXPECT_EQ(server.Served(), 0);
}

TEST_F(WebRequestsTest, RequestsStillRunningWhenTheClientGoesAreCancelled) {
  SilentServer silent;
  // Held outside the block so that the request can still be read after its client is destroyed.
  std::shared_ptr<WebRequest> request;
  {
    WebRequests shortLived;
    request = shortLived.Get(silent.Url("/switch"));
    shortLived.Poll();
    // Proves the request was still under way, so the Cancelled below comes from the client's
    // destruction and not from an earlier failure.
    EXPECT_FALSE(request->Done());
  }
  EXPECT_EQ(request->GetFailure(), Failure::Cancelled);
}

}  // namespace
