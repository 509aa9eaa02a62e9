// Scene files into scenes: values of every field kind, hierarchy and transforms, references
// by path and "~", prefabs with overrides, and a failed load that wakes nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/ClassTable.h"
#include "engine/scene_io/SceneCatalog.h"
#include "platform/graphics.h"
#include "tests/scene_io/TestClasses.h"

using namespace pf;
using namespace sceneio_test;

namespace {

// Turns scene text and scene folders into live objects and checks what arrives. Most tests load a
// string through mustLoad, which records a failure and returns null if the load fails, then reach
// into the scene by path with comp. Because those failures do not stop a test, callers assert on
// the scene before using it. Some tests then move the scene into an Engine, which is when
// components wake. The catalog tests write a folder to disk and go through scan, then install and
// loadSceneNow or readStory.
std::unique_ptr<Scene> mustLoad(const SceneLoader& loader, const std::string& json) {
    std::string error;
    std::unique_ptr<Scene> scene = loader.loadText(json, "test.json", error);
    EXPECT_NE(scene, nullptr) << error;
    return scene;
}

// The loader is a temporary with no prefabs added, already destroyed when the caller uses the
// scene.
std::unique_ptr<Scene> mustLoad(const std::string& json) { return mustLoad(SceneLoader(), json); }

// Reports a missing object and returns null for it; what GetComponent gives back is passed on
// unchecked. The scene owns the result, so the pointer is good as long as the scene is.
template <class T>
T* comp(const Scene& s, const char* path) {
    GameObject* o = s.findByPath(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? o->GetComponent<T>() : nullptr;
}

// json and text differ where writing settles on one form: 4.0 comes back as 4, -2.5e3 as -2500.
struct RoundTrip {
    const char* field;
    const char* json;  // as written in the file
    const char* text;  // as FieldToText gives it back
};

// The clip library is here for the "creak" rows; a clip name has to resolve while the file loads.
class FieldRoundTripTest : public testing::TestWithParam<RoundTrip> {
  protected:
    Engine engine;
    ClipLibrary clips;
};

// The value goes from file to P, from P to text, from text to Q and to text again, so reading a
// file, writing text and reading text must all agree.
TEST_P(FieldRoundTripTest, ReadsBackAsWrittenAndCopiesThroughText) {
    const RoundTrip& c = GetParam();
    // Splices one field into P, so "count" and -7 give {"type": "Probe", "count": -7}. Other, its
    // Lamp and its Child are there for the reference and event rows to point at. Q has no field
    // set and serves as the target of the copy.
    std::string json = R"({"scene": "T", "objects": [
      {"name": "Other", "components": [{"type": "Lamp"}], "children": [{"name": "Child"}]},
      {"name": "P", "components": [{"type": "Probe", ")" +
                       std::string(c.field) + "\": " + c.json + R"(}]},
      {"name": "Q", "components": [{"type": "Probe"}]}]})";
    auto scene = mustLoad(json);
    ASSERT_NE(scene, nullptr);
    Probe* p = comp<Probe>(*scene, "P");
    Probe* q = comp<Probe>(*scene, "Q");
    // Describes the class and not one object, so the entry found through P also works on Q.
    const FieldInfo* f = p->classInfo()->field(c.field);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(FieldToText(*p, *f), c.text);
    // The text form writes the same value into another object.
    std::string error;
    // The reference rows use full paths, not "~", so the text means the same object whether P or Q
    // reads it.
    ASSERT_TRUE(FieldFromText(*q, *f, FieldToText(*p, *f), error)) << error;
    // Compared with text and not json, since the second pass starts from the settled form.
    EXPECT_EQ(FieldToText(*q, *f), c.text);
}

// No name generator is given, so gtest numbers the rows; field names could not serve, as count,
// tint and others occur more than once. Three tint numbers gain an alpha of 1, and mask layers
// come back in ascending order, so [9, 0] gives [0, 9].
INSTANTIATE_TEST_SUITE_P(
    EveryKind, FieldRoundTripTest,
    testing::Values(
        RoundTrip{"flag", "true", "true"}, RoundTrip{"count", "-7", "-7"},
        RoundTrip{"count", "4.0", "4"}, RoundTrip{"percent", "100", "100"},
        RoundTrip{"speed", "0.1", "0.1"}, RoundTrip{"speed", "-2.5e3", "-2500"},
        RoundTrip{"label", R"("say \"hi\"\n")", R"("say \"hi\"\n")"},
        RoundTrip{"v2", "[1, 2]", "[1, 2]"}, RoundTrip{"v3", "[0.5, -1, 3]", "[0.5, -1, 3]"},
        RoundTrip{"v4", "[1, 2, 3, 4]", "[1, 2, 3, 4]"},
        RoundTrip{"tint", "[0.5, 0.25, 1]", "[0.5, 0.25, 1, 1]"},
        RoundTrip{"tint", "[0, 0, 0, 0.5]", "[0, 0, 0, 0.5]"},
        RoundTrip{"key", R"("LeftShift")", R"("LeftShift")"}, RoundTrip{"mask", "[9, 0]", "[0, 9]"},
        RoundTrip{"mask", "[]", "[]"}, RoundTrip{"mood", R"("Panicked")", R"("Panicked")"},
        RoundTrip{"target", R"("Other/Child")", R"("Other/Child")"},
        RoundTrip{"target", "null", "null"}, RoundTrip{"anchor", R"("Other")", R"("Other")"},
        RoundTrip{"lamp", R"("Other")", R"("Other")"},
        RoundTrip{"onUse", R"([{"target": "Other", "component": "Lamp", "step": "Switch"}])",
                  R"([{"target": "Other", "component": "Lamp", "step": "Switch"}])"},
        RoundTrip{"clip", R"("creak")", R"("creak")"}, RoundTrip{"clip", "null", "null"},
        RoundTrip{"numbers", "[1, 2, 3]", "[1, 2, 3]"},
        RoundTrip{"weights", "[0.25, 1]", "[0.25, 1]"},
        RoundTrip{"words", R"(["a", "b c"])", R"(["a", "b c"])"},
        RoundTrip{"keys", R"(["E", "Space"])", R"(["E", "Space"])"},
        RoundTrip{"stops", R"(["Other", "Other/Child"])", R"(["Other", "Other/Child"])"},
        RoundTrip{"lamps", R"(["Other", "Other"])", R"(["Other", "Other"])"}));

// Looks at the typed members directly, which would expose a mistake that reading and writing text
// share and that a round trip would therefore miss.
TEST(LoaderTest, ValuesLandInTheirFields) {
    Engine engine;
    ClipLibrary clips;
    auto scene = mustLoad(R"({"scene": "Values", "objects": [
      {"name": "Lamp", "components": [{"type": "Lamp"}], "children": [{"name": "Bulb"}]},
      {"name": "P", "components": [{"type": "Probe", "flag": true, "count": 9, "speed": 0.5,
        "label": "hello", "v3": [1, 2, 3], "tint": [0.1, 0.2, 0.3], "key": "Space",
        "mask": [0, 9], "mood": "Scared", "target": "Lamp/Bulb", "anchor": "Lamp",
        "lamp": "Lamp", "clip": "sting", "lamps": ["Lamp"], "stops": ["Lamp/Bulb"],
        "onUse": [{"target": "Lamp", "component": "Lamp", "step": "Switch"}]}]}]})");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->name(), "Values");
    Probe* p = comp<Probe>(*scene, "P");
    GameObject* lamp = scene->findByPath("Lamp");
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->count, 9);
    EXPECT_FLOAT_EQ(p->speed, 0.5f);
    EXPECT_EQ(p->label, "hello");
    EXPECT_EQ(p->v3, Vec3(1, 2, 3));
    // The file gives three numbers, so alpha is 1. The comparison is exact: 0.1 in the file must
    // land on the same float as 0.1f.
    EXPECT_EQ(p->tint, (Color{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_EQ(p->key, Key::Space);
    // One bit per layer number: layers 0 and 9 give 1 + 512 = 513.
    EXPECT_EQ(p->mask.bits, (1u << 0) | (1u << 9));
    EXPECT_EQ(p->mood, Mood::Scared);
    EXPECT_EQ(p->target, scene->findByPath("Lamp/Bulb"));
    // An anchor names an object in the file but holds the address of that object's own transform,
    // not a copy.
    EXPECT_EQ(p->anchor, &lamp->transform());
    EXPECT_EQ(p->lamp, lamp->GetComponent<Lamp>());
    // Must be the very clip inside the local library, although the loader was not passed that
    // library; it has to exist before the load.
    EXPECT_EQ(p->clip, &clips.sting);
    ASSERT_EQ(p->lamps.size(), 1u);
    EXPECT_EQ(p->lamps[0], lamp->GetComponent<Lamp>());
    ASSERT_EQ(p->onUse.bindings.size(), 1u);
    // Checks just the target object; the component and step are proved by the Invoke below.
    EXPECT_EQ(p->onUse.bindings[0].target, lamp);
    // Untouched fields keep the values a new object has.
    EXPECT_EQ(p->percent, 50);
    EXPECT_EQ(p->v2, Vec2(0));
    // Bindings call the step once the scene runs.
    engine.setScene(std::move(scene));
    p->onUse.Invoke();
    EXPECT_TRUE(engine.scene().findByPath("Lamp")->GetComponent<Lamp>()->on);
}

TEST(LoaderTest, HierarchyTransformsTagsLayersAndActiveFlags) {
    Engine engine;
    auto scene = mustLoad(R"({"scene": "H", "objects": [
      {"name": "Room", "tag": "Player", "layer": 9, "position": [1, 2, 3],
       "rotation": [0, 90, 0], "scale": [2, 2, 2], "children": [
        {"name": "Shelf", "active": false, "position": [0, 0, 1], "children": [
          {"name": "Jar", "components": [{"type": "Waker"}]}]},
        {"name": "Rug"}]},
      {"name": "Yard"}]})");
    ASSERT_NE(scene, nullptr);
    GameObject* room = scene->findByPath("Room");
    EXPECT_EQ(room->tag, "Player");
    EXPECT_EQ(room->layer, 9);
    EXPECT_EQ(room->transform().localPosition(), Vec3(1, 2, 3));
    EXPECT_NEAR(room->transform().localEulerAngles().y, 90, 1e-3);
    EXPECT_EQ(room->transform().localScale(), Vec3(2));
    ASSERT_EQ(room->transform().childCount(), 2);
    EXPECT_EQ(room->transform().GetChild(1)->gameObject().name, "Rug");
    GameObject* jar = scene->findByPath("Room/Shelf/Jar");
    ASSERT_NE(jar, nullptr);
    EXPECT_FALSE(scene->findByPath("Room/Shelf")->activeSelf());
    EXPECT_TRUE(jar->activeSelf());
    EXPECT_FALSE(jar->activeInHierarchy());
    // Shelf is one unit along Room's forward, which faces +X after the yaw, twice scaled.
    Vec3 shelf = scene->findByPath("Room/Shelf")->transform().position();
    EXPECT_NEAR(shelf.x, 3, 1e-4);
    EXPECT_NEAR(shelf.z, 3, 1e-4);
    // Scene order: parents before children, file order.
    std::vector<std::string> order;
    for (GameObject* o : scene->objects()) order.push_back(o->name);
    EXPECT_EQ(order, (std::vector<std::string>{"Room", "Shelf", "Jar", "Rug", "Yard"}));
}

