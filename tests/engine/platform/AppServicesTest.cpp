/*
 * Checks the application-level services: which language a locale stands for, settings that can be
 * changed and reset, and which web addresses may be opened. These services keep process-wide
 * state, so the fixture resets them around each test and empties the event log beforehand. Results
 * are read three ways: from return values, from recorded events and from captured log lines. The
 * tests that need a real launch turn headless mode off and point PATH at a folder of their own,
 * which decides whether an xdg-open can be found.
 */
#include "engine/platform/AppServices.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "tests/engine/platform/PlatformTestSupport.h"

namespace engine {
namespace {

using test::CapturedLog;
using test::EventsNamed;
using test::ReadText;
using test::ScopedEnv;
using test::TempFolder;
using test::WriteText;

// The captured log is a member, so it exists before SetUp runs and outlives TearDown; each test
// counts its own messages.
class AppServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Settings left over in the process would change the defaults tested here, and event counts
    // run over the whole log, so both are cleared first.
    AppServices::Reset();
    EventLog::Clear();
  }
  void TearDown() override { AppServices::Reset(); }

  CapturedLog log;
};

TEST_F(AppServicesTest, LocaleStringsMapToEnglishLanguageNames) {
  struct Case {
    const char* locale;
    const char* language;
  };
  // Neither the encoding after "." nor the modifier after "@" matters, nor does letter case:
  // "RU_ru" is still Russian. A bare "it" works without a region. Unknown codes, "C", "POSIX" and
  // an empty string all fall back to English.
  const Case cases[] = {
      {"ru_RU.UTF-8", "Russian"}, {"en_US.UTF-8", "English"}, {"de_DE", "German"},
      {"tr_TR.UTF-8", "Turkish"}, {"es_MX", "Spanish"},      {"ja_JP.UTF-8", "Japanese"},
      {"fr_FR", "French"},        {"it", "Italian"},         {"pt_BR.utf8", "Portuguese"},
      {"zh_CN.GB2312", "Chinese"}, {"ko_KR.EUC-KR", "Korean"}, {"pl_PL", "Polish"},
      {"uk_UA.UTF-8", "Ukrainian"}, {"sr_RS@latin", "Serbian"}, {"de@euro", "German"},
      {"RU_ru", "Russian"},       {"C", "English"},          {"C.UTF-8", "English"},
      {"POSIX", "English"},       {"xx_YY", "English"},       {"", "English"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AppServices::LanguageName(c.locale), c.language) << "locale \"" << c.locale << "\"";
  }
}

TEST_F(AppServicesTest, TheFirstNonEmptyLocaleVariableDecides) {
  // The arguments stand in order of precedence: LC_ALL, LC_MESSAGES, LANG. An empty one counts as
  // unset, but "C" is not empty, so it decides and gives English even with a Russian LANG.
  EXPECT_EQ(AppServices::LanguageFromLocale("fr_FR", "de_DE", "ru_RU"), "French");
  EXPECT_EQ(AppServices::LanguageFromLocale("", "de_DE", "ru_RU"), "German");
  EXPECT_EQ(AppServices::LanguageFromLocale("", "", "ru_RU"), "Russian");
  EXPECT_EQ(AppServices::LanguageFromLocale("", "", ""), "English");
  EXPECT_EQ(AppServices::LanguageFromLocale("C", "", "ru_RU"), "English") << "LC_ALL=C wins";

  ScopedEnv lcAll("LC_ALL", "tr_TR.UTF-8");
  ScopedEnv lcMessages("LC_MESSAGES", std::nullopt);
  ScopedEnv lang("LANG", "ru_RU.UTF-8");
  EXPECT_EQ(AppServices::SystemLanguage(), "Turkish");
  {
    // With LC_ALL empty and LC_MESSAGES unset, LANG decides. At the end of the block the
    // destructor puts the Turkish LC_ALL back, which the last check of this test relies on.
    ScopedEnv emptyLcAll("LC_ALL", "");
    EXPECT_EQ(AppServices::SystemLanguage(), "Russian");
  }
  // An override beats the environment; nullopt removes it and the variables decide again.
  AppServices::SetLanguageOverride("Japanese");
  EXPECT_EQ(AppServices::SystemLanguage(), "Japanese");
  AppServices::SetLanguageOverride(std::nullopt);
  EXPECT_EQ(AppServices::SystemLanguage(), "Turkish");
}

TEST_F(AppServicesTest, SettingsHaveDefaultsAndResetRestoresThem) {
  EXPECT_EQ(AppServices::ApplicationId(), "com.panselhill.game");
  EXPECT_TRUE(AppServices::Headless());
  EXPECT_FALSE(AppServices::QuitRequested());

  // The values are moved off their defaults first, otherwise the checks after Reset would prove
  // nothing.
  AppServices::SetApplicationId("org.example.other");
  AppServices::SetOffline(true);
  AppServices::Quit();
  EXPECT_EQ(AppServices::ApplicationId(), "org.example.other");
  EXPECT_FALSE(AppServices::InternetReachable()) << "--offline forces no network";
  EXPECT_TRUE(AppServices::QuitRequested());

  AppServices::Reset();
  EXPECT_EQ(AppServices::ApplicationId(), "com.panselhill.game");
  EXPECT_FALSE(AppServices::QuitRequested());
}

