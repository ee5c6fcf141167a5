#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/EventLog.h"
#include "engine/core/Log.h"

namespace engine::test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "platform-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    path = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path; }
  std::filesystem::path operator/(const std::string& name) const { return path / name; }

 private:
  std::filesystem::path path;
};

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Sets (or unsets, with nullopt) an environment variable and puts the old value back afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name(name) {
    if (const char* old = ::getenv(name)) previous = old;
    Apply(value);
  }
  ~ScopedEnv() { Apply(previous); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  void Apply(const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }
  std::string name;
  std::optional<std::string> previous;
};

// Collects the debug log's lines for the lifetime of the object.
class CapturedLog {
 public:
  CapturedLog() {
    previous = Log::SetSink([this](LogLevel level, std::string_view line) {
      lines.emplace_back(level, std::string(line));
    });
    Log::ResetOnce();
  }
  ~CapturedLog() { Log::SetSink(std::move(previous)); }
  CapturedLog(const CapturedLog&) = delete;
  CapturedLog& operator=(const CapturedLog&) = delete;

  // Number of lines at `level` that contain `text`.
  int Count(LogLevel level, const std::string& text = "") const {
    int n = 0;
    for (const auto& [l, line] : lines) n += l == level && line.find(text) != std::string::npos;
    return n;
  }
  std::string All() const {
    std::string all;
    for (const auto& entry : lines) all += entry.second + "\n";
    return all;
  }

 private:
  std::vector<std::pair<LogLevel, std::string>> lines;
  Log::Sink previous;
};

// The events recorded so far with this name.
inline std::vector<EventLog::Entry> EventsNamed(std::string_view name) {
  std::vector<EventLog::Entry> found;
  for (const EventLog::Entry& e : EventLog::Entries()) {
    if (e.event == name) found.push_back(e);
  }
  return found;
}

}  // namespace engine::test