// In a scene file "~" stands for the top-level object above the component: House for the Door's
// Probe, but Street itself for the Probe on Street.
TEST(LoaderTest, ReferencesByPathAndTilde) {
    Engine engine;
    auto scene = mustLoad(R"({"scene": "R", "objects": [
      {"name": "House", "children": [
        {"name": "Window"},
        {"name": "Door", "components": [
          {"type": "Probe", "target": "~/Window", "anchor": "~"}]}]},
      {"name": "Street", "components": [{"type": "Probe", "target": "House/Door",
        "anchor": "~"}]}]})");
    ASSERT_NE(scene, nullptr);
    Probe* door = comp<Probe>(*scene, "House/Door");
    EXPECT_EQ(door->target, scene->findByPath("House/Window"));
    // "~" with no path after it is the top-level object, taken here as its transform because of
    // the field's type.
    EXPECT_EQ(door->anchor, &scene->findByPath("House")->transform());
    Probe* street = comp<Probe>(*scene, "Street");
    EXPECT_EQ(street->target, scene->findByPath("House/Door"));
    EXPECT_EQ(street->anchor, &scene->findByPath("Street")->transform());
}

TEST(LoaderTest, OptionalReferencesMayStayEmptyRequiredOnesMayNot) {
    Engine engine;
    auto scene = mustLoad(R"({"scene": "O", "objects": [
      {"name": "P", "components": [{"type": "Probe", "lamp": null}]},
      {"name": "L", "components": [{"type": "Lamp"}]},
      {"name": "N", "components": [{"type": "Needy", "must": "P", "lamp": "L"}]}]})");
    ASSERT_NE(scene, nullptr);
    Probe* p = comp<Probe>(*scene, "P");
    // target is absent from the file and lamp is written as null; both must end as null pointers.
    EXPECT_EQ(p->target, nullptr);
    EXPECT_EQ(p->lamp, nullptr);
    Needy* n = comp<Needy>(*scene, "N");
    EXPECT_EQ(n->must, scene->findByPath("P"));
    EXPECT_TRUE(n->path.empty());  // an absent list is an empty list, not a missing reference
    // One reference short and the same file fails.
    std::string error;
    // must is satisfied by N itself, which leaves the absent lamp as the one fault. Text loaded
    // without a file name is reported as "<string>".
    EXPECT_EQ(LoadSceneFromString(R"({"scene": "O", "objects": [
      {"name": "N", "components": [{"type": "Needy", "must": "N"}]}]})",
                                  error),
              nullptr);
    EXPECT_EQ(error, "<string>:2: N: Needy.lamp: required reference is missing");
}

