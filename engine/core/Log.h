// The one log sink: the game's diagnostic lines plus engine warnings and errors.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/listeners.h"

namespace pf {

enum class LogLevel { Info, Warning, Error };

class Log {
  public:
    // Each line is prefixed with the frame number when framePrefix is set (headless runs).
    bool framePrefix = false;
    void setFile(std::FILE* out) { out_ = out; }  // null = no text output
    // A terminal shows each line as it comes; a log file is written in blocks (the window
    // writes a line every frame) and flushed on errors and when it is closed.
    bool flushEachLine = true;
    void write(LogLevel level, std::string_view line);
    // Observers see the bare line (no prefix), e.g. the runner's `expect log`. One added by an
    // observer while a line is told first sees the next line; one removed is not told again.
    int addObserver(std::function<void(LogLevel, std::string_view)> f);
    void removeObserver(int id);

  private:
    std::FILE* out_ = stdout;
    ListenerList<LogLevel, std::string_view> observers_;
    std::string buffer_;
};

}  // namespace pf
