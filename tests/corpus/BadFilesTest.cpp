// The bad files of files/ (cut short, binary, wrong types, unknown names, out of range) read by
// the readers the game uses: each is refused with one line that names the file and says what
// is wrong, and nothing half-read is kept. The fuzz targets start from the same files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "app/runner/Script.h"
#include "engine/ads/AdsService.h"
#include "engine/animation/Clip.h"
#include "engine/audio/SoundClip.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene_io/SceneCatalog.h"
#include "engine/scene_io/SceneLoader.h"
#include "game/conversation/DialogueFile.h"
#include "tests/support/Files.h"

namespace fs = std::filesystem;

namespace {

// Each folder below this one is a kind that readAs knows, and each file in it needs a row in the
// table of the test.
const fs::path kFiles = fs::path(PF_SOURCE_DIR) / "tests/corpus/files";

// Reads one bad file as its kind; true when it was (wrongly) taken, `error` says why not.
bool readAs(const std::string& kind, const fs::path& file, std::string& error) {
    const std::string text = pf::testing::ReadFile(file);
    // Only the bare file name goes to the readers, so the expected messages hold no folder.
    const std::string name = file.filename().string();
    if (kind == "scenes") return pf::SceneLoader().loadText(text, name, error) != nullptr;
    if (kind == "prefs") {
        // A new store for each file, so a size of 0 after the refusal means that no key read
        // before the fault stayed behind. The parser is not given the file name, which is why the
        // prefs messages hold only a position or a reason.
        pf::PrefsStore store;
        bool ok = store.parse(text, error);
        EXPECT_EQ(store.size(), 0u) << "a refused file keeps nothing";
        return ok;
    }
    if (kind == "clips") return pf::anim::ParseClip(text, name, error) != nullptr;
    if (kind == "controllers") {
        // A source that finds no clip, so a controller is judged on its own text without the
        // content folder. A lookup that gets this far fails with a reason, as the missing clip
        // case wants.
        pf::anim::ClipSource none = [](const std::string& clip, std::string& why) {
            why = "no clip \"" + clip + "\"";
            return std::shared_ptr<const pf::anim::Clip>();
        };
        return pf::anim::ParseController(text, name, none, error) != nullptr;
    }
    if (kind == "sounds") return pf::RenderSoundDefinition(name, text, error) != nullptr;
    if (kind == "scripts") {
        app::Script script;
        app::ParseError why;
        bool ok = app::ParseScript(text, script, why);
        // The script parser reports through its own error type; its message already carries the
        // "script:2:" prefix that the table looks for.
        error = why.message;
        return ok;
    }
    if (kind == "adverts") {
        // Two readers share this folder: .txt files hold the settings text, which is parsed
        // without a file name, and the others are JSON files read under their name.
        if (file.extension() == ".txt") {
            pf::AdsService::Settings settings;
            return pf::AdsService::ParseSettings(text, settings, error);
        }
        pf::AdsService ads;
        return ads.readSettings(text, name, error);
    }
    if (kind == "dialogue") return DialogueFile().parse(text, name, error);
    if (kind == "stories") {
        // A content folder of one scene, with the bad story beside it.
        const fs::path dir =
            fs::temp_directory_path() / ("corpus_story_" + std::to_string(::getpid()));
        // Clears what an interrupted run with the same id may have left; copy_file below fails
        // when its target already exists.
        fs::remove_all(dir);
        fs::create_directories(dir / "scenes");
        // The temporary stream closes at the end of the statement, so the scene file is complete
        // on disk before the scan reads it.
        std::ofstream(dir / "scenes" / "MainMenu.json") << R"({"scene": "MainMenu"})";
        // Copied under the fixed name story.json, so the errors name that file whichever bad story
        // was copied.
        fs::copy_file(file, dir / "story.json");
        pf::SceneCatalog catalog;
        // The scan has to succeed, with MainMenu found, so that the refusal can come from the
        // story file and not from the folder around it.
        bool ok = catalog.scan(dir.string(), error);
        EXPECT_TRUE(ok) << error;
        std::vector<std::string> order;
        ok = catalog.readStory(order, error);
        // Removed before returning, whether the story was taken or refused.
        fs::remove_all(dir);
        return ok;
    }
    // A kind without a reader fails twice: here, and in the caller, which takes true to mean that
    // the bad file was accepted.
    ADD_FAILURE() << "no reader for " << kind;
    return true;
}

}  // namespace