TEST_F(AppServicesTest, OnlyHttpAndHttpsAddressesOpen) {
  const char* refused[] = {
      "file:///etc/passwd",
      "javascript:alert(1)",
      "ftp://x",
      "http://a b",
      "https://example.org/\tx",
      "https://example.org/\nx",
      "https://example.org/\x7f",
      "https://example.org/caf\xc3\xa9",
      "mailto:someone@example.org",
      "httpx://example.org",
      "http:example.org",
      "http://",
      "https://:443/",
      "http:///path",
      "//example.org",
      "-https://example.org",
      "",
  };
  for (const char* url : refused) {
    EXPECT_FALSE(AppServices::OpenURL(url)) << url;
  }
  EXPECT_EQ(EventLog::Count("url_opened"), 0);
  // Exactly one warning for each refused address, so the count must equal the length of the list.
  EXPECT_EQ(log.Count(LogLevel::Warning, "OpenURL refused"), static_cast<int>(std::size(refused)));
  // A raw newline would split one message over two log lines.
  EXPECT_EQ(log.Count(LogLevel::Warning, "\n"), 0) << "control characters are escaped in the log";

  // The scheme is matched in any letter case, and a user name, port, bracketed IPv6 host, query
  // and fragment are all allowed.
  const char* accepted[] = {
      "https://example.org/x?id=1",
      "HTTP://example.org",
      "HtTpS://user@example.org:8443/store/apps/details?id=com.panselhill.game#top",
      "http://[::1]:8080/",
  };
  for (const char* url : accepted) {
    EXPECT_TRUE(AppServices::OpenURL(url)) << url;
  }
  auto opened = EventsNamed("url_opened");
  // This has to be an ASSERT, because the next line indexes the first entry.
  ASSERT_EQ(opened.size(), std::size(accepted));
  EXPECT_EQ(opened[0].fields, (nlohmann::json{{"url", "https://example.org/x?id=1"}}));
}

// On the desktop the address goes to xdg-open as one argument, with no shell in between. A
// stand-in xdg-open on PATH writes down what it was given.
TEST_F(AppServicesTest, OnTheDesktopXdgOpenGetsTheAddressAsOneArgumentWithoutAShell) {
  TempFolder bin;
  std::filesystem::path received = bin / "received";
  // The script writes the argument count and the first argument to a ".part" file and then renames
  // it. The wait below looks for the final name, so it can't pick up a half-written file.
  WriteText(bin / "xdg-open",
            "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + received.string() + ".part'\n"
            "mv '" + received.string() + ".part' '" + received.string() + "'\n");
  ::chmod((bin / "xdg-open").c_str(), 0755);
  ScopedEnv path("PATH", bin.Path().string() + ":/usr/bin:/bin");
  AppServices::SetHeadless(false);

  // A shell would act on nearly every special character here: ";" would end the command and run
  // touch, and $(id) would be replaced by its output. Arriving as "1|" plus the unchanged text
  // shows that none of this happened.
  const std::string url = "https://example.org/a;touch${IFS}pwned&b=$(id)|`id`";
  ASSERT_TRUE(AppServices::OpenURL(url));
  EXPECT_EQ(EventLog::Count("url_opened"), 1);

  // The child runs on its own, so its file may appear after OpenURL has returned. The wait gives
  // up after 1000 rounds of 10 ms, about ten seconds.
  for (int i = 0; i < 1000 && !std::filesystem::exists(received); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(std::filesystem::exists(received)) << "xdg-open was not started";
  EXPECT_EQ(ReadText(received), "1|" + url);
  // The relative path means the working directory, which a child inherits and where touch would
  // have put the file.
  EXPECT_FALSE(std::filesystem::exists("pwned"));

  // The finished child is reaped, not left as a zombie. Linux lists a thread's children (zombies
  // included) in /proc; this test starts no other child.
  std::string children = "/proc/self/task/" + std::to_string(::gettid()) + "/children";
  // Not every system offers this list. Only the check for the finished child is skipped; those
  // above have already run.
  if (!std::filesystem::exists(children)) GTEST_SKIP() << children << " is not available";
  for (int i = 0; i < 1000 && !ReadText(children).empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(ReadText(children), "") << "xdg-open is still a child of the game";
}

TEST_F(AppServicesTest, OnTheDesktopAMissingXdgOpenIsReportedNotRecorded) {
  TempFolder emptyBin;
  // PATH holds nothing but an empty folder, so an xdg-open installed on the machine can't be found
  // either.
  ScopedEnv path("PATH", emptyBin.Path().string());
  AppServices::SetHeadless(false);
  // The address itself is acceptable, so the failure comes from the launch, and an event is
  // recorded only for an address that was really handed over.
  EXPECT_FALSE(AppServices::OpenURL("https://example.org/"));
  EXPECT_EQ(EventLog::Count("url_opened"), 0);
  EXPECT_EQ(log.Count(LogLevel::Warning, "xdg-open"), 1) << log.All();
}

}  // namespace
}  // namespace engine
