// The remote notice against a real HTTP server on 127.0.0.1 that the test starts itself.
#include "game/menus/SendManager.h"

#include "engine/core/EventLog.h"
#include "engine/platform/AppServices.h"
#include "engine/platform/WebRequests.h"
#include "tests/game/menus/AdsTestSupport.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace game {
namespace {

using testing_support::FixtureContent;
using testing_support::LocalHttpServer;
using testing_support::TestWorld;

class SendManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The notice panel is left active, so a test that finds it hidden knows the component hid it.
    // The failure panel starts hidden for the opposite reason.
    panel = w->CreateObject("sendPanel");
    failed = w->CreateObject("failedConnexion");
    failed->SetActive(false);
    // Start has not run yet when the fields are filled in below; it comes with the first frame,
    // which leaves each test time to set its addresses first.
    notice = w->CreateObject("SendManager")->AddComponent<SendManager>();
    notice->sendPanel = panel;
    notice->failedConnexion = failed;
  }

  // Runs frames, a few milliseconds of real time apart, until the notice's sequence has
  // nothing left to wait for; the number of frames.
  int RunUntilSettled(double limitSeconds = 20) {
    // The limit is real time, so a request that never ends can't hang the test; the loop then just
    // stops and the caller's expectations decide.
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    int frames = 0;
    auto* web = engine::WebRequests::Of(w.World());
    do {
      w->Step(1.0f / 60.0f);
      ++frames;
      // Game time moves by 1/60 s a step however fast the loop spins, so the sleep gives the
      // server real time to answer.
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
    } while ((web->Running() > 0 || frames < 5) && std::chrono::steady_clock::now() < end);
    // Three more frames let the last answer take effect; they are not in the returned count.
    w.Run(3);
    return frames;
  }

  TestWorld w{FixtureContent("services")};
  LocalHttpServer server;
  engine::GameObject* panel = nullptr;
  engine::GameObject* failed = nullptr;
  SendManager* notice = nullptr;
};

TEST_F(SendManagerTest, TheSwitchDocumentDecidesWhatShows) {
  struct Case {
    const char* name;
    int status;
    std::string body;
    bool panelShown;
    bool failedShown;
    std::string buttonTo;
  };
  const std::string link = "https://example.org/chapter2";
  // The first row's link comes from the second document, as its own body has none; the "no" row
  // has one, and it is not taken up. The 404 row shows that the status outweighs a good body, and
  // the padded row is a valid "yes" refused for its length alone.
  const Case cases[] = {
      {"yes, with its link", 200, R"({"value": "yes"})", true, false, link},
      {"Yes is not yes", 200, R"({"value": "Yes"})", false, false, ""},
      {"no", 200, R"({"value": "no", "buttonLink": "https://elsewhere.example"})", false, false, ""},
      {"a value that is not a text", 200, R"({"value": true})", false, false, ""},
      {"an empty object", 200, "{}", false, false, ""},
      {"not found", 404, R"({"value": "yes"})", false, true, ""},
      {"server error", 503, "", false, true, ""},
      {"not JSON", 200, "<html>yes</html>", false, true, ""},
      {"JSON but not an object", 200, R"(["yes"])", false, true, ""},
      {"cut off", 200, R"({"value": "ye)", false, true, ""},
      {"past the size cap", 200, R"({"value": "yes", "pad": ")" + std::string(70000, 'x') + "\"}", false, true, ""},
  };
  w.Run(1);  // its own Start, with no address yet
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own path, such as /switch0 and /switch0/link, so no reply set for one
    // case can answer another.
    std::string path = "/switch" + std::to_string(i++);
    server.Reply(path, c.status, c.body);
    // The link is on offer in every case, so an empty buttonTo means it was not taken rather than
    // not found.
    server.Reply(path + "/link", 200, R"({"buttonLink": ")" + link + "\"}");
    // The state left by the previous case is undone: the panel is shown again so that Start has
    // something to hide, and the old link is cleared so it can't pass for a new one.
    panel->SetActive(true);
    failed->SetActive(false);
    notice->buttonTo.clear();
    notice->sendUrl = server.Url(path);
    notice->btnJsnLink = server.Url(path + "/link");
    // The component's own Start ran in the frame before the loop, so each case starts the sequence
    // again by hand.
    notice->Start();
    EXPECT_FALSE(panel->ActiveSelf()) << "hidden while the check runs";
    RunUntilSettled();
    EXPECT_EQ(panel->ActiveSelf(), c.panelShown);
    EXPECT_EQ(failed->ActiveSelf(), c.failedShown);
    EXPECT_EQ(notice->buttonTo, c.buttonTo);
  }
}

