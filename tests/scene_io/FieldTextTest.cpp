// Object and field selectors of the input scripts, and field values as text.
#include <gtest/gtest.h>

#include "tests/scene_io/TestClasses.h"

using namespace pf;
using namespace sceneio_test;

namespace {

// Gives each test its own engine and a small scene loaded from JSON. gtest builds a new fixture
// per test, so changes to objects don't carry over. Probe::Speed is static and does, which is why
// the tests that read it set it first.
class SelectorTest : public testing::Test {
  protected:
    Engine engine;
    void SetUp() override {
        std::string error;
        // The order of objects matters, since @Class selectors count through it: Till holds the
        // first Probe and Player the second, Door.001 the first Gate and the inactive Hidden the
        // second. Door.001 has a dot in its name to try the split between object and field, and
        // Player refers to a Lamp that is only declared after it.
        auto scene = LoadSceneFromString(R"({"scene": "S", "objects": [
          {"name": "Counter", "children": [
            {"name": "SeatPoint"},
            {"name": "Till", "components": [{"type": "Probe", "count": 1}]}]},
          {"name": "Door.001", "components": [{"type": "Gate"}], "children": [{"name": "Handle"}]},
          {"name": "Hidden", "active": false, "components": [{"type": "Gate", "open": true}]},
          {"name": "Player", "components": [{"type": "Probe", "count": 2, "lamp": "Lamp"}]},
          {"name": "Lamp", "components": [{"type": "Lamp"}]}]})",
                                         error);
        ASSERT_NE(scene, nullptr) << error;
        engine.setScene(std::move(scene));
    }
    Scene& scene() { return engine.scene(); }
};

// An object is chosen by its path, or by @Class#N for the Nth object carrying that class, with N
// taken as 1 when left out. A path may follow the class, so "@Gate/Handle" finds the first Gate
// and then its child Handle.
TEST_F(SelectorTest, ObjectSelectors) {
    struct Case {
        const char* selector;
        const char* path;  // expected object, or null
        const char* error;
    };
    // A known class that nothing carries (Solo) and a name that is no class (Lantern) give
    // different errors, so a typing mistake can be told from an empty scene. A number beyond the
    // last carrier reports how many there are.
    const Case cases[] = {
        {"Counter/SeatPoint", "Counter/SeatPoint", ""},
        {"Door.001", "Door.001", ""},
        {"@Gate", "Door.001", ""},
        {"@Gate#2", "Hidden", ""},  // inactive objects count; scene order decides
        {"@Gate#3", nullptr, "only 2 objects carry Gate (asked for #3)"},
        {"@Gate/Handle", "Door.001/Handle", ""},
        {"@Gate/Knob", nullptr, "no object \"Knob\" under \"Door.001\""},
        {"@Probe#2", "Player", ""},
        {"@Solo", nullptr, "no object carries Solo"},
        {"@Lantern", nullptr, "unknown class \"Lantern\""},
        {"@Gate#0", nullptr, "bad selector \"@Gate#0\": expected @Class#N with N from 1"},
        {"@Gate#x", nullptr, "bad selector \"@Gate#x\": expected @Class#N with N from 1"},
        {"@", nullptr, "bad selector \"@\": no class name after @"},
        {"Counter/Stool", nullptr, "no object \"Counter/Stool\""},
        {"", nullptr, "empty object selector"},
    };
    for (const Case& c : cases) {
        std::string error;
        GameObject* o = SelectObject(scene(), c.selector, error);
        if (c.path) {
            // Compares pointers, so it must be the very object at that path and not another of the
            // same name.
            EXPECT_EQ(o, scene().findByPath(c.path)) << c.selector;
            EXPECT_EQ(error, "") << c.selector;
        } else {
            EXPECT_EQ(o, nullptr) << c.selector;
            EXPECT_EQ(error, c.error) << c.selector;
        }
    }
}

// Numbering counts only what is left. Door.001 was the first Gate, so once it is gone "@Gate"
// means Hidden, which was "@Gate#2" before.
TEST_F(SelectorTest, DestroyedObjectsAreSkipped) {
    Destroy(scene().findByPath("Door.001"));
    // Runs a frame between the Destroy call and the lookups, giving the engine the chance to carry
    // out the removal.
    engine.step(0.1f);
    std::string error;
    EXPECT_EQ(SelectObject(scene(), "@Gate", error), scene().findByPath("Hidden"));
    EXPECT_EQ(SelectObject(scene(), "Door.001", error), nullptr);
}

