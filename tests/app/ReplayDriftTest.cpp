// A recording replayed by the real headless executable: untouched it plays to its end; changed
// anywhere that changes the game it stops at the first frame that plays differently and names
// it; damaged (cut in a line, garbled, reaching outside the data folder) it is refused with the
// line and the reason before anything runs. The recording is a few seconds of level1 with
// grandma about, made by the same executable with --record. And a session ended by a signal
// or a crash leaves a recording that replays as far as it went.
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::GameContent;
using testing_support::RunCommand;
using testing_support::TempDir;
using Lines = std::vector<std::string>;

constexpr int kFrames = 90;

std::string HeadlessRun(const std::string& arguments, const fs::path& dataDir) {
  return "ASAN_OPTIONS=detect_leaks=0 " + std::string(PANSELHILL_HEADLESS_EXE) + " --content " +
         GameContent().string() + " --data-dir " + dataDir.string() + " " + arguments;
}

std::string Headless(const std::string& arguments, const fs::path& dataDir) {
  return HeadlessRun(arguments, dataDir) + " 2>&1";
}

Lines Read(const fs::path& file) {
  std::ifstream in(file);
  Lines lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The index of the line of frame `n` (counting from 1).
size_t FrameLine(const Lines& lines, int n) {
  int seen = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind("frame ", 0) == 0 && ++seen == n) return i;
  }
  ADD_FAILURE() << "the recording has no frame " << n;
  return 0;
}

size_t LineStarting(const Lines& lines, const std::string& start) {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind(start, 0) == 0) return i;
  }
  ADD_FAILURE() << "the recording has no line starting " << start;
  return 0;
}

struct Damage {
  const char* name;
  // Changes the recording's lines, or writes the file's text itself (returning it).
  std::function<std::string(Lines&)> edit;
  int status;            // the replay's exit status
  std::string message;   // part of what it says
};

std::string Joined(const Lines& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

const Damage kDamages[] = {
    {"Untouched", [](Lines& l) { return Joined(l); }, 0, ""},
    {"AFrameChecksumChanged",
     [](Lines& l) {
       std::string& line = l[FrameLine(l, 40)];
       line.replace(line.size() - 16, 16, "0123456789abcdef");
       return Joined(l);
     },
     1, "drifted at frame 40 (game time"},
    {"AKeyPressTheSessionNeverMade",
     [](Lines& l) {
       l.insert(l.begin() + long(FrameLine(l, 30)), "key W down");
       return Joined(l);
     },
     1, "drifted at frame 30 (game time"},
    {"AFrameLongerThanRecorded",
     [](Lines& l) {
       std::string& line = l[FrameLine(l, 50)];
       line.replace(0, line.find(' ', 6), "frame 0.033333335");
       return Joined(l);
     },
     1, "drifted at frame 50 (game time"},
    {"AnotherSeed",
     [](Lines& l) {
       l[LineStarting(l, "seed ")] = "seed 8";
       return Joined(l);
     },
     1, "drifted at the start: the world's checksum is"},
    {"TheClockDrawLeftOut",
     [](Lines& l) {
       l.erase(l.begin() + long(LineStarting(l, "outside clockdraw ")));
       return Joined(l);
     },
     1, "drifted at the start: the game drew clockdraw and the recording holds none here"},
    {"AClockDrawOfAnotherKind",
     [](Lines& l) {
       l[LineStarting(l, "outside clockdraw ")] = "outside clockdraw \"four\"";
       return Joined(l);
     },
     1, "drifted at the start"},
    // A crash of the game between two frames: what was written replays as far as it goes.
    {"CutAfterAFrame",
     [](Lines& l) {
       l.resize(FrameLine(l, 60) + 1);
       return Joined(l);
     },
     0, ""},
    {"CutInsideAFrameLine",
     [](Lines& l) {
       std::string text = Joined(l);
       size_t at = text.find('\n', text.find("\nframe ", text.size() / 2) + 1);
       return text.substr(0, at - 5);
     },
     2, "frame: a checksum is 16 hexadecimal digits"},
    {"Garbled",
     [](Lines&) {
       std::string text;
       for (int i = 0; i < 512; ++i) text += char((i * 131 + 7) % 256);
       return text;
     },
     2, "unknown command"},
    {"ADataFileOutsideTheDataFolder",
     [](Lines& l) {
       l.insert(l.begin() + long(LineStarting(l, "start ")), "data ../../outside.json \"{}\"");
       return Joined(l);
     },
     2, "data: expected prefs.json or saves/NAME.json"},
    {"AFrameOfNoTime",
     [](Lines& l) {
       l[FrameLine(l, 20)] = "frame -0.5";
       return Joined(l);
     },
     2, "frame: expected the frame's seconds (0 to 1)"},
};

class ReplayDriftTest : public ::testing::TestWithParam<Damage> {};

TEST_P(ReplayDriftTest, TheReplayStopsAtTheFirstDifferenceOrRefusesTheDamage) {
  const Damage& damage = GetParam();
  TempDir temp;
  fs::path recording = temp.Path() / "session.rec";
  auto made = RunCommand(Headless("--scene level1 --seed 7 --frames " + std::to_string(kFrames) + " --record " +
                                      recording.string(),
                                  temp.Path() / "recorded"));
  ASSERT_EQ(made.exitStatus, 0) << made.output;
  Lines lines = Read(recording);
  ASSERT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("frame ", 0) == 0; }),
            kFrames);

  fs::path changed = temp.Path() / "changed.rec";
  std::ofstream(changed, std::ios::binary) << damage.edit(lines);
  auto replay = RunCommand(Headless("--script " + changed.string(), temp.Path() / "replayed"));
  EXPECT_EQ(replay.exitStatus, damage.status) << replay.output;
  EXPECT_NE(replay.output.find(damage.message), std::string::npos) << replay.output;
  // Whatever was wrong, the replay ends on its own terms: a message naming the file's line.
  if (damage.status != 0) {
    EXPECT_NE(replay.output.find("changed.rec:"), std::string::npos) << replay.output;
  }
}

