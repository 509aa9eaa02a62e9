// Bad scene and prefab files: each gives one exact message, and no scene.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "tests/scene_io/TestClasses.h"

using namespace pf;
using namespace sceneio_test;

namespace {

// Feeds broken scene and prefab text to the loader and checks that each load gives back a null
// scene and the expected message. A table of rows drives one parameterised test: it registers the
// row's prefabs with a fresh loader, loads the row's json under the name bad.json, and compares
// the message whole, or by its start where the JSON library supplies the rest. Two more tests cut
// a good file at each length and ask for a path with no readable file. Line numbers count newlines
// inside the JSON literals, so reflowing one changes its message.
struct BadFile {
    // Becomes part of the gtest name once other characters are turned into underscores, so two
    // rows must still differ after that: "bad-key" and "bad key" would collide.
    const char* name;
    std::string json;
    // The whole message, or just its start when it ends in "malformed JSON: ". The test tells the
    // two apart by that ending, so a row needs no flag for it.
    std::string error;
    // Prefab name to prefab text. The default lets a row that uses no prefab stop after its error.
    std::map<std::string, std::string> prefabs = {};
};

std::string nested(int depth) {
    std::string s = R"({"scene": "Deep", "objects": [)";
    for (int i = 0; i < depth; ++i) s += R"({"name": "L", "children": [)";
    // Each "]}" closes one children list and its object; the last "]}", added on return, closes
    // the objects list and the scene.
    for (int i = 0; i < depth; ++i) s += "]}";
    return s + "]}";
}

// Shared by the override rows and correct in itself, so their errors come from the override. Probe
// sits on the root, which an override reaches with an empty path as in ":Probe.cuont". Head has a
// Lamp and no Gate, so "Head:Gate.open" finds its object but not the component, while "Hed" finds
// no object.
const char* kRig = R"({"prefab": "Rig", "root": {
  "name": "Rig",
  "components": [{"type": "Probe"}],
  "children": [{"name": "Head", "components": [{"type": "Lamp"}]}]
}})";

