// Rendered sounds kept on disk: rendered once, read back the same, and a spoiled file rendered
// again and replaced.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/SoundCache.h"
#include "engine/audio/SoundClip.h"
#include "tests/support/Files.h"

using namespace pf;
namespace fs = std::filesystem;

namespace {

const std::string kBell = R"({"sampleRate": 22050, "layers": [
    {"type": "tone", "frequency": 880, "duration": 0.2, "gain": 0.5,
     "envelope": {"release": 0.1}}]})";
const std::string kThud = R"({"sampleRate": 22050, "layers": [
    {"type": "noise", "duration": 0.1, "gain": 0.3, "lowpass": 400}]})";

struct CacheFolder {
    fs::path path;
    CacheFolder() {
        path = fs::temp_directory_path() / ("pf-sounds-" + std::to_string(::getpid()));
        fs::remove_all(path);
        SoundCache::setFolder(path.string());
    }
    ~CacheFolder() {
        SoundCache::setFolder("");
        fs::remove_all(path);
    }
};

struct Made {
    std::unique_ptr<SoundClip> clip;
    std::string error, note;
};

Made make(const std::string& text) {
    Made m;
    m.clip = SoundCache::Render("Bell", text, m.error, m.note);
    return m;
}

std::vector<float> samples(const SoundClip& c) {
    return {c.data(), c.data() + size_t(c.samples()) * size_t(c.channels())};
}

TEST(SoundCache, RenderedOnceThenReadBackTheSame) {
    CacheFolder folder;
    std::string error;
    const auto fresh = RenderSoundDefinition("Bell", kBell, error);
    ASSERT_TRUE(fresh) << error;
    const Made first = make(kBell), second = make(kBell);
    ASSERT_TRUE(first.clip && second.clip);
    EXPECT_EQ(first.note, "");
    EXPECT_EQ(second.note, "");
    EXPECT_TRUE(fs::is_regular_file(SoundCache::FileFor(kBell)));
    for (const Made* m : {&first, &second}) {
        EXPECT_EQ(m->clip->name(), "Bell");
        EXPECT_EQ(m->clip->frequency(), 22050);
        EXPECT_EQ(m->clip->channels(), 1);
        EXPECT_EQ(samples(*m->clip), samples(*fresh));
    }
    EXPECT_NE(SoundCache::FileFor(kBell), SoundCache::FileFor(kThud)) << "one file per text";
    EXPECT_NE(SoundCache::FileFor(kBell), SoundCache::FileFor(kBell + " ")) << "by its bytes";
}

TEST(SoundCache, ASpoiledFileIsRenderedAgainAndReplaced) {
    struct Case {
        const char* what;
        void (*spoil)(const std::string& file);
        const char* said;
    };
    const Case cases[] = {
        {"cut short", [](const std::string& f) { fs::resize_file(f, 20); }, "is cut short"},
        {"a sample changed",
         [](const std::string& f) {
             std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
             io.seekp(200);
             io.put('\x7f');
         },
         "is damaged"},
        {"a byte too many",
         [](const std::string& f) { std::ofstream(f, std::ios::app | std::ios::binary) << 'x'; },
         "is not the size it says"},
        {"another sound's file",
         [](const std::string& f) {
             const Made other = make(kThud);
             fs::copy_file(SoundCache::FileFor(kThud), f, fs::copy_options::overwrite_existing);
         },
         "was rendered from another definition"},
        {"not a sound",
         [](const std::string& f) { std::ofstream(f, std::ios::binary) << std::string(80, 'x'); },
         "is not a cached sound"},
    };
    for (const Case& c : cases) {
        CacheFolder folder;
        const Made good = make(kBell);
        const std::string file = SoundCache::FileFor(kBell);
        c.spoil(file);
        const Made again = make(kBell);
        ASSERT_TRUE(again.clip) << c.what;
        EXPECT_EQ(samples(*again.clip), samples(*good.clip)) << c.what;
        EXPECT_EQ(again.note,
                  "the cached sound \"" + file + "\" " + c.said + "; it is rendered again")
            << c.what;
        EXPECT_EQ(make(kBell).note, "") << c.what << ": the file was replaced";
    }
}

TEST(SoundCache, NoFolderOrOneThatCannotBeMadeStillGivesTheSound) {
    {
        SoundCache::setFolder("");
        const Made m = make(kBell);
        ASSERT_TRUE(m.clip);
        EXPECT_EQ(m.note, "");
    }
    const fs::path blocker =
        fs::temp_directory_path() / ("pf-blocker-" + std::to_string(::getpid()));
    std::ofstream(blocker) << "a file where the folder would go";
    SoundCache::setFolder((blocker / "sounds").string());
    const Made m = make(kBell);
    ASSERT_TRUE(m.clip);
    EXPECT_EQ(m.note,
              "the sound cache folder \"" + (blocker / "sounds").string() + "\" cannot be made");
    SoundCache::setFolder("");
    fs::remove(blocker);
}

TEST(SoundCache, ABadDefinitionIsAnErrorAndStoresNothing) {
    CacheFolder folder;
    const Made m = make(R"({"layers": []})");
    EXPECT_FALSE(m.clip);
    EXPECT_EQ(m.error, "\"layers\" must be a list of at least one layer");
    EXPECT_FALSE(fs::exists(folder.path) && !fs::is_empty(folder.path));
}

}  // namespace
