#pragma once
// What a run takes from outside the program: the answers a replay must be given again to play
// the same (a generator seeded from the clock, whether the network is there, a web reply, what
// the advertising SDK did). Every such answer passes through the world's Outside.
//
// - Live (every ordinary run): the real source answers.
// - Recording: the real source answers and the listener is told (source name, value), so the
//   recording can write it down in the order it was drawn.
// - Replaying: the recorded answers, queued by the script (`outside SOURCE VALUE`) before the
//   frame that drew them, answer instead. A question the recording has no answer for, or an
//   answer that does not fit, is a drift: it is noted (TakeDrifts) and the real source answers.
//
// Values are JSON: a number, a bool, an object. Main thread only.
#include <nlohmann/json.hpp>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Outside {
 public:
  enum class Mode { Live, Recording, Replaying };
  using Listener = std::function<void(const std::string& source, const nlohmann::json& value)>;
  using Source = std::function<nlohmann::json()>;
  using Fits = std::function<bool(const nlohmann::json&)>;

  Mode GetMode() const { return mode; }
  // Starts recording: every answer from now on goes to `listener` as well.
  void Record(Listener listener);
  // Starts replaying: answers come from Queue.
  void Replay();
  // Back to live answers, forgetting what was queued (a new run, a test).
  void Reset();

  // A value drawn now, e.g. a clock-seeded number: each call takes the next recorded one.
  nlohmann::json Take(const std::string& source, const Source& live, const Fits& fits = {});
  // The next recorded value of `source` for which `match` holds, if there is one queued (a web
  // reply for request 3). Live and recording runs have none: nullopt.
  std::optional<nlohmann::json> TakeMatching(const std::string& source, const Fits& match);
  // Notes a value the program worked out itself from what it was given, so a replay can
  // check it comes out the same: recording writes it down, a replay compares it with the
  // recorded one and notes a drift when they differ.
  void Check(const std::string& source, const nlohmann::json& value);
  // A state of the outside world (is the network there?). Live runs ask the source every time.
  // Recording asks at most once a frame (`frame`, the world's frame count), so the answer holds
  // for the frame, and writes it down only when it changed; in a replay the last recorded value
  // holds until the next one.
  nlohmann::json State(const std::string& source, long long frame, const Source& live, const Fits& fits = {});
  // Replaying: the recorded answer for the next question of `source`.
  void Queue(const std::string& source, nlohmann::json value);
  // Replaying: queued answers nobody asked for, as "SOURCE VALUE" (drifts too); they are
  // dropped.
  std::vector<std::string> TakeUnused();
  // What went wrong in the replay since the last call, one sentence each.
  std::vector<std::string> TakeDrifts();
  // Notes a drift the caller found itself (a replayed web reply for another address).
  void Drift(std::string message);

 private:
  struct Held {
    nlohmann::json value;
    long long frame = -1;  // the frame it was last asked in
  };

  Mode mode = Mode::Live;
  Listener listener;
  std::map<std::string, std::deque<nlohmann::json>, std::less<>> queued;
  std::map<std::string, Held, std::less<>> states;
  std::vector<std::string> drifts;
};

}  // namespace engine