// A message goes from the outside in: file and line, object path, Class.field, reason. An object
// without a usable name is reported under its parent, so the nameless child of Room gives "Room:
// object has no ...", and a top-level "a/b" gives no path. Some rows hold a second fault and so
// also fix which one is reported: in "reference to nothing" lamp names N, which has no Lamp, yet
// the message must be about must.
std::vector<BadFile> Cases() {
    // The line is that of the faulty value or key: "brightness" is on the fourth line of its
    // literal, hence bad.json:4. A key that is absent has no line, so its component's line is
    // used, as for Needy.must. The overflow rows fail at different stages: 3000000000 is above the
    // int limit 2147483647 and 1e39 above the float limit of about 3.4e38, both reported with the
    // field, while 1e999 does not fit a double and is reported without an object path. Numbers are
    // quoted as the file writes them, so 99999999999999999999999 keeps all its digits.
    return {
        {"malformed", "{\"scene\": \"A\",\n \"objects\": [ }", "bad.json:2: malformed JSON: "},
        {"truncated", "{\"scene\": \"A\",\n \"objects\": [\n  {\"name\": \"Fl",
         "bad.json:3: truncated JSON: unexpected end of file"},
        {"truncated after value", "{\"scene\": \"A\", \"objects\": []",
         "bad.json:1: truncated JSON: unexpected end of file"},
        {"empty", "  \n", "bad.json:1: empty file"},
        {"trailing garbage", "{\"scene\": \"A\"} x", "bad.json:1: malformed JSON: "},
        {"bad literal", "{\"scene\": \"A\",\n \"objects\": [tru]}", "bad.json:2: malformed JSON: "},
        {"control character in string", "{\"scene\": \"A\x01\"}", "bad.json:1: malformed JSON: "},
        {"duplicate key", "{\"scene\": \"A\",\n \"scene\": \"B\"}",
         "bad.json:2: duplicate key \"scene\""},
        {"not an object", "[1]",
         "bad.json:1: expected an object with \"scene\" and \"objects\", got an array of 1 value"},
        {"no scene name", "{\"objects\": []}", "bad.json:1: missing \"scene\" name"},
        {"unknown top key", "{\"scene\": \"A\", \"objets\": []}",
         "bad.json:1: unknown key \"objets\""},
        {"unknown class", R"({"scene": "A", "objects": [
  {"name": "Room", "children": [
    {"name": "Lamp", "components": [
      {"type": "Lantern"}]}]}]})",
         "bad.json:4: Room/Lamp: unknown class \"Lantern\""},
        {"component without type", R"({"scene": "A", "objects": [
  {"name": "Room", "components": [{"on": true}]}]})",
         "bad.json:2: Room: component has no \"type\""},
        {"unknown field", R"({"scene": "A", "objects": [
  {"name": "Room", "components": [
    {"type": "Lamp",
     "brightness": 3}]}]})",
         "bad.json:4: Room: Lamp.brightness: unknown field"},
        {"unknown object key", R"({"scene": "A", "objects": [
  {"name": "Room", "postion": [0, 0, 0]}]})",
         "bad.json:2: Room: unknown key \"postion\""},
        {"object without name", R"({"scene": "A", "objects": [
  {"name": "Room", "children": [{"layer": 2}]}]})",
         "bad.json:2: Room: object has no \"name\""},
        {"slash in name", R"({"scene": "A", "objects": [{"name": "a/b"}]})",
         "bad.json:1: object name \"a/b\" contains '/'"},
        {"wrong type", R"({"scene": "A", "objects": [
  {"name": "P", "components": [{"type": "Probe", "count": "three"}]}]})",
         "bad.json:2: P: Probe.count: expected a whole number, got the string \"three\""},
        {"fraction for an integer", R"({"scene": "A", "objects": [
  {"name": "P", "components": [{"type": "Probe", "count": 2.5}]}]})",
         "bad.json:2: P: Probe.count: expected a whole number, got the number 2.5"},
        {"bool as number", R"({"scene": "A", "objects": [
  {"name": "P", "components": [{"type": "Probe", "flag": 1}]}]})",
         "bad.json:2: P: Probe.flag: expected true or false, got the number 1"},
        {"short vector", R"({"scene": "A", "objects": [
  {"name": "P", "components": [{"type": "Probe", "v3": [1, 2]}]}]})",
         "bad.json:2: P: Probe.v3: expected an array of 3 numbers, got an array of 2 values"},
        {"colour of five", R"({"scene": "A", "objects": [
  {"name": "P", "components": [{"type": "Probe", "tint": [1, 1, 1, 1, 1]}]}]})",
         "bad.json:2: P: Probe.tint: expected an array of 3 or 4 numbers, got an array of 5 "
         "values"},
        {"out of range", R"({"scene": "A", "objects": [
  {"name": "P", "components": [{"type": "Probe", "percent": 120}]}]})",
         "bad.json:2: P: Probe.percent: 120 is out of range 0..100"},
        {"float out of range", R"({"scene": "A", "objects": [
  {"name": "P", "components": [{"type": "Probe", "volume": -0.5}]}]})",
         "bad.json:2: P: Probe.volume: -0.5 is out of range 0..1"},
        {"int overflow", R"({"scene": "A", "objects": [
  {"name": "P", "components": [{"type": "Probe", "count": 3000000000}]}]})",
         "bad.json:2: P: Probe.count: 3000000000 is out of range for an integer"},
        {"integer beyond 64 bits", R"({"scene": "A", "objects": [
  {"name": "P", "components": [{"type": "Probe", "count": 99999999999999999999999}]}]})",
         "bad.json:2: P: Probe.count: 99999999999999999999999 is out of range for an integer"},
        {"float overflow", R"({"scene": "A", "objects": [
  {"name": "P", "components": [{"type": "Probe", "speed": 1e39}]}]})",
         "bad.json:2: P: Probe.speed: 1e39 is out of range for a float"},
        {"double overflow", R"({"scene": "A", "objects": [
  {"name": "P", "components": [{"type": "Probe", "speed": 1e999}]}]})",
         "bad.json:2: number out of range: 1e999"},
        {"unknown key name", R"({"scene": "A", "objects": [
  {"name": "P", "components": [{"type": "Probe", "key": "Shift"}]}]})",
         "bad.json:2: P: Probe.key: unknown key name \"Shift\""},
        {"unknown enum name", R"({"scene": "A", "objects": [
  {"name": "P", "components": [{"type": "Probe", "mood": "Angry"}]}]})",
         "bad.json:2: P: Probe.mood: unknown value \"Angry\"; expected one of \"Calm\", "
         "\"Scared\", \"Panicked\""},
        {"layer mask out of range", R"({"scene": "A", "objects": [
  {"name": "P", "components": [{"type": "Probe", "mask": [9, 32]}]}]})",
         "bad.json:2: P: Probe.mask: layer 32 is out of range 0..31"},
        {"list element", R"({"scene": "A", "objects": [
  {"name": "P", "components": [{"type": "Probe", "numbers": [1,
     "two"]}]}]})",
         "bad.json:3: P: Probe.numbers: element 1: expected a whole number, got the string "
         "\"two\""},
        {"static field", R"({"scene": "A", "objects": [
  {"name": "P", "components": [{"type": "Probe", "Speed": 2}]}]})",
         "bad.json:2: P: Probe.Speed: class-wide value; scene files do not store it"},
        {"unknown clip", R"({"scene": "A", "objects": [
  {"name": "P", "components": [{"type": "Probe", "clip": "scream"}]}]})",
         "bad.json:2: P: Probe.clip: unknown audio clip \"scream\""},
        {"object layer", R"({"scene": "A", "objects": [
  {"name": "Floor",
   "layer": 40}]})",
         "bad.json:3: Floor: layer: 40 is out of range 0..31"},
        {"object active", R"({"scene": "A", "objects": [{"name": "Floor", "active": "no"}]})",
         "bad.json:1: Floor: active: expected true or false, got the string \"no\""},
        {"required reference absent", R"({"scene": "A", "objects": [
  {"name": "Lamp", "components": [{"type": "Lamp"}]},
  {"name": "N", "components": [
    {"type": "Needy", "lamp": "Lamp"}]}]})",
         "bad.json:4: N: Needy.must: required reference is missing"},
        {"required reference null", R"({"scene": "A", "objects": [
  {"name": "N", "components": [{"type": "Needy",
    "must": null}]}]})",
         "bad.json:3: N: Needy.must: required reference is missing"},
        {"reference to nothing", R"({"scene": "A", "objects": [
  {"name": "N", "components": [{"type": "Needy", "lamp": "N",
    "must": "Hall/Door"}]}]})",
         "bad.json:3: N: Needy.must: no object \"Hall/Door\""},
        {"component missing on target", R"({"scene": "A", "objects": [
  {"name": "Plain"},
  {"name": "N", "components": [{"type": "Needy", "must": "Plain",
    "lamp": "Plain"}]}]})",
         "bad.json:4: N: Needy.lamp: object \"Plain\" has no Lamp"},
        {"reference of wrong type", R"({"scene": "A", "objects": [
  {"name": "N", "components": [{"type": "Needy", "must": 3}]}]})",
         "bad.json:2: N: Needy.must: expected an object path or null, got the number 3"},
        {"null in required list", R"({"scene": "A", "objects": [
  {"name": "N", "components": [{"type": "Needy", "path": ["N", null]}]}]})",
         "bad.json:2: N: Needy.path: element 1: required reference is missing"},
        {"tilde to nothing", R"({"scene": "A", "objects": [
  {"name": "House", "children": [
    {"name": "Door", "components": [{"type": "Probe", "target": "~/Window"}]}]}]})",
         "bad.json:3: House/Door: Probe.target: no object \"~/Window\" under \"House\""},
        {"ambiguous path", R"({"scene": "A", "objects": [
  {"name": "Hall", "children": [{"name": "Door"}, {"name": "Door"}]},
  {"name": "P", "components": [{"type": "Probe", "target": "Hall/Door"}]}]})",
         "bad.json:3: P: Probe.target: object path \"Hall/Door\" is ambiguous: 2 objects named "
         "\"Door\" under \"Hall\""},
        {"event step unknown", R"({"scene": "A", "objects": [
  {"name": "Lamp", "components": [{"type": "Lamp"}]},
  {"name": "P", "components": [{"type": "Probe", "onUse": [
    {"target": "Lamp", "component": "Lamp", "step": "Explode"}]}]}]})",
         "bad.json:4: P: Probe.onUse: Lamp has no step \"Explode\""},
        {"event component missing", R"({"scene": "A", "objects": [
  {"name": "Lamp", "components": [{"type": "Lamp"}]},
  {"name": "P", "components": [{"type": "Probe", "onUse": [
    {"target": "Lamp", "component": "Gate", "step": "Switch"}]}]}]})",
         "bad.json:4: P: Probe.onUse: object \"Lamp\" has no Gate"},
        {"event binding incomplete", R"({"scene": "A", "objects": [
  {"name": "P", "components": [{"type": "Probe", "onUse": [{"target": "P"}]}]}]})",
         "bad.json:2: P: Probe.onUse: binding has no \"component\""},
        {"duplicate single component", R"({"scene": "A", "objects": [
  {"name": "P", "components": [{"type": "Solo"},
    {"type": "Solo"}]}]})",
         "bad.json:3: P: Solo: only one Solo is allowed on an object"},
        {"class check", R"({"scene": "A", "objects": [
  {"name": "P", "components": [
    {"type": "Picky"}]}]})",
         "bad.json:3: P: Picky: no line to say"},
        {"unknown prefab", R"({"scene": "A", "objects": [
  {"name": "Room", "children": [
    {"prefab": "Ghost"}]}]})",
         "bad.json:3: Room: unknown prefab \"Ghost\""},
        {"prefab name leaving the folder", R"({"scene": "A", "objects": [
  {"prefab": "../scenes/Other"}]})",
         "bad.json:2: bad prefab name \"../scenes/Other\""},
        {"unknown override target",
         R"({"scene": "A", "objects": [
  {"prefab": "Rig", "name": "Player",
   "overrides": {"Hed:Lamp.on": true}}]})",
         "bad.json:3: Player: override \"Hed:Lamp.on\": unknown override target \"Hed\" in "
         "prefab \"Rig\"",
         {{"Rig", kRig}}},
        {"override component missing",
         R"({"scene": "A", "objects": [
  {"prefab": "Rig", "name": "Player",
   "overrides": {"Head:Gate.open": true}}]})",
         "bad.json:3: Player/Head: override \"Head:Gate.open\": the object has no Gate",
         {{"Rig", kRig}}},
        {"override unknown field",
         R"({"scene": "A", "objects": [
  {"prefab": "Rig", "name": "Player",
   "overrides": {":Probe.cuont": 2}}]})",
         "bad.json:3: Player: Probe.cuont: unknown field",
         {{"Rig", kRig}}},
        {"override key malformed",
         R"({"scene": "A", "objects": [
  {"prefab": "Rig", "overrides": {"Probe.count": 2}}]})",
         "bad.json:2: Rig: override \"Probe.count\": expected \"<path>:<Component>.<field>\"",
         {{"Rig", kRig}}},
        {"error inside a prefab",
         R"({"scene": "A", "objects": [
  {"prefab": "Broken", "name": "Thing"}]})",
         "prefabs/Broken.json:3: Thing/Inner: Lamp.intensity: expected a number, got true",
         {{"Broken",
           "{\"prefab\": \"Broken\", \"root\": {\"name\": \"B\", \"children\": [\n"
           "  {\"name\": \"Inner\", \"components\": [{\"type\": \"Lamp\",\n"
           "    \"intensity\": true}]}]}}"}}},
        {"prefab file names another",
         R"({"scene": "A", "objects": [{"prefab": "Rig"}]})",
         "prefabs/Rig.json:1: \"prefab\": expected \"Rig\", got the string \"Rag\"",
         {{"Rig", R"({"prefab": "Rag", "root": {"name": "R"}})"}}},
        {"prefab cycle",
         R"({"scene": "A", "objects": [{"prefab": "Outer"}]})",
         "prefabs/Inner.json:2: O/I: prefab cycle: Outer -> Inner -> Outer",
         {{"Outer",
           R"({"prefab": "Outer", "root": {"name": "O", "children": [{"prefab": "Inner"}]}})"},
          {"Inner",
           "{\"prefab\": \"Inner\", \"root\": {\"name\": \"I\", \"children\": [\n"
           "  {\"prefab\": \"Outer\"}]}}"}}},
        {"prefab of itself",
         R"({"scene": "A", "objects": [{"prefab": "Loop"}]})",
         "prefabs/Loop.json:1: prefab cycle: Loop -> Loop",
         {{"Loop", R"({"prefab": "Loop", "root": {"prefab": "Loop"}})"}}},
        {"hierarchy too deep", nested(300),
         "bad.json:1: " +
             [] {
                 // Starts with one name and adds 255 more, so the expected path has 256 names: the
                 // deepest level allowed, whose child is the one refused. nested(300) opens 2 + 2
                 // * 300 = 602 brackets, under the JSON limit of 1000, so the hierarchy limit is
                 // the one that trips. The next row's 5000 brackets trip the other.
                 std::string p = "L";
                 for (int i = 1; i < 256; ++i) p += "/L";
                 return p;
             }() +
             ": hierarchy deeper than 256 levels"},
        {"JSON nested too deep", std::string(5000, '['),
         "bad.json:1: JSON nested deeper than 1000 levels"},
    };
}

