// The dev yard played end to end by the game itself, headless, from an input script.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The game's own log lines (the frame prefix taken off), without the player's every-frame one.
std::vector<std::string> storyLines(const std::string& log) {
    std::vector<std::string> out;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        size_t end = line.find("] ");
        if (line.empty() || line[0] != '[' || end == std::string::npos) continue;
        std::string text = line.substr(end + 2);
        if (text != "can interact") out.push_back(text);
    }
    return out;
}

}  // namespace

TEST(YardScript, ThreeLinesAndARemarkEndToEnd) {
    const std::filesystem::path game = PF_BINARY_DIR "/bin/game";
    ASSERT_TRUE(std::filesystem::exists(game)) << game << " is built with the tests";
    const std::filesystem::path log = std::filesystem::temp_directory_path() /
                                      ("yard_talk_" + std::to_string(::getpid()) + ".log");
    const std::string command = game.string() +
                                " --headless --scene ConversationYard"
                                " --script content/scripts/conversation/yard_talk.txt --log " +
                                log.string() + " 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string said;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) said += buffer;
    int status = ::pclose(pipe);
    std::string text = readFile(log);
    std::filesystem::remove(log);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << said << text;
    EXPECT_EQ(said, "");
    // Three lines at the counter, one each; the remark and the zones log nothing; the tank once.
    EXPECT_EQ(storyLines(text),
              (std::vector<std::string>{"IsSpaming?", "IsSpaming?", "IsSpaming?", "Spaming?"}));
}
