// The views that screenshots are taken from (content/scripts/shots) still get where they say:
// each opens with the scene it is in and plays to its end headless, so a door locked or a
// marker moved since shows up here rather than as a picture of the wrong room.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/Files.h"
#include "tests/support/Playthrough.h"

namespace {

namespace fs = std::filesystem;

const fs::path kViews = fs::path(PF_SOURCE_DIR) / "content/scripts/shots";

std::vector<std::string> viewNames() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(kViews))
        if (e.path().extension() == ".txt") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The first line that is not a comment or blank.
std::string firstCommand(const std::string& text) {
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line[0] != '#') return line;
    }
    return "";
}

class ViewScript : public testing::TestWithParam<std::string> {};

}  // namespace

TEST_P(ViewScript, OpensInItsSceneAndPlaysToTheEnd) {
    const fs::path script = kViews / (GetParam() + ".txt");
    EXPECT_EQ(firstCommand(pf::testing::ReadFile(script)).rfind("scene load ", 0), 0u)
        << script << " names no scene to start in";
    Playthrough run = Playthrough::play("--script " + script.string());
    EXPECT_EQ(run.exitCode, 0) << run.said;
    EXPECT_EQ(run.said, "");
}

INSTANTIATE_TEST_SUITE_P(EveryView, ViewScript, testing::ValuesIn(viewNames()),
                         [](const testing::TestParamInfo<std::string>& i) { return i.param; });
