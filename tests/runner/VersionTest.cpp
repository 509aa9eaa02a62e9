// --version names the project's version and, in a git checkout, the commit it was built from.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/Shell.h"

TEST(Version, NamesTheProjectVersionAndTheCommit) {
    pf::testing::ShellOutcome head =
        pf::testing::RunShell("git -C '" PF_SOURCE_DIR "' rev-parse --short=12 HEAD 2>/dev/null");
    pf::testing::ShellOutcome v =
        pf::testing::RunShell("'" PF_BINARY_DIR "/bin/game' --version 2>&1");
    EXPECT_EQ(v.exit, 0) << v.said;
    const std::string first = "game (Hollow Shift) " PF_PROJECT_VERSION "\n";
    ASSERT_EQ(v.said.rfind(first, 0), 0u) << v.said;
    if (head.exit != 0) {
        EXPECT_EQ(v.said, first) << "built outside git: the version alone";
        return;
    }
    // The commit of the checkout, marked when files have changed since.
    const std::string commit = head.said.substr(0, head.said.find('\n'));
    const std::string rest = v.said.substr(first.size());
    EXPECT_TRUE(rest == "commit " + commit + "\n" || rest == "commit " + commit + "-modified\n")
        << rest;
}