// The root's Probe refers to Handle, which comes later in the text, so a reference has to resolve
// to an object that is not yet read. target and lamp use the same path: the field's type decides
// between the object and its Lamp.
const char* kDoor = R"({"prefab": "Door", "root": {
  "name": "Door", "components": [{"type": "Probe", "count": 1, "target": "~/Handle",
    "lamp": "~/Handle"}],
  "children": [
    {"name": "Handle", "position": [0.4, 1, 0], "components": [{"type": "Lamp", "intensity": 1}]},
    {"name": "Frame"}]}})";

// Override keys are relative to the Door instance they sit on, but the "~" in the BackDoor value
// is read from the Room prefab, so it starts at the Room instance and can reach the FrontDoor.
const char* kRoom = R"({"prefab": "Room", "root": {
  "name": "Room", "children": [
    {"prefab": "Door", "name": "FrontDoor", "overrides": {"Handle:Lamp.on": true}},
    {"prefab": "Door", "name": "BackDoor", "position": [0, 0, -5],
     "overrides": {":Probe.target": "~/FrontDoor/Frame"}}]}})";

TEST(LoaderTest, PrefabInstancesWithOverridesAndExtraChildren) {
    Engine engine;
    SceneLoader loader;
    loader.addPrefab("Door", kDoor);
    auto scene = mustLoad(loader, R"({"scene": "P", "objects": [
      {"prefab": "Door", "name": "Left", "position": [-2, 0, 0],
       "overrides": {":Probe.count": 5, "Handle:Lamp.intensity": 3, "Frame:scale": [1, 3, 1],
                     "Frame:active": false},
       "components": [{"type": "Gate", "open": true}],
       "children": [{"name": "Sign", "components": [{"type": "Probe", "target": "~/Frame"}]}]},
      {"prefab": "Door"}]})");
    ASSERT_NE(scene, nullptr);
    Probe* left = comp<Probe>(*scene, "Left");
    EXPECT_EQ(left->count, 5);
    EXPECT_EQ(scene->findByPath("Left")->transform().localPosition(), Vec3(-2, 0, 0));
    EXPECT_FLOAT_EQ(comp<Lamp>(*scene, "Left/Handle")->intensity, 3);
    EXPECT_EQ(scene->findByPath("Left/Frame")->transform().localScale(), Vec3(1, 3, 1));
    EXPECT_FALSE(scene->findByPath("Left/Frame")->activeSelf());
    EXPECT_TRUE(comp<Gate>(*scene, "Left")->open);
    // "~" inside the prefab is its own instance; in the scene file it is the top-level object.
    EXPECT_EQ(left->target, scene->findByPath("Left/Handle"));
    EXPECT_EQ(left->lamp, comp<Lamp>(*scene, "Left/Handle"));
    EXPECT_EQ(comp<Probe>(*scene, "Left/Sign")->target, scene->findByPath("Left/Frame"));
    // The second instance keeps the prefab's values and its own name.
    Probe* plain = comp<Probe>(*scene, "Door");
    EXPECT_EQ(plain->count, 1);
    EXPECT_FLOAT_EQ(comp<Lamp>(*scene, "Door/Handle")->intensity, 1);
    EXPECT_EQ(plain->target, scene->findByPath("Door/Handle"));
    EXPECT_TRUE(scene->findByPath("Door/Frame")->activeSelf());
}

