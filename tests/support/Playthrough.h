// The game binary played headless from an input script, as the story tests need it: the exit
// code, what it printed besides the log, and the log's lines with their frame numbers (the
// player's every-frame "can interact" left out).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/Shell.h"

struct Playthrough {
    struct Line {
        long frame = 0;
        std::string text;
    };
    int exitCode = -1;
    std::string said;
    std::vector<Line> story;
    std::string everything;  // the whole log as written, then what it printed

    // `args` follow "--headless"; the log goes to a file of its own for the run. `env` is
    // put before the command ("NAME=value ...").
    static Playthrough play(const std::string& args, const std::string& env = "") {
        Playthrough run;
        const std::filesystem::path game = PF_BINARY_DIR "/bin/game";
        EXPECT_TRUE(std::filesystem::exists(game)) << game << " is built with the tests";
        static int runs = 0;
        const std::filesystem::path log =
            std::filesystem::temp_directory_path() /
            ("play_" + std::to_string(::getpid()) + "_" + std::to_string(++runs) + ".log");
        const std::string command = env + (env.empty() ? "" : " ") + game.string() +
                                    " --headless " + args + " --log " + log.string() + " 2>&1";
        pf::testing::ShellOutcome outcome = pf::testing::RunShell(command);
        run.exitCode = outcome.exit;
        run.said = outcome.said;
        std::ifstream in(log);
        for (std::string text; std::getline(in, text);) {
            run.everything += text + "\n";
            size_t end = text.find("] ");
            if (text.empty() || text[0] != '[' || end == std::string::npos) continue;
            Line l{std::stol(text.substr(1, end - 1)), text.substr(end + 2)};
            if (l.text != "can interact") run.story.push_back(l);
        }
        in.close();
        run.everything += run.said;
        std::filesystem::remove(log);
        return run;
    }

    // A script written here rather than kept in content/scripts: put in a file of its own for
    // the run; `args` as for play().
    static Playthrough playText(const std::string& script, const std::string& args = "") {
        static int scripts = 0;
        const std::filesystem::path file =
            std::filesystem::temp_directory_path() /
            ("script_" + std::to_string(::getpid()) + "_" + std::to_string(++scripts) + ".txt");
        std::ofstream(file) << script;
        Playthrough run = play(args + " --script " + file.string());
        std::filesystem::remove(file);
        return run;
    }

    // The frame of the first line `text`, or -1.
    long frameOf(const std::string& text) const {
        for (const Line& l : story)
            if (l.text == text) return l.frame;
        return -1;
    }
    int count(const std::string& text) const {
        int n = 0;
        for (const Line& l : story) n += l.text == text;
        return n;
    }
    // The lines in order, leaving out those `skip` says.
    template <class Skip>
    std::vector<std::string> lines(Skip skip) const {
        std::vector<std::string> out;
        for (const Line& l : story)
            if (!skip(l.text)) out.push_back(l.text);
        return out;
    }
};