// gtest builds a new fixture for each row, so no engine or clip state passes from one bad file to
// the next.
class LoadErrorTest : public testing::TestWithParam<BadFile> {
  protected:
    // Not handed to the loader; it and the clip library simply live for the whole test, set up
    // before the load and torn down after it.
    Engine engine;
    ClipLibrary clips;
};

// The loader is new for each row as well, so a prefab registered for one row cannot satisfy a
// reference in another.
TEST_P(LoadErrorTest, GivesOneExactMessageAndNoScene) {
    const BadFile& c = GetParam();
    SceneLoader loader;
    // Must come before the load, which looks prefabs up by these names. A fault in one of them is
    // reported under prefabs/<name>.json instead of bad.json.
    for (auto& [name, text] : c.prefabs) loader.addPrefab(name, text);
    std::string error;
    std::unique_ptr<Scene> scene = loader.loadText(c.json, "bad.json", error);
    // A non-fatal check, so that the message is still compared when a scene does come back.
    EXPECT_EQ(scene, nullptr);
    // After "malformed JSON: " the JSON library gives its own reason, in its own words.
    const std::string library = "malformed JSON: ";
    // An ends-with test. The size check comes first because the subtraction is unsigned and would
    // wrap for a shorter message. For "bad.json:2: malformed JSON: " the sizes are 28 and 16, so
    // the comparison starts at index 12.
    if (c.error.size() > library.size() &&
        c.error.compare(c.error.size() - library.size(), library.size(), library) == 0) {
        // With start position 0, rfind can match at index 0 and nowhere else, which makes this a
        // starts-with test.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        // The library's reason must really follow; the bare prefix is not enough.
        EXPECT_GT(error.size(), c.error.size()) << error;
    } else {
        EXPECT_EQ(error, c.error);
    }
}

