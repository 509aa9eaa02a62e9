// What the script's `expect log` commands still to come may match: each text they name, with
// the order numbers of its lines logged since the last match (matching moves past the line it
// found). Lines no pending command names are never kept, so a long run keeps little.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/runner/Script.h"

namespace app {

class LogWatch {
  public:
    // Learns the texts the script's `expect log` commands name.
    void watch(const Script& script);
    // A line was logged while command `playing` was up.
    void note(std::string_view line, size_t playing);
    // True when `text` was logged after the line the last match took; moves past it.
    bool take(const std::string& text);

  private:
    struct Expected {
        std::string text;
        size_t lastCommand = 0;             // the last command that names it
        std::vector<unsigned long> logged;  // order numbers, oldest first
    };
    std::vector<Expected> expected_;
    unsigned long count_ = 0;      // lines logged so far
    unsigned long matchedAt_ = 0;  // order number of the line the last match took
};

}  // namespace app
