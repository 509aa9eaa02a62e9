#include "engine/core/Log.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace pf {

void Log::write(LogLevel level, std::string_view line) {
    if (out_) {
        buffer_.clear();
        if (framePrefix) {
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
        std::fflush(out_);
    }
    // Observers may remove themselves while being told.
    for (size_t i = 0; i < observers_.size(); ++i) observers_[i].second(level, line);
}

int Log::addObserver(std::function<void(LogLevel, std::string_view)> f) {
    observers_.emplace_back(nextId_, std::move(f));
    return nextId_++;
}

void Log::removeObserver(int id) {
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                    [id](auto& o) { return o.first == id; }),
                     observers_.end());
}

}  // namespace pf
