#include "app/runner/LogWatch.h"

#include <algorithm>

namespace app {

namespace {
// Lines of one text kept for `expect log` when no expectation consumes them (long runs).
constexpr size_t kMaxKeptLines = 100000;
}  // namespace

void LogWatch::watch(const Script& script) {
    for (size_t i = 0; i < script.commands.size(); ++i) {
        const Command& c = script.commands[i];
        if (c.op != Op::ExpectLog) continue;
        auto same = [&](const Expected& e) { return e.text == c.target; };
        auto it = std::find_if(expected_.begin(), expected_.end(), same);
        if (it == expected_.end()) it = expected_.insert(expected_.end(), {c.target, i, {}});
        it->lastCommand = i;
    }
}

void LogWatch::note(std::string_view line, size_t playing) {
    ++count_;
    for (Expected& e : expected_) {
        if (e.lastCommand < playing || e.text != line) continue;
        if (e.logged.size() >= kMaxKeptLines) e.logged.erase(e.logged.begin());
        e.logged.push_back(count_);
        return;
    }
}

bool LogWatch::take(const std::string& text) {
    for (Expected& e : expected_) {
        if (e.text != text) continue;
        auto after = std::upper_bound(e.logged.begin(), e.logged.end(), matchedAt_);
        if (after == e.logged.end()) return false;
        // Later expectations look only past this line, so two expects of the same text need
        // it logged twice.
        matchedAt_ = *after;
        for (Expected& other : expected_) {
            auto past = std::upper_bound(other.logged.begin(), other.logged.end(), matchedAt_);
            other.logged.erase(other.logged.begin(), past);
        }
        return true;
    }
    return false;
}

}  // namespace app