TEST(LoaderTest, NestedPrefabsAndReferenceOverrides) {
    Engine engine;
    SceneLoader loader;
    loader.addPrefab("Door", kDoor);
    loader.addPrefab("Room", kRoom);
    auto scene = mustLoad(loader, R"({"scene": "N", "objects": [
      {"prefab": "Room", "name": "Kitchen",
       "overrides": {"BackDoor/Handle:Lamp.intensity": 7}},
      {"prefab": "Room"}]})");
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(comp<Lamp>(*scene, "Kitchen/FrontDoor/Handle")->on);
    EXPECT_FALSE(comp<Lamp>(*scene, "Kitchen/BackDoor/Handle")->on);
    EXPECT_FLOAT_EQ(comp<Lamp>(*scene, "Kitchen/BackDoor/Handle")->intensity, 7);
    EXPECT_FLOAT_EQ(comp<Lamp>(*scene, "Room/BackDoor/Handle")->intensity, 1);
    // The Room prefab points its back door at its own front door's frame, per instance.
    EXPECT_EQ(comp<Probe>(*scene, "Kitchen/BackDoor")->target,
              scene->findByPath("Kitchen/FrontDoor/Frame"));
    EXPECT_EQ(comp<Probe>(*scene, "Room/BackDoor")->target,
              scene->findByPath("Room/FrontDoor/Frame"));
    EXPECT_EQ(comp<Probe>(*scene, "Room/FrontDoor")->target,
              scene->findByPath("Room/FrontDoor/Handle"));
    EXPECT_EQ(scene->findByPath("Room/BackDoor")->transform().localPosition(), Vec3(0, 0, -5));
}

