#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

// The debug log: one line per message on stderr (or wherever a sink sends it).
// Tests install a sink to capture lines.
class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Debug(std::string_view message);
  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  // Replaces the sink; returns the previous one. An empty sink restores stderr.
  static Sink SetSink(Sink sink);
  // Messages below this level are dropped (default Info).
  static void SetMinLevel(LogLevel level);

  // Logs a message only the first time this key is seen, e.g. a missing scene object that a
  // behaviour looks up every frame.
  static void Once(LogLevel level, const std::string& key, std::string_view message);
  static void ResetOnce();
};

}  // namespace engine
