/*
 * Builds each log line in one reused buffer, writes it to the output file if there is one, then
 * tells the observers, who hear it even when no file is set.
 */
#include "engine/core/Log.h"

#include "engine/core/Engine.h"

namespace pf {

void Log::write(LogLevel level, std::string_view line) {
    if (out_) {
        buffer_.clear();
        if (framePrefix) {
            // Lines may be logged while no engine exists; their prefix is then "[0] ".
            Engine* e = Engine::currentOrNull();
            buffer_ += '[';
            buffer_ += std::to_string(e ? e->time().frameCount : 0);
            buffer_ += "] ";
        }
        if (level == LogLevel::Warning) buffer_ += "warning: ";
        if (level == LogLevel::Error) buffer_ += "error: ";
        buffer_ += line;
        buffer_ += '\n';
        std::fwrite(buffer_.data(), 1, buffer_.size(), out_);
        if (flushEachLine || level == LogLevel::Error) std::fflush(out_);
    }
    observers_.call(level, line);
}

int Log::addObserver(std::function<void(LogLevel, std::string_view)> f) {
    return observers_.add(std::move(f));
}

void Log::removeObserver(int id) { observers_.remove(id); }

}  // namespace pf
