// Baked nav meshes kept on disk: the next run's load reads the bake instead of making it, a
// change of the geometry bakes anew, and a stale, cut or spoiled file is never trusted.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/navigation/NavMeshCache.h"
#include "tests/navigation/NavScene.h"
#include "tests/support/Files.h"

using namespace pf;
using namespace pf::test;
namespace fs = std::filesystem;

namespace {

// A cache folder of the test's own, named for the process's cache while the test runs.
struct CacheFolder {
    fs::path path;
    CacheFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path = fs::temp_directory_path() /
               ("hs-navcache-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(path);
        navigation::NavMeshCache::setFolder(path.string());
    }
    ~CacheFolder() {
        navigation::NavMeshCache::setFolder("");
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::vector<fs::path> files() const {
        std::vector<fs::path> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(path, ec)) out.push_back(e.path());
        return out;
    }
};

// One load of a room with a wall across it (the wall's gap at `gapX`) and an agent, into a
// fresh engine, as a new run of the game makes it.
struct Load {
    NavScene s;
    std::vector<std::string> lines;
    navigation::NavMeshAgentImpl* walker;
    explicit Load(float gapX = 3) {
        s.engine.log().addObserver(
            [this](LogLevel, std::string_view line) { lines.emplace_back(line); });
        s.floor({0, 0, 0}, {20, 1, 20});
        s.box("WallLeft", {gapX - 6.f, 1, 0}, {10, 2, 0.4f});
        s.box("WallRight", {gapX + 6.f, 1, 0}, {10, 2, 0.4f});
        walker = s.agent("Walker", {0, 0, -5});
        s.start();
    }
    navigation::NavigationWorld& nav() { return s.nav(); }
    bool said(const std::string& part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    // Length of the walker's path to the far side of the wall (it bends through the gap),
    // one frame after asking.
    float pathLength() {
        if (!walker->SetDestination({0, 0, 5})) return -1;
        s.frames(1);
        return walker->remainingDistance();
    }
};

TEST(NavCache, TheNextLoadReadsTheBakeAndWalksTheSame) {
    CacheFolder cache;
    float baked = 0;
    {
        Load first;
        EXPECT_EQ(first.nav().buildCount(), 1);
        EXPECT_EQ(first.nav().cacheReads(), 0);
        baked = first.pathLength();
        EXPECT_GT(baked, 10.f) << "the path goes round through the gap";
    }
    ASSERT_EQ(cache.files().size(), 1u) << "one file, no temporary left behind";
    Load second;
    EXPECT_EQ(second.nav().buildCount(), 0) << "read, not baked";
    EXPECT_EQ(second.nav().cacheReads(), 1);
    EXPECT_NEAR(second.pathLength(), baked, 1e-4f);
    EXPECT_TRUE(second.s.warnings.empty());
}

TEST(NavCache, ChangedGeometryIsBakedAnew) {
    CacheFolder cache;
    float before = 0;
    {
        Load first(3);
        before = first.pathLength();
    }
    Load moved(-1);  // the gap moved nearer the straight line
    EXPECT_EQ(moved.nav().buildCount(), 1);
    EXPECT_EQ(moved.nav().cacheReads(), 0);
    EXPECT_EQ(cache.files().size(), 2u);
    EXPECT_LT(moved.pathLength(), before - 0.5f) << "the path takes the moved gap";
}

TEST(NavCache, SpoiledFilesAreBakedAgainAndReplacedTable) {
    struct Case {
        const char* name;
        std::function<void(std::string&)> spoil;  // the file's bytes
        const char* said;
    };
    const Case cases[] = {
        {"empty", [](std::string& b) { b.clear(); }, "is cut short"},
        {"cut in the header", [](std::string& b) { b.resize(40); }, "is cut short"},
        {"cut in the tile", [](std::string& b) { b.resize(b.size() - 7); }, "is not the size"},
        {"longer than it says", [](std::string& b) { b += "x"; }, "is not the size"},
        {"a byte of the tile flipped", [](std::string& b) { b[b.size() / 2] ^= 0x10; },
         "is damaged"},
        {"not ours", [](std::string& b) { b[0] = 'X'; }, "is not a nav mesh of this version"},
        {"another input's check", [](std::string& b) { b[24] ^= 1; }, "from other geometry"},
        {"other agent settings", [](std::string& b) { b[48] ^= 0x40; }, "from other geometry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CacheFolder cache;
        float baked = 0;
        {
            Load first;
            baked = first.pathLength();
        }
        ASSERT_EQ(cache.files().size(), 1u);
        const fs::path file = cache.files()[0];
        std::string bytes = pf::testing::ReadFile(file);
        c.spoil(bytes);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        {
            Load spoiled;
            EXPECT_EQ(spoiled.nav().buildCount(), 1) << "baked, not trusted";
            EXPECT_EQ(spoiled.nav().cacheReads(), 0);
            EXPECT_TRUE(spoiled.said(c.said)) << "the log says what was wrong";
            EXPECT_TRUE(spoiled.said("baking it again"));
            EXPECT_NEAR(spoiled.pathLength(), baked, 1e-4f);
            EXPECT_TRUE(spoiled.s.warnings.empty()) << "a spoiled cache is no content error";
        }
        Load after;
        EXPECT_EQ(after.nav().cacheReads(), 1) << "the file was replaced by a sound one";
    }
}

TEST(NavCache, AFolderThatCannotBeMadeBakesEveryLoadWithOneWarning) {
    CacheFolder cache;
    std::ofstream(cache.path) << "a file where the folder should be";
    navigation::NavMeshCache::setFolder((cache.path / "navmesh").string());
    Load load;
    EXPECT_EQ(load.nav().buildCount(), 1);
    EXPECT_GT(load.pathLength(), 10.f) << "the agent still walks";
    ASSERT_EQ(load.s.warnings.size(), 1u);
    EXPECT_NE(load.s.warnings[0].find("cannot be made"), std::string::npos) << load.s.warnings[0];
}

}  // namespace
