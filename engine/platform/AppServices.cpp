/*
 * Answers the game's questions to the desktop system: interface language, network reachability,
 * opening web addresses and the request to quit. The settings live in one process-wide State
 * reached through S(), which the setters change and Reset restores. Overrides in that state win
 * over what the environment or the network interfaces say. Addresses are checked before a browser
 * helper is started, and in headless mode nothing is started at all.
 */
#include "engine/platform/AppServices.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

// POSIX leaves it to the program to declare this variable; it is handed to the spawned child as
// its environment.
extern char** environ;

namespace engine {
namespace {

// The defaults suit runs without a desktop: until SetHeadless(false), OpenURL records addresses
// without starting a program.
struct State {
  std::string applicationId = AppServices::kDefaultApplicationId;
  std::optional<std::string> languageOverride;
  bool offline = false;
  bool assumeOnline = false;
  bool headless = true;
  bool quitRequested = false;
};

// A local static is built on first use, so code running during static initialisation can call in
// too.
State& S() {
  static State s;
  return s;
}

// ISO 639-1 codes to the English names the game's text table is keyed by.
constexpr std::array<std::pair<std::string_view, std::string_view>, 50> kLanguages{{
    {"af", "Afrikaans"}, {"ar", "Arabic"},     {"az", "Azerbaijani"}, {"be", "Belarusian"},
    {"bg", "Bulgarian"}, {"bs", "Bosnian"},    {"ca", "Catalan"},     {"cs", "Czech"},
    {"da", "Danish"},    {"de", "German"},     {"el", "Greek"},       {"en", "English"},
    {"es", "Spanish"},   {"et", "Estonian"},   {"eu", "Basque"},      {"fa", "Persian"},
    {"fi", "Finnish"},   {"fo", "Faroese"},    {"fr", "French"},      {"he", "Hebrew"},
    {"hi", "Hindi"},     {"hr", "Croatian"},   {"hu", "Hungarian"},   {"hy", "Armenian"},
    {"id", "Indonesian"}, {"is", "Icelandic"}, {"it", "Italian"},     {"ja", "Japanese"},
    {"ka", "Georgian"},  {"kk", "Kazakh"},     {"ko", "Korean"},      {"lt", "Lithuanian"},
    {"lv", "Latvian"},   {"ms", "Malay"},      {"nb", "Norwegian"},   {"nl", "Dutch"},
    {"nn", "Norwegian"}, {"no", "Norwegian"},  {"pl", "Polish"},      {"pt", "Portuguese"},
    {"ro", "Romanian"},  {"ru", "Russian"},    {"sk", "Slovak"},      {"sl", "Slovenian"},
    {"sr", "Serbian"},   {"sv", "Swedish"},    {"th", "Thai"},        {"tr", "Turkish"},
    {"uk", "Ukrainian"}, {"zh", "Chinese"},
}};

// Unset and empty variables look the same to the caller. The view points into the environment, so
// it must be used before that variable changes.
std::string_view EnvOrEmpty(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string_view(value) : std::string_view();
}

// Handles ASCII only and ignores the C locale, so results do not vary with the user's language
// settings.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// `text` with control characters and non-ASCII bytes shown as \xNN, so a refused address
// cannot break a log line.
std::string Printable(std::string_view text) {
  std::string out;
  for (char c : text) {
    // Where char is signed, a byte such as 0xE9 would be negative and would spoil both the range
    // test and the hex index. As unsigned, 0x0A gives digits 0 and A.
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u >= 0x7F) {
      static const char kHex[] = "0123456789ABCDEF";
      out += "\\x";
      out += kHex[u >> 4];
      out += kHex[u & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

// Starts `argv` without a shell and without waiting. A detached thread waits for the child so
// it never lingers as a zombie; it waits for that one child only, so nothing else in the
// process that waits for its own children is disturbed.
bool SpawnDetached(const char* const argv[], std::string& error) {
  posix_spawnattr_t attributes;
  if (int err = posix_spawnattr_init(&attributes); err != 0) {
    error = std::strerror(err);
    return false;
  }
  // The child starts with no blocked signals and default SIGPIPE handling, whatever the game set.
  sigset_t noSignals;
  sigemptyset(&noSignals);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigmask(&attributes, &noSignals);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  // The mask and the default signals set above are ignored unless their flags are set here.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  pid_t pid = 0;
  // posix_spawnp searches PATH and returns the error number instead of setting errno. The cast
  // only fits its older signature; the strings are not modified.
  int err = posix_spawnp(&pid, argv[0], nullptr, &attributes, const_cast<char* const*>(argv),
                         environ);
  // Released before the result is checked, so the failure path needs no cleanup of its own.
  posix_spawnattr_destroy(&attributes);
  if (err != 0) {
    error = std::strerror(err);
    return false;
  }
  std::thread([pid] {
    int status = 0;
    // A signal can interrupt the wait, so it is repeated; other errors end the thread. The pid is
    // captured by value because this function has returned by then.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  // True means the program was started, not that it succeeded.
  return true;
}

}  // namespace

const std::string& AppServices::ApplicationId() { return S().applicationId; }

void AppServices::SetApplicationId(std::string id) { S().applicationId = std::move(id); }

// The override wins; otherwise the locale variables are read anew on each call.
std::string AppServices::SystemLanguage() {
  if (S().languageOverride) return *S().languageOverride;
  return LanguageFromLocale(EnvOrEmpty("LC_ALL"), EnvOrEmpty("LC_MESSAGES"), EnvOrEmpty("LANG"));
}

const std::optional<std::string>& AppServices::LanguageOverride() { return S().languageOverride; }

// Passing nullopt returns the choice to the environment.
void AppServices::SetLanguageOverride(std::optional<std::string> language) {
  S().languageOverride = std::move(language);
}

std::string AppServices::LanguageFromLocale(std::string_view lcAll, std::string_view lcMessages,
                                            std::string_view lang) {
  for (std::string_view locale : {lcAll, lcMessages, lang}) {
    // The first variable that is set decides, even when its language is unknown: LC_ALL "C" with
    // LANG "de_DE" gives English, not German.
    if (!locale.empty()) return LanguageName(locale);
  }
  return "English";
}

std::string AppServices::LanguageName(std::string_view locale) {
  // "language[_territory][.codeset][@modifier]"; "C" and "POSIX" fall through to English.
  std::string code(locale.substr(0, locale.find_first_of("_.@")));
  // "de_DE.UTF-8" has been cut to "de" at the first separator. The table's codes are lower case,
  // so "DE" must be lowered to match.
  for (char& c : code) c = Lower(c);
  for (const auto& [iso, name] : kLanguages) {
    if (iso == code) return std::string(name);
  }
  return "English";
}

namespace {

// The machine's own answer: some interface other than loopback is up and has an address.
bool InterfacesUp() {
  ifaddrs* interfaces = nullptr;
  // A failed query counts as offline and is logged through Once, as this check may be asked again
  // and again.
  if (::getifaddrs(&interfaces) != 0) {
    Log::Once(LogLevel::Warning, "AppServices.getifaddrs",
              std::string("Network check failed: ") + std::strerror(errno));
    return false;
  }
  bool reachable = false;
  for (ifaddrs* i = interfaces; i != nullptr && !reachable; i = i->ifa_next) {
    // getifaddrs may list interfaces without an address; reading the family would then dereference
    // null.
    if (i->ifa_addr == nullptr) continue;
    int family = i->ifa_addr->sa_family;
    unsigned flags = i->ifa_flags;
    // UP says the interface is enabled, RUNNING that it is operational, so an enabled port with no
    // cable does not normally count. This shows a usable link, not that a server answers.
    reachable = (family == AF_INET || family == AF_INET6) && (flags & IFF_UP) &&
                (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
  }
  ::freeifaddrs(interfaces);
  return reachable;
}

}  // namespace

bool AppServices::InternetReachable() {
  // Offline beats assumeOnline, and the interfaces are queried only when neither setting decides.
  auto live = [] { return nlohmann::json(!S().offline && (S().assumeOnline || InterfacesUp())); };
  World* world = World::Current();
  // Without a current world there is no `outside` to go through, so the live answer is used
  // directly.
  if (!world) return live().get<bool>();
  nlohmann::json answer = world->outside.State("network", world->time.frameCount(), live,
                                               [](const nlohmann::json& v) { return v.is_boolean(); });
  // An answer that is not a boolean counts as unreachable; get<bool> would throw on it.
  return answer.is_boolean() && answer.get<bool>();
}

void AppServices::SetOffline(bool offline) { S().offline = offline; }

bool AppServices::Offline() { return S().offline; }

void AppServices::SetAssumeOnline(bool online) { S().assumeOnline = online; }

bool AppServices::IsOpenableUrl(std::string_view url) {
  for (char c : url) {
    unsigned char u = static_cast<unsigned char>(c);
    // Spaces, control characters and non-ASCII bytes are refused anywhere in the address; they
    // have to arrive percent-encoded.
    if (u <= 0x20 || u >= 0x7F) return false;
  }
  size_t colon = url.find(':');
  if (colon == std::string_view::npos) return false;
  std::string_view scheme = url.substr(0, colon);
  // Schemes are case-insensitive, so "HTTPS" passes while "file" or "mailto" does not.
  if (!EqualsIgnoringCase(scheme, "http") && !EqualsIgnoringCase(scheme, "https")) return false;
  std::string_view rest = url.substr(colon + 1);
  if (rest.substr(0, 2) != "//") return false;
  std::string_view authority = rest.substr(2);
  // The authority ends at the first slash, question mark or hash, so an '@' later in the path is
  // not taken for the user separator.
  authority = authority.substr(0, authority.find_first_of("/?#"));
  // The host follows any "user@" part and must be there: "http://" or "http://:80" open nothing.
  size_t at = authority.rfind('@');
  std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
  // A port may follow the host but cannot replace it: the authority "user@:80" leaves ":80", which
  // is refused.
  return !host.empty() && host.front() != ':';
}

bool AppServices::OpenURL(std::string_view url) {
  if (!IsOpenableUrl(url)) {
    Log::Warning("OpenURL refused \"" + Printable(url) + "\": only http and https addresses open");
    return false;
  }
  if (!S().headless) {
    // A string_view need not end in a null character, but a program argument must. This copy has
    // to outlive argv, which points into it.
    std::string address(url);
    // Passed as one argument with no shell between, so '&' or ';' in a query string stays plain
    // text. The null ends the list.
    const char* const argv[] = {"xdg-open", address.c_str(), nullptr};
    std::string error;
    if (!SpawnDetached(argv, error)) {
      Log::Warning("OpenURL could not start xdg-open for " + address + ": " + error);
      return false;
    }
  }
  // Headless runs come here too, so they record and return the same as a successful start; refused
  // or failed ones have already returned.
  EventLog::Record("url_opened", {{"url", url}});
  return true;
}

void AppServices::SetHeadless(bool headless) { S().headless = headless; }

bool AppServices::Headless() { return S().headless; }

// Only raises a flag; nothing stops here. The request stands until CancelQuit or Reset clears it.
void AppServices::Quit() { S().quitRequested = true; }

bool AppServices::QuitRequested() { return S().quitRequested; }

void AppServices::CancelQuit() { S().quitRequested = false; }

// Also drops a pending quit and the language override, and turns headless mode back on.
void AppServices::Reset() { S() = State(); }

}  // namespace engine