// Each row becomes a test of its own, so one wrong message does not hide the others and a single
// row can be run by name.
INSTANTIATE_TEST_SUITE_P(BadFiles, LoadErrorTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<BadFile>& info) {
                             std::string n;
                             // gtest takes letters, digits and underscores in these names, so
                             // "JSON nested too deep" becomes JSON_nested_too_deep. The cast below
                             // matters because isalnum is undefined for a negative char.
                             for (char ch : std::string(info.param.name))
                                 n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return n;
                         });

// gtest lists the rows above under BadFiles/LoadErrorTest, so this plain test can share the suite
// name. It does not use the fixture and makes its own engine and clips.
TEST(LoadErrorTest, EveryTruncationOfAGoodFileFailsCleanly) {
    Engine engine;
    ClipLibrary clips;
    // Ends exactly at the closing brace. With a newline after it, the cut that drops just that
    // newline would still be a whole file, would load, and would break the loop below.
    const std::string good = R"({"scene": "A", "objects": [
  {"name": "Lamp", "components": [{"type": "Lamp", "on": true}]},
  {"name": "P", "position": [1, 2, 3], "components": [
    {"type": "Probe", "lamp": "Lamp", "words": ["a", "b"], "clip": "creak"}]}]})";
    std::string error;
    // Shows first that the full text loads, so the failures below come from the cut and not from
    // some other fault in the text.
    ASSERT_NE(LoadSceneFromString(good, error), nullptr) << error;
    for (size_t n = 0; n < good.size(); ++n) {
        // Without this, the message left by the previous length would satisfy the check for a
        // non-empty error.
        error.clear();
        // Starts at n = 0, the empty string, and stops one short of the full text, which lacks
        // just its last brace.
        EXPECT_EQ(LoadSceneFromString(good.substr(0, n), error), nullptr) << n;
        EXPECT_FALSE(error.empty()) << n;
    }
}

