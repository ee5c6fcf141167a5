/*
 * Passes answers from the outside world through one of three modes: live, recorded through a
 * listener, or replayed from a queue per source. Take and State return an answer to the caller,
 * while Check only compares a value the program already has. When a replay cannot supply a fitting
 * answer, the mismatch is kept as a drift for TakeDrifts, and the run goes on.
 */
#include "engine/core/Outside.h"

namespace engine {

namespace {

std::string Shown(const nlohmann::json& value) {
  // The replace handler swaps invalid UTF-8 for a substitute character; the default handler would
  // throw while a drift message is being built.
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

void Outside::Record(Listener l) {
  Reset();
  mode = Mode::Recording;
  listener = std::move(l);
}

void Outside::Replay() {
  // Reset has just emptied the queues, so Queue must be called after Replay, not before.
  Reset();
  mode = Mode::Replaying;
}

void Outside::Reset() {
  mode = Mode::Live;
  listener = nullptr;
  queued.clear();
  states.clear();
  drifts.clear();
}

void Outside::Drift(std::string message) { drifts.push_back(std::move(message)); }

nlohmann::json Outside::Take(const std::string& source, const Source& live, const Fits& fits) {
  switch (mode) {
    case Mode::Live: return live();
    case Mode::Recording: {
      nlohmann::json value = live();
      if (listener) listener(source, value);
      return value;
    }
    case Mode::Replaying: break;
  }
  auto it = queued.find(source);
  // A drained queue keeps its map entry, so a missing key and an empty deque both mean there is no
  // answer.
  if (it == queued.end() || it->second.empty()) {
    Drift("the game drew " + source + " and the recording holds none here");
    return live();
  }
  nlohmann::json value = std::move(it->second.front());
  // The value leaves the queue before it is tested, so a misfit is used up and the next Take sees
  // the one after it.
  it->second.pop_front();
  if (fits && !fits(value)) {
    Drift("the recorded " + source + " " + Shown(value) + " does not fit what the game asked for");
    return live();
  }
  return value;
}

std::optional<nlohmann::json> Outside::TakeMatching(const std::string& source, const Fits& match) {
  if (mode != Mode::Replaying) return std::nullopt;
  auto it = queued.find(source);
  if (it == queued.end()) return std::nullopt;
  for (auto v = it->second.begin(); v != it->second.end(); ++v) {
    // Values passed over stay queued in their order for later calls, so replies can be claimed out
    // of sequence.
    if (match && !match(*v)) continue;
    nlohmann::json value = std::move(*v);
    it->second.erase(v);
    return value;
  }
  return std::nullopt;
}

void Outside::Check(const std::string& source, const nlohmann::json& value) {
  if (mode == Mode::Recording) {
    if (listener) listener(source, value);
    return;
  }
  if (mode != Mode::Replaying) return;
  auto it = queued.find(source);
  if (it == queued.end() || it->second.empty()) {
    Drift("the replay gave " + source + " " + Shown(value) + ", which the recording does not have here");
    return;
  }
  nlohmann::json recorded = std::move(it->second.front());
  it->second.pop_front();
  if (recorded != value) {
    Drift("the replay gave " + source + " " + Shown(value) + " where the recording has " + Shown(recorded));
  }
}

nlohmann::json Outside::State(const std::string& source, long long frame, const Source& live, const Fits& fits) {
  if (mode == Mode::Live) return live();
  auto found = states.find(source);
  // A second question in the same frame gets the same value, with no new live call and no queue
  // entry used.
  if (found != states.end() && found->second.frame == frame) return found->second.value;
  Held& held = states[source];
  // A new Held starts with frame -1, which marks a source that has no value to fall back on yet.
  // This must be read before the frame is overwritten.
  bool first = held.frame < 0;
  held.frame = frame;
  switch (mode) {
    case Mode::Live: break;
    case Mode::Recording: {
      nlohmann::json value = live();
      if (first || value != held.value) {
        held.value = std::move(value);
        if (listener) listener(source, held.value);
      }
      break;
    }
    // Takes at most one queued value per frame asked. If true is queued before frame 10 and
    // nothing after, frames 11 and 12 still read true from held.value. The live source is asked
    // only when the first question finds no usable answer; a later misfit keeps the previous
    // value.
    case Mode::Replaying: {
      auto it = queued.find(source);
      if (it != queued.end() && !it->second.empty()) {
        nlohmann::json value = std::move(it->second.front());
        it->second.pop_front();
        if (!fits || fits(value)) {
          held.value = std::move(value);
        } else {
          Drift("the recorded " + source + " " + Shown(value) + " is not an answer the game can take");
          if (first) held.value = live();
        }
      } else if (first) {
        Drift("the game asked for " + source + " and the recording holds no answer");
        held.value = live();
      }
      break;
    }
  }
  return held.value;
}

void Outside::Queue(const std::string& source, nlohmann::json value) { queued[source].push_back(std::move(value)); }

std::vector<std::string> Outside::TakeUnused() {
  std::vector<std::string> unused;
  for (auto& [source, values] : queued) {
    for (const nlohmann::json& v : values) unused.push_back(source + " " + Shown(v));
    // Emptied so that a second call does not report the same leftovers.
    values.clear();
  }
  return unused;
}

std::vector<std::string> Outside::TakeDrifts() { return std::exchange(drifts, {}); }

}  // namespace engine
