/*
 * Passes each log line to the installed sink or, when none is set, prints it to stderr.
 */
#include "platform/Log.h"

#include <cstdio>

namespace platform {

namespace {
// A function-local static is built on first use, so logging works even from another file's static
// initialiser.
std::function<void(LogLevel, std::string_view, std::string_view)>& Sink() {
    static std::function<void(LogLevel, std::string_view, std::string_view)> sink;
    return sink;
}
LogLevel& Minimum() {
    static LogLevel level = LogLevel::Info;
    return level;
}
}  // namespace

void Log(LogLevel level, std::string_view tag, std::string_view message) {
    if (Sink()) {
        Sink()(level, tag, message);
        return;
    }
    // The threshold applies to stderr output alone; a sink gets lines of every level.
    if (level < Minimum()) return;
    static const char* names[] = {"debug", "info", "warning", "error"};
    std::fprintf(stderr, "[%s] %.*s: %.*s\n", names[static_cast<int>(level)], static_cast<int>(tag.size()),
                 tag.data(), static_cast<int>(message.size()), message.data());
}

void SetLogSink(std::function<void(LogLevel, std::string_view, std::string_view)> sink) {
    Sink() = std::move(sink);
}
void SetLogLevel(LogLevel minimum) {
    Minimum() = minimum;
}

}  // namespace platform
