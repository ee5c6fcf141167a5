/*
 * Stamps events with the clock last given to SetClock, passes them to the listeners and keeps them
 * in one process-wide list. The clock does not advance by itself, so events recorded between two
 * SetClock calls carry the same time and frame.
 */
#include "engine/core/EventLog.h"

#include <map>

namespace engine {
namespace {

constexpr size_t kMaxEntries = 100000;

struct State {
  double time = 0;
  long long frame = 0;
  std::vector<EventLog::Entry> entries;
  std::map<int, EventLog::Listener> listeners;
  int nextId = 1;
};

State& S() {
  static State s;
  return s;
}

}  // namespace

nlohmann::json EventLog::Entry::ToJson() const {
  nlohmann::json j = nlohmann::json::object();
  j["t"] = time;
  j["frame"] = frame;
  j["event"] = event;
  if (fields.is_object()) {
    // Fields are merged in last, so one named "t", "frame" or "event" replaces the stamp of that
    // name.
    for (auto it = fields.begin(); it != fields.end(); ++it) j[it.key()] = it.value();
  }
  return j;
}

void EventLog::Record(std::string_view event, nlohmann::json fields) {
  State& s = S();
  Entry e{s.time, s.frame, std::string(event), std::move(fields)};
  for (auto& [id, listener] : s.listeners) listener(e);
  // At 100000 entries the oldest 50000 go in one move, which keeps the costly shift rare. Entries
  // and Count cover only what remains.
  if (s.entries.size() >= kMaxEntries) s.entries.erase(s.entries.begin(), s.entries.begin() + kMaxEntries / 2);
  s.entries.push_back(std::move(e));
}

void EventLog::SetClock(double time, long long frame) {
  S().time = time;
  S().frame = frame;
}

const std::vector<EventLog::Entry>& EventLog::Entries() { return S().entries; }

void EventLog::Clear() { S().entries.clear(); }

int EventLog::AddListener(Listener listener) {
  // Ids are not reused after a removal, so an old id cannot remove a newer listener.
  int id = S().nextId++;
  S().listeners[id] = std::move(listener);
  return id;
}

void EventLog::RemoveListener(int id) { S().listeners.erase(id); }

int EventLog::Count(std::string_view event) {
  int n = 0;
  for (const Entry& e : S().entries) n += e.event == event;
  return n;
}

}  // namespace engine
