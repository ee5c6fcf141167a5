/*
 * Drops messages below the minimum level and hands the rest to the installed sink, or to stderr
 * when the sink is empty. The level shorthands and Once all go through Write, so filtering and
 * routing happen in one place. The sink, threshold and seen keys are function-local statics built
 * on first use, so logging works even during another file's static initialisation.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <unordered_set>

namespace engine {
namespace {

Log::Sink& CurrentSink() {
  static Log::Sink sink;
  return sink;
}

LogLevel& MinLevel() {
  static LogLevel level = LogLevel::Info;
  return level;
}

std::unordered_set<std::string>& OnceKeys() {
  static std::unordered_set<std::string> keys;
  return keys;
}

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

}  // namespace

void Log::Debug(std::string_view m) { Write(LogLevel::Debug, m); }
void Log::Info(std::string_view m) { Write(LogLevel::Info, m); }
void Log::Warning(std::string_view m) { Write(LogLevel::Warning, m); }
void Log::Error(std::string_view m) { Write(LogLevel::Error, m); }

void Log::Write(LogLevel level, std::string_view message) {
  if (level < MinLevel()) return;
  if (CurrentSink()) {
    CurrentSink()(level, message);
    return;
  }
  // A string_view need not end in NUL, so its length goes in as the precision.
  std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()),
               message.data());
}

Log::Sink Log::SetSink(Sink sink) {
  Sink old = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return old;
}

void Log::SetMinLevel(LogLevel level) { MinLevel() = level; }

void Log::Once(LogLevel level, const std::string& key, std::string_view message) {
  // insert reports true only for a new key. The key is kept even if Write then drops the message
  // for its level.
  if (OnceKeys().insert(key).second) Write(level, message);
}

void Log::ResetOnce() { OnceKeys().clear(); }

}  // namespace engine
