// What the game was built from: the project's version and the git commit, written by the
// build beside the executable's own sources.
#pragma once

namespace app::version {

extern const char project[];  // "1.0.0"
extern const char commit[];   // "0123456789ab", "0123456789ab-modified"; "" outside git

}  // namespace app::version
