#pragma once
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What a player would notice, as JSON lines: {"t":time,"frame":n,"event":"...", ...fields}.
// Scripts and tests read it; `--log FILE` writes it. Recording is cheap and always on; the
// entries kept in memory are bounded so a long desktop session does not grow without end.
class EventLog {
 public:
  struct Entry {
    double time = 0;
    long long frame = 0;
    std::string event;
    nlohmann::json fields;  // an object; may be empty
    nlohmann::json ToJson() const;
  };

  // Records an event at the current game time and frame.
  static void Record(std::string_view event, nlohmann::json fields = nlohmann::json::object());

  // The clock the entries are stamped with; the frame loop sets it.
  static void SetClock(double time, long long frame);

  static const std::vector<Entry>& Entries();
  static void Clear();

  // Every entry is also passed to the listeners (the --log file writer, tests).
  using Listener = std::function<void(const Entry&)>;
  static int AddListener(Listener listener);
  static void RemoveListener(int id);

  // Count of entries with this event name, e.g. Count("sound") in a test.
  static int Count(std::string_view event);
};

}  // namespace engine
