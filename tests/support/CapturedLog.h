#pragma once
#include "engine/core/Log.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testing_support {

// Collects the debug log's lines for the lifetime of the object (and forgets which messages
// were logged once already, so they show again).
class CapturedLog {
 public:
  CapturedLog() {
    previous = engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
      lines.emplace_back(level, std::string(line));
    });
    engine::Log::ResetOnce();
  }
  ~CapturedLog() { engine::Log::SetSink(std::move(previous)); }
  CapturedLog(const CapturedLog&) = delete;
  CapturedLog& operator=(const CapturedLog&) = delete;

  // Number of lines at `level` that contain `text`.
  int Count(engine::LogLevel level, std::string_view text = "") const {
    int n = 0;
    for (const auto& [l, line] : lines) n += l == level && line.find(text) != std::string::npos;
    return n;
  }
  // Number of lines at any level that contain `text`.
  int Count(std::string_view text) const {
    int n = 0;
    for (const auto& entry : lines) n += entry.second.find(text) != std::string::npos;
    return n;
  }
  bool Has(std::string_view text) const { return Count(text) > 0; }
  std::string All() const {
    std::string all;
    for (const auto& entry : lines) all += entry.second + "\n";
    return all;
  }

 private:
  std::vector<std::pair<engine::LogLevel, std::string>> lines;
  engine::Log::Sink previous;
};

}  // namespace testing_support
