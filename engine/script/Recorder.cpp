/*
 * Turns a running session into replay script lines and hands them to the recording file. Begin
 * writes the set-up lines at once and hooks the input feed, the world's outside draws and the
 * event log. From then on the listeners append lines as things happen, and Started or EndFrame
 * closes each batch with a line that carries the world's checksum. Calls go Open, Begin, Started,
 * then BeginFrame and EndFrame around each frame, and Finish last. The listeners hold `this`, so
 * Finish has to run while both the recorder and the world are alive.
 */
#include "engine/script/Recorder.h"

#include "engine/core/World.h"
#include "engine/platform/AppServices.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/SaveStorage.h"
#include "engine/script/Expression.h"
#include "engine/script/ReplayCommands.h"
#include "engine/script/WorldChecksum.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace engine {

namespace {

// Without a precision, to_chars gives the fewest digits that read back as the same value and
// ignores the locale. A float step of 1/60 becomes 0.016666668, so the replay runs with the very
// step the session had.
template <class Number>
std::string Shortest(Number v) {
  char text[64];
  auto [end, ec] = std::to_chars(text, text + sizeof text, v);
  return ec == std::errc() ? std::string(text, end) : "0";
}

// A JSON string literal turns line breaks into \n, so a whole file fits on one script line. Bytes
// that are not valid UTF-8 are replaced, where the default handler would throw.
std::string Quoted(const std::string& text) {
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

const char* PointerWord(PointerEvent::Type type) {
  switch (type) {
    case PointerEvent::Type::Down: return "down";
    case PointerEvent::Type::Move: return "move";
    case PointerEvent::Type::Up: return "up";
  }
  return "move";
}

// `expect` lines that hold when the world is as it is now.
std::string CheckLines(World& world, const std::vector<std::string>& expressions) {
  std::string out;
  for (const std::string& text : expressions) {
    std::string error;
    ExpressionPtr expression = ParseExpression(text, error);
    if (!expression) {
      // An expression that does not parse leaves a comment line, so the rest of the script still
      // runs.
      out += "# " + text + ": " + error + "\n";
      continue;
    }
    try {
      nlohmann::json value = expression->Evaluate(world);
      // A three-element array is checked axis by axis: `p` with the value [1, 2.5, 0] gives
      // `expect p.x == 1`, `expect p.y == 2.5` and `expect p.z == 0`. Null, objects and other
      // arrays are only noted in a comment.
      if (value.is_array() && value.size() == 3) {
        const char* axes[] = {"x", "y", "z"};
        for (size_t i = 0; i < 3; ++i) out += "expect " + text + "." + axes[i] + " == " + value[i].dump() + "\n";
      } else if (value.is_primitive() && !value.is_null()) {
        out += "expect " + text + " == " + value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
      } else {
        out += "# " + text + " = " + ValueToString(value) + "\n";
      }
    } catch (const EvalError& e) {
      out += "# " + text + ": " + e.message + "\n";
    }
  }
  return out;
}

}  // namespace

// Needs the world given to Begin to be still alive, because Finish evaluates the end checks in it.
Recorder::~Recorder() {
  if (world && begun && !finished) Finish(*world);
}

bool Recorder::Open(const std::filesystem::path& path, std::string& error) { return file.Open(path, error); }

void Recorder::Begin(World& w, const Start& s) {
  world = &w;
  start = s;
  begun = true;
  w.random.Seed(start.seed);
  std::string head;
  for (const std::string& note : start.notes) head += "# " + note + "\n";
  head += "seed " + std::to_string(start.seed) + "\n";
  screenWidth = w.screen.width;
  screenHeight = w.screen.height;
  head += "screen " + std::to_string(screenWidth) + " " + std::to_string(screenHeight) + "\n";
  head += "language " + AppServices::SystemLanguage() + "\n";
  head += DataLines();
  file.Write(head);

  // Lines taken down from here on stay pending until Started writes them, which puts the first
  // scene's draws between the set-up lines and `start`.
  Input::SetFeedListener([this](const InputFeed& feed) { OnInput(feed); });
  w.outside.Record([this](const std::string& source, const nlohmann::json& value) { OnOutside(source, value); });
  logListener = EventLog::AddListener([this](const EventLog::Entry& e) {
    if (e.event != "scene_loaded") return;
    auto name = e.fields.find("name");
    if (name != e.fields.end() && name->is_string()) loadedScenes.push_back(name->get<std::string>());
  });
}

std::string Recorder::DataLines() const {
  namespace fs = std::filesystem;
  const std::optional<fs::path>& folder = OpenedDataFolder();
  if (!folder) return "# no data folder: the session started with no saved progress\n";
  std::vector<std::string> files;
  if (fs::is_regular_file(*folder / PreferenceStore::kFileName)) files.push_back(PreferenceStore::kFileName);
  std::error_code ec;
  std::vector<std::string> saves;
  // With the error code, a missing save folder gives an empty loop instead of an exception.
  for (const fs::directory_entry& e : fs::directory_iterator(*folder / SaveStorage::kFolderName, ec)) {
    std::string name = e.path().filename().string();
    if (e.is_regular_file(ec) && name.size() > 5 && name.front() != '.' &&
        name.compare(name.size() - 5, 5, SaveStorage::kExtension) == 0) {
      saves.push_back(std::string(SaveStorage::kFolderName) + "/" + name);
    }
  }
  // Directory order is unspecified; sorting gives the same lines for the same files.
  std::sort(saves.begin(), saves.end());
  files.insert(files.end(), saves.begin(), saves.end());
  std::string out;
  for (const std::string& name : files) {
    FileRead read = ReadSmallFile(*folder / name, std::max(PreferenceStore::kMaxFileBytes, SaveStorage::kMaxDocumentBytes));
    // A file that has gone missing is skipped silently; one that cannot be read leaves a note with
    // the reason.
    if (read.Ok()) out += "data " + name + " " + Quoted(read.text) + "\n";
    else if (read.status != FileRead::Status::Missing) out += "# " + name + " is left out: " + read.error + "\n";
  }
  return out;
}

void Recorder::Started(World& w) {
  // The `start` line already names the first scene, so it must not show up again as an `expect
  // scene` after the first frame.
  loadedScenes.clear();
  NoteScreen();
  file.EndFrame("start " + w.ActiveScene().name + " " + ChecksumText(WorldChecksum(w)) + "\n");
}

void Recorder::BeginFrame(float seconds) {
  frameSeconds = seconds;
  // This goes out only if the game crashes during the frame, so it has no checksum: the frame
  // never reached the point where one is taken.
  file.BeginFrame("frame " + Shortest(seconds) + "\n");
}

void Recorder::EndFrame(World& w) {
  // A size change goes in ahead of the frame line, because the replay has to set it before it runs
  // the frame.
  NoteScreen();
  std::string lines = "frame " + Shortest(frameSeconds) + " " + ChecksumText(WorldChecksum(w)) + "\n";
  // If several scenes loaded within one frame, the last one counts.
  if (!loadedScenes.empty()) lines += "expect scene == " + Quoted(loadedScenes.back()) + "\n";
  loadedScenes.clear();
  file.EndFrame(lines);
}

void Recorder::Finish(World& w) {
  if (finished) return;
  // Set before any work, so the destructor or a second call does not end the recording twice.
  finished = true;
  if (!begun) return;
  Input::SetFeedListener(nullptr);
  EventLog::RemoveListener(logListener);
  std::ostringstream end;
  end.precision(6);
  end << "# The session ended after frame " << w.time.frameCount() << " (game time " << w.time.preciseTime()
      << " s), like this:\n";
  // Write puts pending lines out first, so input that came after the last frame still precedes the
  // closing lines.
  file.Write(end.str() + CheckLines(w, start.endChecks));
  file.Close();
  w.outside.Reset();
}

void Recorder::NoteScreen() {
  if (!world || (world->screen.width == screenWidth && world->screen.height == screenHeight)) return;
  screenWidth = world->screen.width;
  screenHeight = world->screen.height;
  Add("screen " + std::to_string(screenWidth) + " " + std::to_string(screenHeight));
}

void Recorder::Add(const std::string& line) { file.Add(line + "\n"); }

void Recorder::OnInput(const InputFeed& feed) {
  switch (feed.kind) {
    case InputFeed::Kind::Pointer:
      // The position is scaled by the recorded size, so a new size must be on file before the
      // pointer line. At 1280x720 a press at 640, 360 is written as 960 540.
      NoteScreen();
      Add(std::string("pointer ") + PointerWord(feed.pointer.type) + " " + std::to_string(feed.pointer.pointerId) + " " +
          Shortest(ToReferenceX(feed.pointer.position.x, screenWidth)) + " " +
          Shortest(ToReferenceY(feed.pointer.position.y, screenHeight)));
      break;
    case InputFeed::Kind::Key: Add(std::string("key ") + KeyName(feed.key) + (feed.down ? " down" : " up")); break;
    case InputFeed::Kind::GamepadStick:
      Add("gamepad stick " + Shortest(feed.vector.x) + " " + Shortest(feed.vector.y));
      break;
    case InputFeed::Kind::ExtraLook:
      Add("gamepad look " + Shortest(feed.vector.x) + " " + Shortest(feed.vector.y));
      break;
  }
}

void Recorder::OnOutside(const std::string& source, const nlohmann::json& value) {
  Add("outside " + source + " " + value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace engine