// The prefab leaves must out and points lamp at its own root. The load can succeed only if
// required references are checked after the overrides are applied.
TEST(LoaderTest, RequiredReferenceMayComeFromAnOverride) {
    Engine engine;
    SceneLoader loader;
    loader.addPrefab("Guard", R"({"prefab": "Guard", "root": {"name": "Guard",
      "components": [{"type": "Lamp"}, {"type": "Needy", "lamp": "~"}]}})");
    auto scene = mustLoad(loader, R"({"scene": "G", "objects": [
      {"name": "Post"},
      {"prefab": "Guard", "overrides": {":Needy.must": "Post"}}]})");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(comp<Needy>(*scene, "Guard")->must, scene->findByPath("Post"));
    std::string error;
    // The same loader serves a second load without the override. No line in g.json mentions the
    // field, so the error points to the prefab file, at the line with Needy.
    EXPECT_EQ(
        loader.loadText(R"({"scene": "G", "objects": [{"prefab": "Guard"}]})", "g.json", error),
        nullptr);
    EXPECT_EQ(error, "prefabs/Guard.json:2: Guard: Needy.must: required reference is missing");
}

// Compares two sets of counters: made and freed follow the objects themselves, the others follow
// the calls a running scene makes to them.
TEST(LoaderTest, FailedLoadWakesNothingAndFreesEverything) {
    Engine engine;
    // The counters are static and shared by the tests that use Waker, so they are cleared before
    // each count.
    Waker::Reset();
    std::string error;
    auto scene = LoadSceneFromString(R"({"scene": "W", "objects": [
      {"name": "A", "components": [{"type": "Waker", "id": 1}]},
      {"name": "B", "components": [{"type": "Waker", "id": 2}], "children": [
        {"name": "C", "components": [{"type": "Waker", "id": 3}]}]},
      {"name": "D", "components": [{"type": "Waker", "id": "four"}]}]})",
                                     error);
    EXPECT_EQ(scene, nullptr);
    EXPECT_EQ(error, "<string>:5: D: Waker.id: expected a whole number, got the string \"four\"");
    // Includes D's Waker: it is created before its bad id is read, and so must be freed with the
    // three good ones.
    EXPECT_EQ(Waker::made, 4);
    EXPECT_EQ(Waker::freed, 4);
    EXPECT_EQ(Waker::awakes, 0);
    EXPECT_EQ(Waker::enables, 0);
    // Objects that did not wake are freed without the destroy call.
    EXPECT_EQ(Waker::destroys, 0);
    // A late reference failure discards the same way.
    Waker::Reset();
    // Here each value has the right type and the fault is a path that matches no object, so the
    // load fails when it resolves the reference.
    EXPECT_EQ(LoadSceneFromString(R"({"scene": "W", "objects": [
      {"name": "A", "components": [{"type": "Waker"}, {"type": "Probe", "target": "Gone"}]}]})",
                                  error),
              nullptr);
    EXPECT_EQ(Waker::awakes, 0);
    EXPECT_EQ(Waker::freed, Waker::made);
    // The same scene, good, wakes when the Engine takes it.
    Waker::Reset();
    scene = LoadSceneFromString(R"({"scene": "W", "objects": [
      {"name": "A", "components": [{"type": "Waker"}]}]})",
                                error);
    ASSERT_NE(scene, nullptr) << error;
    // Loading by itself wakes nothing; the calls come from setScene, which makes them before it
    // returns, with no frame run in between.
    EXPECT_EQ(Waker::awakes, 0);
    engine.setScene(std::move(scene));
    EXPECT_EQ(Waker::awakes, 1);
    EXPECT_EQ(Waker::enables, 1);
}