INSTANTIATE_TEST_SUITE_P(Recordings, ReplayDriftTest, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

// The session ends from outside: Ctrl-C or a kill ends it after the frame, with the end lines;
// a crash writes the frame it was in, marked; SIGKILL leaves every finished frame. Each
// recording replays to where it stopped.
struct Ending {
  const char* signal;
  int status;          // the recording run's exit status
  std::string last;    // the start of its last line
};

const Ending kEndings[] = {
    {"INT", 130, "expect pref"},
    {"TERM", 130, "expect pref"},
    {"SEGV", -1, "# the game crashed during this frame"},
    {"ABRT", -1, "# the game crashed during this frame"},
    {"KILL", 137, "frame "},
};

class RecordingEndTest : public ::testing::TestWithParam<Ending> {};

TEST_P(RecordingEndTest, WhatWasRecordedSurvivesAndReplays) {
  const Ending& ending = GetParam();
  TempDir temp;
  fs::path recording = temp.Path() / "session.rec";
  // Started in the background; signalled once 60 frames are in the file (60 s at most).
  std::string file = "'" + recording.string() + "'";
  std::string run = HeadlessRun("--scene level1 --seed 7 --frames 100000000 --record " + file, temp.Path() / "recorded") +
                    " >/dev/null 2>&1 & pid=$!; for i in $(seq 600); do "
        "n=$(grep -c '^frame ' " + file + " 2>/dev/null); [ \"${n:-0}\" -ge 60 ] && break; sleep 0.1; done; "
        "kill -" + ending.signal + " $pid; wait $pid; echo status=$?";
  auto made = RunCommand(run);
  if (ending.status >= 0) {
    EXPECT_NE(made.output.find("status=" + std::to_string(ending.status)), std::string::npos) << made.output;
  } else {
    EXPECT_EQ(made.output.find("status=0"), std::string::npos) << made.output;
  }
  Lines lines = Read(recording);
  long frames = std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("frame ", 0) == 0; });
  EXPECT_GE(frames, 60);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().rfind(ending.last, 0), 0u) << lines.back();
  if (ending.status == 130) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), "expect frame == " + std::to_string(frames)), lines.end());
  }

  auto replay = RunCommand(Headless("--script " + file, temp.Path() / "replayed"));
  EXPECT_EQ(replay.exitStatus, 0) << replay.output;
}

INSTANTIATE_TEST_SUITE_P(Recordings, RecordingEndTest, ::testing::ValuesIn(kEndings),
                         [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.signal); });

}  // namespace
