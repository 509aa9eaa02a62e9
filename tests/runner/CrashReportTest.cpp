// A fatal signal in a headless run leaves a report with a backtrace in the state folder and
// says where; the next start says so once. The game is started for real and the signal sent
// once its log shows frames going by, synchronised by the pipe of its log, with no sleeps.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/support/Files.h"

namespace fs = std::filesystem;
using pf::testing::ReadFile;

namespace {

struct Ended {
    int status = 0;
    std::string err;     // what it said on standard error
    std::string log;     // its log, up to the signal
    long lastSeen = -1;  // the last frame its log showed before the signal
};

// Runs the game headless on the restaurant with `env` set ("" unsets) and, unless `sig` is 0,
// sends it `sig` once its log has shown a few frames. A run with no signal plays 3 frames.
Ended play(const std::map<std::string, std::string>& env, int sig) {
    const std::string game = PF_BINARY_DIR "/bin/game";
    const fs::path errFile =
        fs::temp_directory_path() / ("pf-crash-err-" + std::to_string(::getpid()) + ".txt");
    int out[2];
    EXPECT_EQ(::pipe(out), 0);
    std::fflush(nullptr);
    pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        std::FILE* err = std::fopen(errFile.c_str(), "w");
        if (err) ::dup2(::fileno(err), STDERR_FILENO);
        ::close(out[0]);
        for (const auto& [name, value] : env)
            value.empty() ? ::unsetenv(name.c_str()) : ::setenv(name.c_str(), value.c_str(), 1);
        const char* frames = sig ? "1000000" : "3";
        ::execl(game.c_str(), game.c_str(), "--headless", "--scene", "SampleScene", "--max-frames",
                frames, "--log", "-", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    Ended e;
    std::FILE* log = ::fdopen(out[0], "r");
    char line[512];
    while (std::fgets(line, sizeof line, log)) {
        e.log += line;
        long frame = -1;
        if (std::sscanf(line, "[%ld]", &frame) == 1) e.lastSeen = frame;
        if (sig && e.lastSeen >= 3) {
            ::kill(child, sig);
            break;
        }
    }
    while (std::fgets(line, sizeof line, log)) {
    }
    std::fclose(log);
    ::waitpid(child, &e.status, 0);
    e.err = ReadFile(errFile);
    fs::remove(errFile);
    return e;
}

// The report's lines up to "backtrace:", and the backtrace's lines after it.
struct Report {
    std::vector<std::string> head, backtrace;
};

Report parse(const std::string& text) {
    Report r;
    bool inBacktrace = false;
    size_t from = 0;
    for (size_t nl; (nl = text.find('\n', from)) != std::string::npos; from = nl + 1) {
        std::string line = text.substr(from, nl - from);
        if (inBacktrace)
            r.backtrace.push_back(line);
        else if (line == "backtrace:")
            inBacktrace = true;
        else
            r.head.push_back(line);
    }
    return r;
}

bool endedBy(int status, int sig) {
    // Under the sanitizers their own handler runs after the report and ends the run itself.
    return (WIFSIGNALED(status) && WTERMSIG(status) == sig) ||
           (WIFEXITED(status) && WEXITSTATUS(status) != 0);
}

class CrashReport : public testing::Test {
  protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("pf-crash-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

}  // namespace

TEST_F(CrashReport, AFatalSignalLeavesAReportAndTheNextStartSaysSoOnce) {
    struct Case {
        int sig;
        const char* name;
    } cases[] = {{SIGSEGV, "SIGSEGV"},
                 {SIGABRT, "SIGABRT"},
                 {SIGFPE, "SIGFPE"},
                 {SIGBUS, "SIGBUS"},
                 {SIGILL, "SIGILL"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The state folder is made by the report itself: nothing is there before the crash.
        const fs::path state = root / c.name, folder = state / "HollowShift";
        const std::map<std::string, std::string> env = {{"XDG_STATE_HOME", state.string()}};
        const fs::path report = folder / "crash.txt", kept = folder / "last-crash.txt";

        Ended crash = play(env, c.sig);
        EXPECT_TRUE(endedBy(crash.status, c.sig)) << crash.status;
        EXPECT_NE(crash.err.find("the game crashed (" + std::string(c.name) +
                                 "); its report: " + report.string() + "\n"),
                  std::string::npos)
            << crash.err;
        ASSERT_TRUE(fs::exists(report));
        const std::string text = ReadFile(report);
        Report r = parse(text);
        ASSERT_EQ(r.head.size(), 4u) << text;
        EXPECT_EQ(r.head[0].rfind("Hollow Shift " PF_PROJECT_VERSION, 0), 0u) << r.head[0];
        EXPECT_EQ(r.head[1], "signal: " + std::string(c.name));
        EXPECT_EQ(r.head[2], "scene: SampleScene");
        ASSERT_EQ(r.head[3].rfind("frame: ", 0), 0u);
        // The frame it was in: at least the last one the log showed.
        EXPECT_GE(std::stol(r.head[3].substr(7)), crash.lastSeen);
        // Where it was, by name: the headless loop called from main.
        ASSERT_GE(r.backtrace.size(), 3u) << text;
        bool loop = false, entry = false;
        for (const std::string& frame : r.backtrace) {
            loop = loop || frame.find("RunHeadless") != std::string::npos;
            entry = entry || frame.find("(main+") != std::string::npos;
        }
        EXPECT_TRUE(loop && entry) << text;

        // The next start tells of it once and keeps the report aside; the one after is quiet.
        const std::string told = "the last run crashed (" + std::string(c.name) +
                                 " in scene \"SampleScene\" at frame " + r.head[3].substr(7) +
                                 "); its report is kept in " + kept.string() + "\n";
        Ended next = play(env, 0);
        EXPECT_TRUE(WIFEXITED(next.status) && WEXITSTATUS(next.status) == 0) << next.err;
        EXPECT_EQ(next.err, told + "stopped after 3 frames (--max-frames)\n");
        EXPECT_EQ(next.log.rfind("[0] warning: " + told, 0), 0u) << next.log;
        EXPECT_FALSE(fs::exists(report));
        EXPECT_EQ(ReadFile(kept), text);
        Ended after = play(env, 0);
        EXPECT_EQ(after.err, "stopped after 3 frames (--max-frames)\n");
    }
}

TEST_F(CrashReport, WithNowhereToWriteItTheReportGoesToStandardError) {
    // A state folder that cannot be made (a file stands where it would go), and none known.
    std::ofstream(root / "file") << "not a folder";
    const std::string blocked = (root / "file" / "HollowShift" / "crash.txt").string();
    struct Case {
        const char* name;
        std::map<std::string, std::string> env;
        std::string said;
    } cases[] = {
        {"folder cannot be made",
         {{"XDG_STATE_HOME", (root / "file").string()}},
         "the game crashed (SIGSEGV); cannot write " + blocked + "; its report follows\n"},
        {"no folder known",
         {{"XDG_STATE_HOME", ""}, {"HOME", ""}},
         "the game crashed (SIGSEGV); its report follows\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ended crash = play(c.env, SIGSEGV);
        EXPECT_TRUE(endedBy(crash.status, SIGSEGV)) << crash.status;
        const size_t at = crash.err.find(c.said);
        ASSERT_NE(at, std::string::npos) << crash.err;
        Report r = parse(crash.err.substr(at + c.said.size()));
        ASSERT_GE(r.head.size(), 4u) << crash.err;
        EXPECT_EQ(r.head[1], "signal: SIGSEGV");
        EXPECT_EQ(r.head[2], "scene: SampleScene");
        EXPECT_GE(r.backtrace.size(), 3u) << crash.err;
    }
}