// The stored flag holds back the enable call but not the awake call, which still comes once.
TEST(LoaderTest, BehaviourStoredSwitchedOffWakesButDoesNotEnable) {
    Engine engine;
    Waker::Reset();
    std::string error;
    auto scene = LoadSceneFromString(R"({"scene": "E", "objects": [
      {"name": "A", "components": [{"type": "Waker", "enabled": false}]}]})",
                                     error);
    ASSERT_NE(scene, nullptr) << error;
    engine.setScene(std::move(scene));
    // Looked up after the move, through the engine, because the local scene pointer is empty by
    // then.
    auto* w = engine.scene().findByPath("A")->GetComponent<Waker>();
    EXPECT_FALSE(w->enabled());
    EXPECT_EQ(Waker::awakes, 1);
    EXPECT_EQ(Waker::enables, 0);
}

// Standard JSON has no comments; both the line form and the block form must be skipped here, the
// block one between two keys.
TEST(LoaderTest, CommentsAreAllowed) {
    Engine engine;
    auto scene = mustLoad(R"({
      // the yard
      "scene": "C", /* no objects yet */ "objects": []})");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->name(), "C");
}

// The format sample in content/ loads with the engine's own components.
TEST(LoaderTest, ContentFormatSampleLoads) {
    Engine engine;
    // Given the content folder, the loader can take prefabs from disk, so no addPrefab is needed.
    // The path is joined by placing string literals side by side, which requires PF_SOURCE_DIR to
    // be a literal too.
    SceneLoader loader(PF_SOURCE_DIR "/content");
    std::string error;
    auto scene = loader.loadFile(PF_SOURCE_DIR "/content/scenes/dev/FormatSample.json", error);
    ASSERT_NE(scene, nullptr) << error;
    EXPECT_EQ(scene->name(), "FormatSample");
    GameObject* left = scene->findByPath("LampLeft");
    GameObject* right = scene->findByPath("LampRight");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    // Searches below the lamp's root as well, so the check does not depend on which object of the
    // prefab holds the Light.
    Light* leftBulb = left->GetComponentInChildren<Light>();
    Light* rightBulb = right->GetComponentInChildren<Light>();
    ASSERT_NE(leftBulb, nullptr);
    ASSERT_NE(rightBulb, nullptr);
    EXPECT_NE(leftBulb->intensity, rightBulb->intensity);  // one instance overrides it
    // A display name starts at the content folder's own name and drops the folders above it, which
    // keeps messages the same on any machine.
    EXPECT_EQ(loader.displayName(PF_SOURCE_DIR "/content/prefabs/FormatSampleLamp.json"),
              "content/prefabs/FormatSampleLamp.json");
}

