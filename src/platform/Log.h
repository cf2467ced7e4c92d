#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace platform {

enum class LogLevel { Debug, Info, Warning, Error };

// Developer log (stderr by default). The game itself reports through analytics, not here.
void Log(LogLevel level, std::string_view tag, std::string_view message);
// Replaces where log lines go (tests capture them); pass an empty function to restore stderr.
void SetLogSink(std::function<void(LogLevel, std::string_view tag, std::string_view message)> sink);
void SetLogLevel(LogLevel minimum);

}  // namespace platform