// A field is named as object, slash, component, dot, field, or as @Class.field. The object ends at
// the last slash, so the dot in "Door.001/Gate.open" isn't taken for the field's, and
// "@Gate/Handle/Gate.open" looks for a Gate on Handle, where there is none.
TEST_F(SelectorTest, FieldSelectorsAndTheirValues) {
    struct Case {
        const char* selector;
        const char* text;  // FieldToText, or the error
        bool ok;
    };
    // One value for the whole class, so it reads as 0.5 both through Player and through the bare
    // class.
    Probe::Speed = 0.5f;
    const Case cases[] = {
        {"Counter/Till/Probe.count", "1", true},
        {"Player/Probe.count", "2", true},
        {"@Probe.count", "1", true},
        {"@Probe#2.count", "2", true},
        {"@Probe#2.lamp", "\"Lamp\"", true},
        {"Door.001/Gate.open", "false", true},
        {"@Gate#2.open", "true", true},
        {"@Gate/Handle/Gate.open", "\"Door.001/Handle\" has no Gate", false},
        {"Player/Probe.Speed", "0.5", true},
        {"@Probe.Speed", "0.5", true},
        {"@Needy.must", "no object carries Needy", false},
        {"Player/Lamp.on", "\"Player\" has no Lamp", false},
        {"Player/Probe.cuont", "Probe has no field \"cuont\"", false},
        {"@Probe.cuont", "Probe has no field \"cuont\"", false},
        {"Player.count",
         "bad selector \"Player.count\": expected <object>/<Component>.<field> or "
         "@Class.field",
         false},
        {"Player/Probe",
         "bad selector \"Player/Probe\": expected <object>/<Component>.<field> or "
         "@Class.field",
         false},
        {"@Probe", "bad selector \"@Probe\": expected @Class.field", false},
        {"Nobody/Probe.count", "no object \"Nobody\"", false},
    };
    for (const Case& c : cases) {
        FieldSelection s;
        std::string error;
        bool ok = SelectField(scene(), c.selector, s, error);
        EXPECT_EQ(ok, c.ok) << c.selector;
        // The text column serves both outcomes: the field's value when the selector is good, the
        // error when it isn't.
        EXPECT_EQ(ok ? FieldToText(s) : error, c.text) << c.selector;
    }
}

// Reads, writes and compares a static field in a scene without any objects, where an ordinary
// field of the class could not be reached.
TEST_F(SelectorTest, ClassWideFieldNeedsNoCarrier) {
    // Nothing in this scene carries a Needy, but a class-wide value is always there.
    Probe::Speed = 1;
    std::string error;
    auto scene2 = LoadSceneFromString(R"({"scene": "E", "objects": []})", error);
    ASSERT_NE(scene2, nullptr);
    FieldSelection s;
    ASSERT_TRUE(SelectField(*scene2, "@Probe.Speed", s, error)) << error;
    // With no object behind the selection the component is null, and the write and the comparison
    // below must work without one.
    EXPECT_EQ(s.component, nullptr);
    ASSERT_TRUE(FieldFromText(s, "0", error)) << error;
    EXPECT_EQ(Probe::Speed, 0);
    bool equal = false;
    ASSERT_TRUE(FieldCompare(s, "==", "0", equal, error));
    EXPECT_TRUE(equal);
    // A number asks for one particular carrier, so this fails even though the field itself belongs
    // to the class.
    EXPECT_FALSE(SelectField(*scene2, "@Probe#2.Speed", s, error));
    // The static outlives this test, so the 0 written above is replaced by the value set at the
    // start.
    Probe::Speed = 1;
}

TEST_F(SelectorTest, Comparisons) {
    struct Case {
        const char* selector;
        const char* op;
        const char* text;
        bool result;
    };
    // Till carries the first Probe, so the values set here are what "@Probe" reads in the table.
    Probe* till = scene().findByPath("Counter/Till")->GetComponent<Probe>();
    // 0.1 has no exact binary form, and the float nearest to it is slightly above the nearest
    // double. The written "0.1" must therefore be brought to float before comparing, or the rows
    // for == and <= would fail.
    till->speed = 0.1f;
    till->tint = Color{1, 0.5f, 0, 1};
    till->key = Key::LeftShift;
    till->mood = Mood::Scared;
    till->label = "hello there";
    till->numbers = {1, 2};
    // Text is read according to the field's type, so names and strings match with or without
    // quotes. "@Probe#2.lamp" is Player's reference from the scene, while Till's lamp was never
    // set and equals null.
    const Case cases[] = {
        {"@Probe.count", "==", "1", true},
        {"@Probe.count", "!=", "1", false},
        {"@Probe.count", "<", "2", true},
        {"@Probe.count", ">=", "1", true},
        {"@Probe.count", ">", "1", false},
        {"@Probe.speed", "==", "0.1", true},  // a float compares equal to its written text
        {"@Probe.speed", "<=", "0.1", true},
        {"@Probe.speed", "<", "0.1", false},
        {"@Probe.speed", "==", "0.11", false},
        {"@Probe.flag", "==", "false", true},
        {"@Probe.tint", "==", "[1, 0.5, 0]", true},  // alpha 1 when not written
        {"@Probe.tint", "==", "[1, 0.5, 0, 0.5]", false},
        {"@Probe.key", "==", "LeftShift", true},  // names may go bare
        {"@Probe.key", "==", "\"LeftShift\"", true},
        {"@Probe.mood", "==", "Scared", true},
        {"@Probe.mood", "!=", "Calm", true},
        {"@Probe.label", "==", "hello there", true},
        {"@Probe.label", "==", "\"hello there\"", true},
        {"@Probe.numbers", "==", "[1, 2]", true},
        {"@Probe.numbers", "==", "[1, 2, 3]", false},
        {"@Probe#2.lamp", "==", "Lamp", true},
        {"@Probe.lamp", "==", "null", true},
        {"@Probe.target", "!=", "Lamp", true},
    };
    for (const Case& c : cases) {
        FieldSelection s;
        std::string error;
        ASSERT_TRUE(SelectField(scene(), c.selector, s, error)) << error;
        // Starts as the opposite of the expected answer, so a comparison that returns true without
        // storing a result is caught.
        bool result = !c.result;
        // The return value says whether the comparison could be made at all; its outcome comes
        // back separately in result.
        ASSERT_TRUE(FieldCompare(s, c.op, c.text, result, error))
            << c.selector << " " << c.op << " " << c.text << ": " << error;
        EXPECT_EQ(result, c.result) << c.selector << " " << c.op << " " << c.text;
    }
}