// A scene or prefab file that is missing, or a pipe or folder in its place, is named; a pipe
// is never waited on.
TEST(LoadErrorTest, AFileThatCannotBeReadIsNamed) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("pf-loaderr-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "prefabs");
    std::filesystem::create_directories(dir / "scenes" / "Folder.json");
    ASSERT_EQ(::mkfifo((dir / "scenes" / "Pipe.json").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((dir / "prefabs" / "Lamp.json").c_str(), 0600), 0);
    std::ofstream(dir / "scenes" / "UsesLamp.json")
        << R"({"scene": "A", "objects": [{"prefab": "Lamp"}]})";
    const std::string base = dir.filename().string();
    struct Case {
        std::string file, error;
    } cases[] = {
        {"no/such/scene.json", "no/such/scene.json: cannot read file"},
        {(dir / "scenes/Pipe.json").string(),
         base + "/scenes/Pipe.json: cannot read file (a pipe)"},
        {(dir / "scenes/Folder.json").string(),
         base + "/scenes/Folder.json: cannot read file (a folder)"},
        {(dir / "scenes/UsesLamp.json").string(),
         base + "/scenes/UsesLamp.json:1: " + base +
             "/prefabs/Lamp.json: cannot read file (a pipe)"},
    };
    SceneLoader loader(dir.string());
    for (const Case& c : cases) {
        std::string error;
        ::alarm(20);  // a reader that waits on the pipe fails here instead of hanging
        EXPECT_EQ(loader.loadFile(c.file, error), nullptr) << c.file;
        ::alarm(0);
        EXPECT_EQ(error, c.error);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
