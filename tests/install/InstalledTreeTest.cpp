// `cmake --install` of this build: the tree a package is made from. The game runs from it
// wherever it is put, under its installed name; the menu entry, the software centre's page, the
// icons and the manual are where desktops look, and Debian's validators accept them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/Files.h"
#include "tests/support/Shell.h"

namespace fs = std::filesystem;
using pf::testing::ReadFile;
using pf::testing::RunShell;
using pf::testing::ShellOutcome;

namespace {

constexpr const char* kId = "io.hollowshift.HollowShift";

// Installed once for the whole program, into a prefix that is then moved elsewhere, so that
// nothing can be found by the path it was installed to.
class InstalledTree : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        root = fs::temp_directory_path() / ("pf-installed-" + std::to_string(::getpid()));
        fs::remove_all(root);
        ShellOutcome install =
            RunShell("'" PF_CMAKE_COMMAND "' --install '" PF_BINARY_DIR "' --strip --prefix '" +
                     (root / "staged").string() + "' 2>&1");
        installed = install.exit == 0;
        installLog = install.said;
        if (installed) fs::rename(root / "staged", root / "usr");
        prefix = root / "usr";
    }
    static void TearDownTestSuite() { fs::remove_all(root); }
    void SetUp() override { ASSERT_TRUE(installed) << installLog; }

    static inline fs::path root, prefix;
    static inline bool installed = false;
    static inline std::string installLog;
};

// Width and height from a PNG's header; 0 when it is no PNG.
std::pair<uint32_t, uint32_t> pngSize(const fs::path& file) {
    const std::string bytes = ReadFile(file);
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return {0, 0};
    auto word = [&bytes](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i) v = v << 8 | uint8_t(bytes[at + i]);
        return v;
    };
    return {word(16), word(20)};
}

}  // namespace

TEST_F(InstalledTree, PlaysTheFirstVisitUnderItsInstalledName) {
    const fs::path game = prefix / "bin" / "hollow-shift";
    ASSERT_TRUE(fs::exists(game));
    const fs::path content = prefix / "share" / "hollow-shift" / "content";
    // From the root folder: the content is found beside the game, not in the working folder.
    ShellOutcome visit =
        RunShell("cd / && '" + game.string() + "' --headless --scene SampleScene --script '" +
                 (content / "scripts/restaurant/visit.txt").string() + "' --story-log 2>&1");
    EXPECT_EQ(visit.exit, 0) << visit.said;
    EXPECT_NE(visit.said.find("scene \"Warehouse\""), std::string::npos) << visit.said;

    ShellOutcome version = RunShell("'" + game.string() + "' --version");
    EXPECT_EQ(version.exit, 0);
    EXPECT_EQ(version.said.rfind("hollow-shift (Hollow Shift) " PF_PROJECT_VERSION "\n", 0), 0u)
        << version.said;
    // The installed game is stripped, yet a crash report can still name its functions.
    ShellOutcome symbols =
        RunShell("nm -D --defined-only '" + game.string() + "' | grep -c RunHeadless");
    EXPECT_EQ(symbols.exit, 0) << "no game functions in the dynamic symbol table";
}

TEST_F(InstalledTree, DesktopFilesAreWhereDesktopsLookAndValid) {
    const fs::path share = prefix / "share";
    const fs::path desktop = share / "applications" / (std::string(kId) + ".desktop");
    const fs::path metainfo = share / "metainfo" / (std::string(kId) + ".metainfo.xml");
    const fs::path manual = share / "man/man6/hollow-shift.6.gz";
    struct Check {
        const char* what;
        std::string command;
    } checks[] = {
        {"menu entry", "desktop-file-validate '" + desktop.string() + "' 2>&1"},
        {"metainfo", "appstreamcli validate --no-net '" + metainfo.string() + "' 2>&1"},
        {"manual page", "zcat '" + manual.string() + "' | grep -qF '.TH HOLLOW-SHIFT \"6\"'"},
        {"manual's options", "zcat '" + manual.string() + "' | grep -qF '\\fB\\-\\-headless'"},
    };
    for (const Check& c : checks) {
        ShellOutcome o = RunShell(c.command);
        EXPECT_EQ(o.exit, 0) << c.what << ": " << o.said;
    }
    // The entry starts the installed game by name, with the installed icon.
    const std::string entry = ReadFile(desktop);
    EXPECT_NE(entry.find("\nExec=hollow-shift\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nIcon=" + std::string(kId) + "\n"), std::string::npos) << entry;
    // The software centre lists this version among the releases.
    EXPECT_NE(ReadFile(metainfo).find("<release version=\"" PF_PROJECT_VERSION "\""),
              std::string::npos)
        << "add a release entry for " PF_PROJECT_VERSION " to the metainfo";
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const std::string dir = std::to_string(size) + "x" + std::to_string(size);
        const fs::path icon = share / "icons/hicolor" / dir / "apps" / (std::string(kId) + ".png");
        EXPECT_EQ(pngSize(icon), std::make_pair(uint32_t(size), uint32_t(size))) << icon;
    }
}