TEST_F(SelectorTest, BadComparisonsAndWritesSayWhy) {
    struct Case {
        const char* selector;
        const char* op;  // null: a write
        const char* text;
        const char* error;
    };
    // Elements are counted from 0, so in [1, "x"] the bad one is element 1. The 1 before it is
    // valid, which makes this the row where a write could stop halfway and leave the list changed.
    const Case cases[] = {
        {"@Probe.count", "==", "many",
         "Probe.count: expected a whole number, got the string "
         "\"many\""},
        {"@Probe.label", "<", "a", "Probe.label: only numbers can be ordered"},
        {"@Probe.count", "=~", "1", "unknown comparison \"=~\""},
        {"@Probe.mood", "==", "Angry",
         "Probe.mood: unknown value \"Angry\"; expected one of "
         "\"Calm\", \"Scared\", \"Panicked\""},
        {"@Probe.percent", nullptr, "101", "Probe.percent: 101 is out of range 0..100"},
        {"@Probe.lamp", nullptr, "Counter", "Probe.lamp: object \"Counter\" has no Lamp"},
        {"@Probe.target", nullptr, "Attic", "Probe.target: no object \"Attic\""},
        {"@Probe.numbers", nullptr, "[1, \"x\"]",
         "Probe.numbers: element 1: expected a whole number, got the string \"x\""},
    };
    for (const Case& c : cases) {
        FieldSelection s;
        std::string error;
        ASSERT_TRUE(SelectField(scene(), c.selector, s, error)) << error;
        // The value is taken before the attempt, so the check at the end covers refused writes and
        // failed comparisons alike.
        std::string before = FieldToText(s);
        bool result = false;
        bool ok =
            c.op ? FieldCompare(s, c.op, c.text, result, error) : FieldFromText(s, c.text, error);
        EXPECT_FALSE(ok) << c.selector;
        EXPECT_EQ(error, c.error) << c.selector;
        EXPECT_EQ(FieldToText(s), before) << c.selector;  // a failed write changes nothing
    }
}

// Writes a value from text and reads it back in the form FieldToText gives, where strings, key
// names and object references are quoted. The field's type decides the reading: 42 written to a
// label becomes the string "42".
TEST_F(SelectorTest, WritesFromText) {
    struct Case {
        const char* selector;
        const char* text;
        const char* after;
    };
    // The rows share one scene and run in order, so a row sees what earlier ones wrote. The null
    // row relies on this: lamp was set just before it, so reading null proves that the reference
    // was cleared.
    const Case cases[] = {
        {"@Probe.count", "12", "12"},
        {"@Probe.flag", "true", "true"},
        {"@Probe.label", "plain words", "\"plain words\""},
        {"@Probe.label", "42", "\"42\""},
        {"@Probe.key", "Space", "\"Space\""},
        {"@Probe.v3", "[1, 2, 3]", "[1, 2, 3]"},
        {"@Probe.mask", "[9]", "[9]"},
        {"@Probe.lamp", "Lamp", "\"Lamp\""},
        {"@Probe.lamp", "null", "null"},
        {"@Probe.target", "Counter/SeatPoint", "\"Counter/SeatPoint\""},
        {"@Probe.onUse", R"([{"target": "Lamp", "component": "Lamp", "step": "Switch"}])",
         R"([{"target": "Lamp", "component": "Lamp", "step": "Switch"}])"},
    };
    for (const Case& c : cases) {
        FieldSelection s;
        std::string error;
        ASSERT_TRUE(SelectField(scene(), c.selector, s, error)) << error;
        ASSERT_TRUE(FieldFromText(s, c.text, error)) << c.selector << ": " << error;
        EXPECT_EQ(FieldToText(s), c.after) << c.selector;
    }
}

}  // namespace