// Gives each test an empty content folder on disk, with the two subfolders in place, and deletes
// it afterwards.
class CatalogTest : public testing::Test {
  protected:
    std::filesystem::path dir;
    void SetUp() override {
        dir = std::filesystem::path(testing::TempDir()) /
              ("scene_catalog_" +
               std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(::getpid()));  // the shuffled run may run it alongside
        // Clears what a run that ended early may have left under the same name; a folder that does
        // not exist is no error.
        std::filesystem::remove_all(dir);
        // Also makes dir and scenes on the way. The folders must exist before write, because
        // opening an ofstream does not create them.
        std::filesystem::create_directories(dir / "scenes" / "story");
        std::filesystem::create_directories(dir / "prefabs");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Replaces a file that is already there. The stream is a temporary, closed at the end of the
    // statement, so a scan on the next line sees the full text.
    void write(const std::string& rel, const std::string& text) {
        std::ofstream(dir / rel) << text;
    }
};

// Follows a scene from file to engine: scan collects the names, install makes them known to the
// engine, and loadSceneNow reads the file.
TEST_F(CatalogTest, ScansNamesAndLoadsThroughTheEngine) {
    // The name comes from the text and not the file: Menu.json must be listed as MainMenu.
    write("scenes/Menu.json", R"({"scene": "MainMenu", "objects": [{"name": "Title"}]})");
    write("scenes/story/Yard.json", R"({"scene": "Yard", "objects": [{"prefab": "Tree"}]})");
    // Its component class is unknown, yet the scan below must succeed and list it; the fault shows
    // when the scene is loaded.
    write("scenes/story/Broken.json", R"({"scene": "Broken", "objects": [{"name": "X",
      "components": [{"type": "Nope"}]}]})");
    // Is not JSON, so the scan succeeds only if it passes over files like this one.
    write("scenes/story/notes.txt", "not a scene");
    write("prefabs/Tree.json", R"({"prefab": "Tree", "root": {"name": "Tree"}})");
    SceneCatalog catalog;
    std::string error;
    ASSERT_TRUE(catalog.scan(dir.string(), error)) << error;
    // Sorted by scene name, whichever folder a file is in.
    EXPECT_EQ(catalog.names(), (std::vector<std::string>{"Broken", "MainMenu", "Yard"}));

    Engine engine;
    catalog.install(engine);
    EXPECT_EQ(engine.sceneNames(), catalog.names());
    // Yard uses the Tree prefab without registering it, so it has to come from the prefabs folder
    // beside scenes.
    ASSERT_TRUE(engine.loadSceneNow("Yard"));
    EXPECT_EQ(engine.scene().name(), "Yard");
    EXPECT_NE(engine.scene().findByPath("Tree"), nullptr);
    EXPECT_FALSE(engine.loadSceneNow("Broken"));
    std::string folder = dir.filename().string();
    // The engine puts its own words before the loader's message, and the path in it starts at the
    // scanned folder's name.
    EXPECT_EQ(engine.fatalError(), "cannot load scene \"Broken\": " + folder +
                                       "/scenes/story/Broken.json:2: X: unknown class \"Nope\"");
    EXPECT_EQ(engine.scene().name(), "Yard");  // the running scene stays
    EXPECT_FALSE(engine.loadSceneNow("Attic"));
    EXPECT_EQ(engine.fatalError(),
              "unknown scene \"Attic\"; known scenes: \"Broken\", \"MainMenu\", \"Yard\"");
}