TEST_F(SendManagerTest, TheNoticeButtonOpensItsLinkHidesThePanelAndRestoresTime) {
  server.Reply("/switch", 200, R"({"value": "yes"})");
  server.Reply("/link", 200, R"({"buttonLink": "https://example.org/news?id=2"})");
  notice->sendUrl = server.Url("/switch");
  notice->btnJsnLink = server.Url("/link");
  w.Run(1);
  RunUntilSettled();
  ASSERT_TRUE(panel->ActiveSelf());
  // The clock is stopped by hand to show that the button sets the scale to 1.
  w->time.timeScale = 0.0f;
  notice->OnButtonClick();
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_EQ(w->time.timeScale, 1.0f);
  ASSERT_EQ(engine::EventLog::Count("url_opened"), 1);
  EXPECT_EQ(engine::EventLog::Entries().back().fields["url"], "https://example.org/news?id=2");
}

TEST_F(SendManagerTest, ALinkThatIsNotAWebAddressOpensNothing) {
  // The market: link is refused like the others, although it names a store page. The panel closes
  // in each case, so a bad link can't leave the player stuck behind it.
  for (const char* link : {"file:///etc/passwd", "javascript:alert(1)", "sh -c reboot", "market://details?id=x"}) {
    SCOPED_TRACE(link);
    notice->buttonTo = link;
    panel->SetActive(true);
    notice->OnButtonClick();
    EXPECT_FALSE(panel->ActiveSelf());
  }
  EXPECT_EQ(engine::EventLog::Count("url_opened"), 0);
}

TEST_F(SendManagerTest, AFailedLinkRequestLeavesTheButtonAsItWas) {
  server.Reply("/switch", 200, R"({"value": "yes"})");
  server.Reply("/link", 404, "");
  notice->sendUrl = server.Url("/switch");
  notice->btnJsnLink = server.Url("/link");
  notice->buttonTo = "https://example.org/before";
  w.Run(1);
  RunUntilSettled();
  // The switch said yes, so the notice shows even though its link could not be fetched; the
  // failure panel stays hidden and the earlier link is kept.
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_FALSE(failed->ActiveSelf());
  EXPECT_EQ(notice->buttonTo, "https://example.org/before");
}

TEST_F(SendManagerTest, AServerThatNeverAnswersLeavesTheGameRunningThenShowsTheNoConnectionPanel) {
  testing_support::SilentServer silent;
  notice->sendUrl = silent.Url("/switch");
  // Half a second is far below the 20 s limit of RunUntilSettled, so it is the request's own
  // timeout that ends the wait.
  notice->requestTimeout = 0.5f;
  double before = w->time.preciseTime();
  w.Run(1);
  int frames = RunUntilSettled();
  EXPECT_TRUE(failed->ActiveSelf());
  EXPECT_FALSE(panel->ActiveSelf());
  // Frames went on all the while: at least one every few milliseconds of the half second.
  EXPECT_GT(frames, 30);
  // The game clock must have moved too: at 1/60 s a step, 0.4 s is 24 frames.
  EXPECT_GT(w->time.preciseTime() - before, 0.4);
}

TEST_F(SendManagerTest, WithoutAnAddressNothingIsRequestedAndTheNoticeStaysHidden) {
  EXPECT_TRUE(notice->sendUrl.empty()) << "the fixture's services.json names no address";
  w.Run(10);
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_FALSE(failed->ActiveSelf());
  EXPECT_EQ(engine::WebRequests::Of(w.World())->Running(), 0u);
}

TEST_F(SendManagerTest, RetryReloadsTheActiveScene) {
  ASSERT_TRUE(w->LoadSceneNow("next"));
  SendManager* reloader = w->CreateObject("Retry")->AddComponent<SendManager>();
  w.Run(1);
  // Drops the event of the first load, so the count of one below belongs to the reload.
  engine::EventLog::Clear();
  reloader->LoadScene();
  w.Run(1);
  ASSERT_EQ(engine::EventLog::Count("scene_loaded"), 1);
  // Other events may stand in the log beside the load, so it is picked out by name rather than by
  // position.
  for (const auto& e : engine::EventLog::Entries()) {
    if (e.event == "scene_loaded") {
      EXPECT_EQ(e.fields["name"], "next");
    }
  }
}

}  // namespace
}  // namespace game
