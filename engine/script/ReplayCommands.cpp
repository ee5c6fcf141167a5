/*
 * Registers the script commands that play a recording back and check that it comes out the same.
 * Each command has two stages: the outer lambda checks the argument text when the line is read and
 * builds an action, and the action later changes the world, the input or the data folder. `seed`,
 * `screen`, `language`, `data` and `outside` prepare the run, `start` loads the first scene, and
 * `pointer` and `gamepad` feed input for the `frame` that follows. After the start and after each
 * frame, CheckReplay compares the outside draws and the checksum, so a drift is reported at the
 * step where it first shows.
 */
#include "engine/script/ReplayCommands.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/AppServices.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/SaveStorage.h"
#include "engine/script/ScriptLibrary.h"
#include "engine/script/ScriptRunner.h"
#include "engine/script/WorldChecksum.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <sstream>
#include <vector>

namespace engine {

namespace {

using Place = ScriptCommand::Place;

// Splits at runs of whitespace, so extra blanks between arguments do not matter, and blank text
// gives an empty list.
std::vector<std::string> Words(const std::string& args) {
  std::istringstream in(args);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The whole text must be one finite number: "1.5x", "inf", "+1" and the empty string are all
// refused. `out` may already have been written when this returns false, so callers must test the
// result first.
bool Number(const std::string& s, double& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

// The range comes from the type of `out`: a value too large for it is refused rather than wrapped,
// and an unsigned type refuses "-1" as well.
template <class Int>
bool Whole(const std::string& s, Int& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

// Exactly 16 digits with leading zeros kept. A "0x" prefix fails, because from_chars stops at the
// x.
bool Checksum(const std::string& s, uint64_t& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out, 16);
  return s.size() == 16 && ec == std::errc() && end == s.data() + s.size();
}

// After a recorded step (the start, a frame): what the replay did not draw as recorded, and
// whether the world came out as recorded. Fails naming `where`.
CommandStep CheckReplay(World& world, std::optional<uint64_t> expected, const std::string& where) {
  // Draws are looked at before the checksum, since a wrong draw usually explains a wrong checksum
  // and its message says more. Both lists are taken on every check, so a problem is reported at
  // the step it belongs to.
  std::vector<std::string> problems = world.outside.TakeDrifts();
  for (const std::string& unused : world.outside.TakeUnused()) {
    problems.push_back("the recording has " + unused + " here, which the replay never drew");
  }
  if (!problems.empty()) {
    std::string message = "the replay drifted at " + where + ": " + problems.front();
    // Only the first problem is spelled out; with three the message ends in "(and 2 more)".
    if (problems.size() > 1) message += " (and " + std::to_string(problems.size() - 1) + " more)";
    return CommandStep::Fail(message);
  }
  // The checksum is optional: without one, as on the frame line a crash leaves behind, only the
  // draws are compared.
  if (expected) {
    uint64_t now = WorldChecksum(world);
    if (now != *expected) {
      return CommandStep::Fail("the replay drifted at " + where + ": the world's checksum is " + ChecksumText(now) +
                               ", the recording's " + ChecksumText(*expected));
    }
  }
  return CommandStep::Done();
}

std::string FrameName(const World& world) {
  std::ostringstream out;
  out.precision(6);
  out << "frame " << world.time.frameCount() << " (game time " << world.time.preciseTime() << " s)";
  return out.str();
}

// "prefs.json" or "saves/NAME.json": the files of the data folder a run starts from. Nothing
// else, so a recording from elsewhere cannot write outside the folder.
bool IsDataFile(const std::string& path) {
  if (path == PreferenceStore::kFileName) return true;
  std::string folder = std::string(SaveStorage::kFolderName) + "/";
  if (path.rfind(folder, 0) != 0) return false;
  std::string name = path.substr(folder.size());
  std::string extension = SaveStorage::kExtension;
  // The name must be longer than the extension, so a bare ".json" is refused.
  if (name.size() <= extension.size() || name.compare(name.size() - extension.size(), extension.size(), extension) != 0) {
    return false;
  }
  // A leading dot rules out hidden files and also "saves/../x.json", whose name part starts with
  // "..".
  if (name.front() == '.') return false;
  // A second separator would reach into another folder, so "saves/a/b.json" is refused, as are
  // control characters.
  for (unsigned char c : name) {
    if (c < 0x20 || c == '/' || c == '\\' || c == 0x7F) return false;
  }
  return true;
}

// Puts a recorded data file in place; a different file already there is kept beside it.
std::string PlaceDataFile(const std::filesystem::path& folder, const std::string& path, const std::string& text) {
  namespace fs = std::filesystem;
  fs::path target = folder / path;
  // The save folder may not exist yet in a fresh data folder. Here and below a non-empty string is
  // the reason for a failure, and an empty one means success.
  if (std::string e = CreateFolder(target.parent_path()); !e.empty()) return e;
  FileRead old = ReadSmallFile(target, std::max(PreferenceStore::kMaxFileBytes, SaveStorage::kMaxDocumentBytes));
  // A file with the same text is not moved, so replaying twice does not set aside the copy the
  // first replay placed. A file that exists but cannot be read counts as different and is kept as
  // well.
  if (old.status != FileRead::Status::Missing && (!old.Ok() || old.text != text)) {
    std::error_code ec;
    // prefs.json becomes prefs.json.before-replay. If the rename fails, the function stops before
    // it overwrites the folder's own file.
    fs::rename(target, fs::path(target.string() + ".before-replay"), ec);
    if (ec) return "cannot keep the folder's own " + path + " aside: " + ec.message();
  }
  return WriteFileAtomically(target, text);
}

void RegisterSetUpCommands(ScriptLibrary& library) {
  library.Command("seed", {[](const std::string& args, ScriptCommand::Action& action, std::string& error) {
    uint64_t seed = 0;
    // The comma expression sets the message and returns false in one statement; the commands below
    // refuse bad arguments the same way.
    if (!Whole(args, seed)) return error = "expected a whole number from 0 to 18446744073709551615", false;
    action = [seed](ScriptContext& ctx) {
      // Recorder::Begin seeds the same source with the same number, so both runs draw the same
      // random sequence.
      ctx.world.random.Seed(seed);
      return CommandStep::Done();
    };
    return true;
  }, Place::SetUp});

  library.Command("screen", {[](const std::string& args, ScriptCommand::Action& action, std::string& error) {
    std::vector<std::string> w = Words(args);
    int width = 0, height = 0;
    // Both sizes must be at least 1, because pointer positions are scaled by them.
    if (w.size() != 2 || !Whole(w[0], width) || !Whole(w[1], height) || width < 1 || height < 1 || width > 16384 ||
        height > 16384) {
      return error = "expected a width and a height in pixels (1 to 16384)", false;
    }
    action = [width, height](ScriptContext& ctx) {
      ctx.world.screen.width = width;
      ctx.world.screen.height = height;
      ctx.world.screen.pinned = true;
      return CommandStep::Done();
    };
    return true;
  }, Place::SetUp});

  library.Command("language", {[](const std::string& args, ScriptCommand::Action& action, std::string& error) {
    // The rest of the line is taken as it stands, so blanks, tabs and quotes are refused instead
    // of ending up in the name.
    if (args.empty() || args.find_first_of(" \t\"") != std::string::npos) return error = "expected a language name, e.g. German", false;
    action = [language = args](ScriptContext&) {
      AppServices::SetLanguageOverride(language);
      return CommandStep::Done();
    };
    return true;
  }, Place::SetUp});

  library.Command("data", {[](const std::string& args, ScriptCommand::Action& action, std::string& error) {
    // Only the first blank separates path and text, so the quoted text may hold blanks itself.
    // Without a blank, substr yields the whole argument as the path.
    size_t space = args.find_first_of(" \t");
    std::string path = args.substr(0, space);
    if (!IsDataFile(path)) return error = "expected prefs.json or saves/NAME.json, then the file's text in quotes", false;
    // With exceptions off, bad JSON comes back as a discarded value. That is not a string either,
    // so the one test below covers missing, broken and wrongly typed text.
    nlohmann::json text = nlohmann::json::parse(space == std::string::npos ? "" : args.substr(space + 1), nullptr, false);
    if (!text.is_string()) return error = "expected the file's text as a quoted string after " + path, false;
    action = [path, text = text.get<std::string>()](ScriptContext&) {
      const std::optional<std::filesystem::path>& folder = OpenedDataFolder();
      // The folder is looked up when the action runs, not when the line is read, so it is the one
      // open at that moment.
      if (!folder) return CommandStep::Fail("data: the run has no data folder to put " + path + " in");
      if (std::string e = PlaceDataFile(*folder, path, text); !e.empty()) return CommandStep::Fail("data: " + path + ": " + e);
      OpenDataFolder(*folder);  // the stores read the files again
      return CommandStep::Done();
    };
    return true;
  }, Place::BeforeStart});

  library.Command("outside", {[](const std::string& args, ScriptCommand::Action& action, std::string& error) {
    size_t space = args.find_first_of(" \t");
    std::string source = args.substr(0, space);
    // Any JSON value will do, even null, but it must be there: "outside network" alone is refused.
    if (source.empty() || space == std::string::npos) return error = "expected a source and a value, e.g. outside network true", false;
    nlohmann::json value = nlohmann::json::parse(args.substr(space + 1), nullptr, false);
    if (value.is_discarded()) return error = "the value of " + source + " is not a JSON value", false;
    action = [source, value](ScriptContext& ctx) {
      // The first `outside` line switches the world to replaying; later ones only add to the
      // queue.
      if (ctx.world.outside.GetMode() != Outside::Mode::Replaying) ctx.world.outside.Replay();
      ctx.world.outside.Queue(source, value);
      return CommandStep::Done();
    };
    return true;
  }, Place::SetUp});

  library.Command("start", {[](const std::string& args, ScriptCommand::Action& action, std::string& error) {
    std::vector<std::string> w = Words(args);
    std::optional<uint64_t> expected;
    // `sum` is only a landing place for the parser. `expected` stays empty when no checksum is
    // given, so a real checksum of zero is still compared.
    uint64_t sum = 0;
    if (w.empty() || w.size() > 2) return error = "expected a scene and optionally a checksum", false;
    if (w.size() == 2) {
      if (!Checksum(w[1], sum)) return error = "a checksum is 16 hexadecimal digits", false;
      expected = sum;
    }
    action = [scene = w[0], expected](ScriptContext& ctx) {
      // A recording without `outside` lines gets here in another mode. Switching now lets the
      // check below judge the draws of the loading scene too.
      if (ctx.world.outside.GetMode() != Outside::Mode::Replaying) ctx.world.outside.Replay();
      if (!ctx.world.LoadSceneNow(scene)) return CommandStep::Fail("start: cannot load the scene \"" + scene + "\"", 2);
      // The recorder takes its checksum once the scene is loaded and started, so the pending
      // starts must run before the comparison.
      ctx.world.RunPendingStarts();
      return CheckReplay(ctx.world, expected, "the start");
    };
    return true;
  }, Place::Start});
}

void RegisterRecordedInputCommands(ScriptLibrary& library) {
  library.Command("pointer", {[](const std::string& args, ScriptCommand::Action& action, std::string& error) {
    std::vector<std::string> w = Words(args);
    int id = 0;
    double x = 0, y = 0;
    // The id is read as a signed int, so the sign needs its own test.
    if (w.size() != 4 || (w[0] != "down" && w[0] != "move" && w[0] != "up") || !Whole(w[1], id) || id < 0 ||
        !Number(w[2], x) || !Number(w[3], y)) {
      return error = "expected down, move or up, a pointer id (0 the mouse) and X Y on the 1920x1080 canvas", false;
    }
    PointerEvent::Type type = w[0] == "down" ? PointerEvent::Type::Down
                              : w[0] == "move" ? PointerEvent::Type::Move
                                               : PointerEvent::Type::Up;
    action = [type, id, x, y](ScriptContext& ctx) {
      // Scaled when the action runs, because a `screen` line may have changed the size since the
      // script was read. On 1280x720, 960 540 becomes 640, 360.
      Vec2 at = FromReference(x, y, ctx.world.screen.width, ctx.world.screen.height);
      switch (type) {
        case PointerEvent::Type::Down: Input::PointerDown(id, at); break;
        case PointerEvent::Type::Move: Input::PointerMove(id, at); break;
        case PointerEvent::Type::Up: Input::PointerUp(id, at); break;
      }
      return CommandStep::Done();
    };
    return true;
  }});

  library.Command("gamepad", {[](const std::string& args, ScriptCommand::Action& action, std::string& error) {
    std::vector<std::string> w = Words(args);
    double x = 0, y = 0;
    if (w.size() != 3 || (w[0] != "stick" && w[0] != "look") || !Number(w[1], x) || !Number(w[2], y)) {
      return error = "expected stick X Y (the left stick, -1 to 1) or look DX DY (pixels of look)", false;
    }
    // Only the stick is limited; look is a distance in pixels and may exceed 1.
    if (w[0] == "stick" && (std::fabs(x) > 1 || std::fabs(y) > 1)) return error = "a stick reads -1 to 1", false;
    bool stick = w[0] == "stick";
    action = [stick, v = Vec2(float(x), float(y))](ScriptContext&) {
      if (stick) Input::SetGamepadStick(v);
      else Input::AddExtraLook(v);
      return CommandStep::Done();
    };
    return true;
  }});

  library.Command("frame", {[](const std::string& args, ScriptCommand::Action& action, std::string& error) {
    std::vector<std::string> w = Words(args);
    double seconds = 0;
    uint64_t sum = 0;
    std::optional<uint64_t> expected;
    // A step of 0 is allowed. Number has already refused NaN, which would slip through both
    // comparisons.
    if (w.empty() || w.size() > 2 || !Number(w[0], seconds) || seconds < 0 || seconds > 1) {
      return error = "expected the frame's seconds (0 to 1) and optionally a checksum", false;
    }
    if (w.size() == 2) {
      if (!Checksum(w[1], sum)) return error = "a checksum is 16 hexadecimal digits", false;
      expected = sum;
    }
    // Narrowed back to float, the type the recorder printed it from, so the world gets the same
    // step.
    action = [seconds = float(seconds), expected](ScriptContext& ctx) {
      World& world = ctx.world;
      // The action only asks for one frame of this length; the check is handed over as a
      // follow-up. FrameName is called inside it, so a message carries the count and time as they
      // stand then. The world is captured by reference and must outlive the step.
      return CommandStep::Frames(1).Lasting(seconds).Then([&world, expected] {
        return CheckReplay(world, expected, FrameName(world));
      });
    };
    return true;
  }});
}

}  // namespace

// Doubles keep the rounding small on the way to the canvas and back. A width or height of 0 counts
// as 1, which avoids a division by zero.
double ToReferenceX(float x, int width) { return double(x) * double(kReferenceWidth) / double(std::max(width, 1)); }
double ToReferenceY(float y, int height) { return double(y) * double(kReferenceHeight) / double(std::max(height, 1)); }

// The inverse of the two functions above. All three must keep the same scale and the same lower
// limit, or recorded presses land elsewhere in the replay.
Vec2 FromReference(double x, double y, int width, int height) {
  return Vec2(float(x * double(std::max(width, 1)) / double(kReferenceWidth)),
              float(y * double(std::max(height, 1)) / double(kReferenceHeight)));
}

void RegisterReplayCommands(ScriptLibrary& library) {
  RegisterSetUpCommands(library);
  RegisterRecordedInputCommands(library);
}

}  // namespace engine