// One catalog is scanned again after each rewrite of B.json, so a failed scan must not spoil the
// next one. A.json stays good throughout.
TEST_F(CatalogTest, DuplicateAndNamelessScenesAreErrors) {
    write("scenes/A.json", R"({"scene": "Yard", "objects": []})");
    // "scene" is put on the second line so that the message can show it points to the key and not
    // to the start of the file.
    write("scenes/story/B.json", "{\"objects\": [],\n \"scene\": \"Yard\"}");
    SceneCatalog catalog;
    std::string error;
    std::string folder = dir.filename().string();
    EXPECT_FALSE(catalog.scan(dir.string(), error));
    EXPECT_EQ(error, folder + "/scenes/story/B.json:2: scene \"Yard\" is also defined in " +
                         folder + "/scenes/A.json");
    write("scenes/story/B.json", R"({"objects": []})");
    EXPECT_FALSE(catalog.scan(dir.string(), error));
    EXPECT_EQ(error, folder + "/scenes/story/B.json:1: missing \"scene\" name");
    write("scenes/story/B.json", "{\"scene\": ");
    EXPECT_FALSE(catalog.scan(dir.string(), error));
    EXPECT_EQ(error, folder + "/scenes/story/B.json:1: truncated JSON: unexpected end of file");
    // Names the folder that was asked for, not the one scanned before.
    EXPECT_FALSE(catalog.scan((dir / "nowhere").string(), error));
    EXPECT_EQ(error, "nowhere/scenes: no scenes folder");
}

TEST_F(CatalogTest, StoryOrderIsCheckedAgainstTheSceneFiles) {
    write("scenes/Menu.json", R"({"scene": "MainMenu", "objects": []})");
    write("scenes/story/End.json", R"({"scene": "EndAnimationWarehouse 1", "objects": []})");
    write("scenes/story/Yard.json", R"({"scene": "Yard", "objects": []})");
    SceneCatalog catalog;
    std::string error;
    ASSERT_TRUE(catalog.scan(dir.string(), error)) << error;
    const std::string file = dir.filename().string() + "/story.json";
    // error is empty for a case that must succeed, and order is empty for one that must fail.
    struct Case {
        const char* text;  // story.json, or null for none
        std::vector<std::string> order;
        std::string error;  // after the file's name
    };
    // The first case also shows that comments are allowed, that a name may contain a space, and
    // that the story may leave out a scene: Yard has a file but is not listed.
    const Case cases[] = {
        {"// the menu first\n{\"story\": [\"MainMenu\", \"EndAnimationWarehouse 1\"]}",
         {"MainMenu", "EndAnimationWarehouse 1"},
         ""},
        {nullptr, {}, ": cannot read the story's scene list"},
        {"{\"story\": [\"MainMenu\",\n \"Warehouse9\"]}",
         {},
         ":2: scene \"Warehouse9\" has no scene file in " + dir.filename().string() + "/scenes"},
        {"{\"story\": [\"Yard\", \"Yard\"]}", {}, ":1: scene \"Yard\" is listed twice"},
        {"{\"story\": []}", {}, ":1: the story lists no scene"},
        {"{\"story\": [\"Yard\", 3]}", {}, ":1: a scene name must be a text, not the number 3"},
        {"{\"story\": \"Yard\"}", {}, ":1: \"story\" must be a list of scene names"},
        {"{\"story\": [\"Yard\"],\n \"first\": \"Yard\"}", {}, ":2: unknown key \"first\""},
        {"[\"Yard\"]", {}, ":1: not a JSON object"},
        {"{\"story\": [\"Yard\"", {}, ":1: truncated JSON: unexpected end of file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(no file)");
        // Removes the previous case's file, or the null case would still find one. Removing a file
        // that is not there is harmless.
        std::filesystem::remove(dir / "story.json");
        if (c.text) write("story.json", c.text);
        // Starts with an entry so the check on order proves that readStory replaces it on success
        // and empties it on failure.
        std::vector<std::string> order = {"left over"};
        bool ok = catalog.readStory(order, error);
        EXPECT_EQ(ok, c.error.empty()) << error;
        EXPECT_EQ(order, c.order);
        if (!c.error.empty()) {
            // The expected text begins with its own colon, so the case without a file can do
            // without a line number.
            EXPECT_EQ(error, file + c.error);
        }
    }
}

}  // namespace