TEST(BadFiles, EachIsRefusedWithOneLineSayingWhy) {
    pf::Engine engine;  // scene loads and dialogue log through the engine
    engine.log().setFile(nullptr);
    struct Case {
        const char* kind;
        const char* file;
        const char* says;  // a part of the error
    };
    // Each row pins just the telling part of a message. The binary scene is pinned by file and
    // line alone, so the reason its reader gives may change freely.
    const Case cases[] = {
        {"scenes", "truncated.json", "truncated.json:1: truncated JSON"},
        {"scenes", "unknown_class.json", "unknown_class.json:1: A: unknown class \"NoSuchClass\""},
        {"scenes", "wrong_field_type.json",
         "A: Camera.depth: expected a number, got the string \"deep\""},
        {"scenes", "missing_prefab.json", "missing_prefab.json:1: unknown prefab \"NoSuchPrefab\""},
        {"scenes", "binary.json", "binary.json:1: "},
        {"scenes", "not_an_object.json", "got an array of 3 values"},
        {"prefs", "truncated.json", "not valid JSON at byte 45"},
        {"prefs", "a_list.json", "not a JSON object of keys"},
        {"prefs", "trailing_text.json", "not valid JSON at byte 12"},
        {"prefs", "zeros.json", "not valid JSON at byte 1"},
        {"prefs", "empty.json", "not valid JSON at byte 1"},
        {"clips", "truncated.clip.json", "truncated.clip.json: malformed JSON"},
        {"clips", "negative_length.clip.json",
         "clip \"Back\": \"length\" must be between 0 and 100000 seconds"},
        {"clips", "length_text.clip.json", "clip \"Words\": \"length\" must be a number"},
        {"controllers", "missing_clip.controller.json", "states[0]: clip \"NoSuchClip\""},
        {"controllers", "truncated.controller.json", "truncated.controller.json: malformed JSON"},
        {"controllers", "unknown_state.controller.json",
         "transitions[0]: unknown state \"Nowhere\""},
        {"sounds", "truncated.json", "not valid JSON"},
        {"sounds", "zero_rate.json", "\"sampleRate\" must be between 8000 and 96000, not 0"},
        {"sounds", "endless.json", "\"length\" must be between 0.001 and 60"},
        {"sounds", "huge_gain.json", "layer 1: \"gain\" must be between 0 and 16"},
        {"sounds", "unknown_layer.json", "layer 1: \"type\" must be one of tone, sweep, noise"},
        {"scripts", "unknown_key.txt", "script:2: key down NoSuchKey: unknown key"},
        {"scripts", "bad_wait.txt", "script:1: wait forever: bad duration"},
        {"scripts", "bad_compare.txt", "script:1: expect field A.b === 3: needs a comparison"},
        {"scripts", "unknown_command.txt", "script:1: launch missiles: unknown command"},
        {"adverts", "truncated.json", "adverts: truncated.json is not a JSON object"},
        {"adverts", "fill_out_of_range.txt", "adverts: fill wants a chance from 0 to 1"},
        {"adverts", "unknown_key.json", "unknown_key.json has an unknown key colour"},
        {"adverts", "negative_latency.txt", "adverts: latency wants seconds"},
        {"adverts", "unknown_setting.txt", "adverts: unknown setting colour"},
        {"dialogue", "unclosed_section.txt",
         "unclosed_section.txt:2: a section header ends with ']'"},
        {"dialogue", "repeated_key.txt", "repeated_key.txt:3: key Text01 twice in [Counter]"},
        {"dialogue", "no_equals.txt", "no_equals.txt:2: expected \"Key = line\""},
        {"stories", "unknown_scene.json", "story.json:1: scene \"NoSuchScene\" has no scene file"},
        {"stories", "empty.json", "story.json:1: the story lists no scene"},
        {"stories", "not_a_list.json", "story.json:1: \"story\" must be a list of scene names"},
    };
    // Paths are built from kFiles in the same way as the directory walk below builds them, so the
    // two compare equal.
    std::set<fs::path> listed;
    for (const Case& c : cases) {
        const fs::path file = kFiles / c.kind / c.file;
        SCOPED_TRACE(file.string());
        // Noted before the checks, so a file whose refusal is wrong still counts as listed.
        listed.insert(file);
        // Ends the test when a listed file is gone; otherwise a reader could be judged on text
        // that was not there.
        ASSERT_TRUE(fs::exists(file));
        // Starts empty for each row, so an earlier message can't satisfy this one.
        std::string error;
        EXPECT_FALSE(readAs(c.kind, file, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // The message is shown or logged as one line, so a line break from the bad text must not
        // get into it.
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    }
    // A file added to the corpus is read here too, not left for the fuzzers alone.
    for (const auto& e : fs::recursive_directory_iterator(kFiles)) {
        if (e.is_regular_file()) {
            // A count of 0 means that the file has no row in the table, so adding a bad file means
            // adding its expected error too.
            EXPECT_EQ(listed.count(e.path()), 1u) << e.path();
        }
    }
}
