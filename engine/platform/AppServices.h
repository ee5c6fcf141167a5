#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// What the game asks of the operating system: who it is, which language the player's system
// speaks, whether the network is there, opening a web page, quitting. Process-wide state, main
// thread only; tests call Reset() to start from the defaults.
class AppServices {
 public:
  static constexpr const char* kDefaultApplicationId = "com.panselhill.game";

  // The application identifier, e.g. for the store page link. Default kDefaultApplicationId.
  static const std::string& ApplicationId();
  static void SetApplicationId(std::string id);

  // The system language as an English name ("Russian", "English", ...) taken from the locale
  // variables LC_ALL, LC_MESSAGES and LANG (the first that is set and not empty). Unknown
  // languages and the "C"/"POSIX" locales give "English". The override, when set, wins.
  static std::string SystemLanguage();
  static void SetLanguageOverride(std::optional<std::string> language);
  // The override (the desktop settings' language, a test's device language), if any.
  static const std::optional<std::string>& LanguageOverride();

  // The same rule on given values instead of the environment.
  static std::string LanguageFromLocale(std::string_view lcAll, std::string_view lcMessages,
                                        std::string_view lang);
  // The English name for one locale string such as "ru_RU.UTF-8", "fr" or "sr@latin".
  static std::string LanguageName(std::string_view locale);

  // True when some interface other than loopback is up, running and has an IPv4 or IPv6
  // address. That is a cheap local check, not a probe of a server. Always false while offline.
  // The answer comes from outside the program, so it passes through the current world's
  // Outside ("network"): a recording keeps it, a replay is given it again.
  static bool InternetReachable();
  // Forces InternetReachable() to false (the --offline flag).
  static void SetOffline(bool offline);
  static bool Offline();
  // Makes InternetReachable() true whatever the interfaces say, unless offline (the --online
  // flag: scripted runs that must not depend on the machine's network).
  static void SetAssumeOnline(bool online);

  // Opens an http:// or https:// web address in the user's browser. Anything else (other
  // schemes, no host, spaces, control characters or bytes outside ASCII, which a web address
  // carries percent-encoded) is refused with a warning and gives false.
  // An accepted address is recorded as "url_opened" {url} in the event log. In headless mode
  // (the default) that is all; on the desktop it also starts "xdg-open URL" directly, without a
  // shell, and does not wait for it; if that cannot be started it is logged and gives false.
  static bool OpenURL(std::string_view url);
  // The desktop front end turns headless mode off so OpenURL starts a browser.
  static void SetHeadless(bool headless);
  static bool Headless();

  // Whether `url` is an address OpenURL accepts, without opening it.
  static bool IsOpenableUrl(std::string_view url);

  // Asks the application to end; the frame loop checks QuitRequested() and stops after the
  // current frame.
  static void Quit();
  static bool QuitRequested();
  // Forgets a Quit (a monkey run plays on, as after a restart).
  static void CancelQuit();

  // Restores every setting above to its default (tests).
  static void Reset();
};

}  // namespace engine
