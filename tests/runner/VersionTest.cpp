// --version names the project's version and, in a git checkout, the commit it was built from.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/Shell.h"

TEST(Version, NamesTheProjectVersionAndTheCommit) {
    pf::testing::ShellOutcome head =
        pf::testing::RunShell("git -C '" PF_SOURCE_DIR "' rev-parse HEAD 2>/dev/null");
    pf::testing::ShellOutcome v =
        pf::testing::RunShell("'" PF_BINARY_DIR "/bin/game' --version 2>&1");
    EXPECT_EQ(v.exit, 0) << v.said;
    const std::string first = "game (Hollow Shift) " PF_PROJECT_VERSION "\n";
    ASSERT_EQ(v.said.rfind(first, 0), 0u) << v.said;
    if (head.exit != 0) {
        EXPECT_EQ(v.said, first) << "built outside git: the version alone";
        return;
    }
    // An abbreviation of the checkout's commit, marked when files have changed since.
    std::string rest = v.said.substr(first.size());
    ASSERT_EQ(rest.rfind("commit ", 0), 0u) << v.said;
    ASSERT_EQ(rest.back(), '\n') << v.said;
    std::string commit = rest.substr(7, rest.size() - 8);
    if (commit.size() > 9 && commit.ends_with("-modified")) commit.resize(commit.size() - 9);
    EXPECT_GE(commit.size(), 12u) << v.said;
    EXPECT_EQ(head.said.rfind(commit, 0), 0u) << "HEAD " << head.said << "version " << v.said;
}
