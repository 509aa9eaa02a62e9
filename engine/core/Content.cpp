#include "engine/core/Content.h"

#include "engine/core/Files.h"
#include "engine/core/ProcessState.h"
#include "platform/content.h"

namespace pf {

namespace {
constexpr const char* kDefaultRoot = "content";
// A function-local static exists from its first use, so static initializers in other files can
// call this too.
std::string& root() {
    static std::string folder = kDefaultRoot;
    return folder;
}
PF_PROCESS_RESET([] { root() = kDefaultRoot; });

// Content names come from scene files; keep them inside the content folder.
bool staysInside(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
    if (path.find(':') != std::string_view::npos || path.find('\\') != std::string_view::npos)
        return false;
    size_t start = 0;
    // The <= lets the loop see the empty part after a trailing slash, so "a/" is refused like
    // "a//b".
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (part == ".." || part.empty()) return false;
        start = end + 1;
    }
    return true;
}
}  // namespace

void setContentRoot(std::string folder) { root() = std::move(folder); }
const std::string& contentRoot() { return root(); }

bool Content::ReadText(std::string_view path, std::string& out, std::string& error) {
    if (!staysInside(path)) {
        error =
            "content path \"" + std::string(path) + "\" is not a path inside the content folder";
        return false;
    }
    std::string full = root() + "/" + std::string(path);
    std::string why;
    if (ReadRegularFile(full, out, why) == FileRead::Read) return true;
    error = "cannot read " + full + (why.empty() ? "" : " (" + why + ")");
    return false;
}

}  // namespace pf
