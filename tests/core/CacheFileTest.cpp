// A cache file: written whole or not at all, read back with its header, and every way a file
// can be unusable said in the cache's own words.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/CacheFile.h"
#include "tests/support/Files.h"

namespace pf {
namespace {

namespace fs = std::filesystem;

struct Header {
    char magic[4];
    uint32_t count;
};

struct Folder {
    fs::path path = fs::temp_directory_path() / ("pf-cachefile-" + std::to_string(::getpid()));
    Folder() { fs::remove_all(path); }
    ~Folder() { fs::remove_all(path); }
    static int entries(const fs::path& dir) {
        int n = 0;
        for ([[maybe_unused]] auto& e : fs::directory_iterator(dir)) ++n;
        return n;
    }
};

TEST(CacheFile, IsNamedByItsKeyAndReadsBackWhole) {
    Folder folder;
    const std::string path = CacheFileName(folder.path.string(), "tile", 0xabcull, ".bin");
    EXPECT_EQ(fs::path(path).filename(), "tile-0000000000000abc.bin");

    const Header out{{'T', 'E', 'S', 'T'}, 3};
    const char body[] = "abc";
    std::string why;
    ASSERT_TRUE(WriteCacheFile((folder.path / "deeper").string(),
                               (folder.path / "deeper" / "one.bin").string(), &out, sizeof out,
                               body, 3, "test cache", why))
        << why;
    EXPECT_EQ(why, "");
    EXPECT_EQ(pf::testing::ReadFile(folder.path / "deeper" / "one.bin"),
              std::string("TEST\3\0\0\0abc", 11));

    Header in{};
    std::string bytes, what;
    EXPECT_EQ(
        ReadCacheFile((folder.path / "deeper" / "one.bin").string(), &in, sizeof in, bytes, what),
        CacheRead::Read);
    EXPECT_EQ(std::memcmp(&in, &out, sizeof in), 0);
    EXPECT_EQ(bytes.size(), sizeof in + 3);
    EXPECT_EQ(what, "");
    EXPECT_EQ(Folder::entries(folder.path / "deeper"), 1) << "no temporary file left behind";
}

TEST(CacheFile, AnUnusableFileIsMissingOrSpoiledTable) {
    Folder folder;
    fs::create_directories(folder.path / "a folder");
    std::ofstream(folder.path / "short") << "TES";
    std::ofstream(folder.path / "header only") << "TEST1234";
    struct Case {
        const char* name;
        CacheRead read;
        const char* what;
    };
    const Case cases[] = {
        {"nothing", CacheRead::Missing, ""},
        {"short", CacheRead::Spoiled, "is cut short"},
        {"a folder", CacheRead::Spoiled, "cannot be read (a folder)"},
        {"header only", CacheRead::Read, ""},
    };
    for (const Case& c : cases) {
        Header h{};
        std::string bytes, what;
        EXPECT_EQ(ReadCacheFile((folder.path / c.name).string(), &h, sizeof h, bytes, what), c.read)
            << c.name;
        EXPECT_EQ(what, c.what) << c.name;
    }
}

TEST(CacheFile, AFolderThatCannotBeMadeOrAFileThatCannotBeReplacedIsSaid) {
    Folder folder;
    fs::create_directories(folder.path);
    std::ofstream(folder.path / "blocker") << "a file where the folder would go";
    const Header h{{'T', 'E', 'S', 'T'}, 0};
    std::string why;
    const std::string blocked = (folder.path / "blocker" / "cache").string();
    EXPECT_FALSE(
        WriteCacheFile(blocked, blocked + "/one.bin", &h, sizeof h, nullptr, 0, "test cache", why));
    EXPECT_EQ(why, "the test cache folder \"" + blocked + "\" cannot be made");

    // A folder with something in it where the file goes: the rename fails.
    fs::create_directories(folder.path / "taken" / "inside");
    const std::string taken = (folder.path / "taken").string();
    EXPECT_FALSE(
        WriteCacheFile(folder.path.string(), taken, &h, sizeof h, nullptr, 0, "test cache", why));
    EXPECT_EQ(why, "the test cache \"" + taken + "\" cannot be written");
    EXPECT_EQ(Folder::entries(folder.path), 2) << "the blocker and the folder, no temporary file";
}

}  // namespace
}  // namespace pf
