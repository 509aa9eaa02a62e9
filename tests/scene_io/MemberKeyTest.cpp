// A field, class-wide value or step registered by its member alone is known to scene files by
// the member's own name, however the member is spelt where the class registers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ClassTable.h"
#include "engine/core/Engine.h"
#include "engine/scene_io/SceneLoader.h"
#include "platform/registry.h"

using namespace pf;

namespace keys_test {
namespace boiler_room {

// What every appliance in the boiler room shares, registered on each kind.
class Appliance : public Behaviour {
  public:
    bool plugged = false;
    int switchedOff = 0;
    void SwitchOff() { ++switchedOff; }
};

class Heater : public Appliance {
  public:
    float warmth = 1;
    std::vector<int> settings;
    GameObject* vent = nullptr;
    int dial_ = 0;  // stored as "dial": its key is not its name
    int clicks = 0;
    static int lit;
    void Click() { ++clicks; }
};
int Heater::lit = 0;

}  // namespace boiler_room

using H = boiler_room::Heater;

PF_REGISTER_AS(boiler_room::Heater, "Heater", [](ClassBuilder<H>& c) {
    c.field(PF_MEMBER(H::warmth));
    c.field(PF_MEMBER(boiler_room::Heater::settings));
    c.field(PF_MEMBER(keys_test::boiler_room::Heater::vent)).optional();
    c.field("dial", &H::dial_);
    c.staticField(PF_MEMBER(H::lit));
    c.field(PF_MEMBER(boiler_room::Appliance::plugged));
    c.step(PF_MEMBER(boiler_room::Appliance::SwitchOff));
    c.step(PF_MEMBER(H::Click));
});

}  // namespace keys_test

namespace {

using keys_test::H;

std::vector<std::string> FieldKeys(const ClassInfo& info) {
    std::vector<std::string> keys;
    for (const FieldInfo& f : info.fields) keys.push_back(f.name);
    return keys;
}

std::string LoadError(const std::string& components) {
    std::string error;
    auto scene = SceneLoader().loadText(
        R"({"scene": "Boiler", "objects": [{"name": "Heater", "components": [)" + components +
            "]}]}",
        "boiler.json", error);
    EXPECT_EQ(scene == nullptr, !error.empty());
    return error;
}

}  // namespace

TEST(MemberKey, TheKeyIsTheMembersOwnNameWhateverItsSpelling) {
    const ClassInfo* info = Registry::find("Heater");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(FieldKeys(*info),
              (std::vector<std::string>{"warmth", "settings", "vent", "dial", "lit", "plugged"}));
    const FieldInfo* vent = info->field("vent");
    const FieldInfo* lit = info->field("lit");
    ASSERT_TRUE(vent && lit);
    EXPECT_TRUE(vent->optional) << "modifiers still apply to the field";
    EXPECT_TRUE(lit->isStatic);
    ASSERT_EQ(info->steps.size(), 2u);
    EXPECT_EQ(info->steps[0].name, "SwitchOff");  // in the order the table lists them
    EXPECT_EQ(info->steps[1].name, "Click");
    EXPECT_EQ(StepName(&H::Click), "Click") << "a step by member finds its table name";
}

TEST(MemberKey, SceneFilesStoreFieldsUnderThoseKeys) {
    Engine engine;
    std::string error;
    auto scene = SceneLoader().loadText(R"({"scene": "Boiler", "objects": [
      {"name": "Vent"},
      {"name": "Heater", "components": [{"type": "Heater", "warmth": 2.5, "settings": [1, 3],
        "vent": "Vent", "dial": 7, "plugged": true}]}]})",
                                        "boiler.json", error);
    ASSERT_NE(scene, nullptr) << error;
    H* heater = scene->findByPath("Heater")->GetComponent<H>();
    ASSERT_NE(heater, nullptr);
    EXPECT_FLOAT_EQ(heater->warmth, 2.5f);
    EXPECT_EQ(heater->settings, (std::vector<int>{1, 3}));
    EXPECT_EQ(heater->vent, scene->findByPath("Vent"));
    EXPECT_EQ(heater->dial_, 7);
    EXPECT_TRUE(heater->plugged) << "a base class's member, stored as the heater's own";
    EXPECT_TRUE(heater->CallStep("Click"));
    EXPECT_EQ(heater->clicks, 1);
    EXPECT_TRUE(heater->CallStep("SwitchOff")) << "a base class's step, called on the heater";
    EXPECT_EQ(heater->switchedOff, 1);
}

TEST(MemberKey, OnlyTheBareNameIsAKey) {
    Engine engine;
    struct Case {
        const char* key;
        const char* error;  // "" when the scene loads
    };
    const Case cases[] = {
        {"warmth", ""},
        {"H::warmth", "boiler.json:1: Heater: Heater.H::warmth: unknown field"},
        {"boiler_room::Heater::settings",
         "boiler.json:1: Heater: Heater.boiler_room::Heater::settings: unknown field"},
        {"dial_", "boiler.json:1: Heater: Heater.dial_: unknown field"},
        {"lit", "boiler.json:1: Heater: Heater.lit: class-wide value; scene files do not store it"},
    };
    for (const Case& c : cases) {
        std::string value = std::string(c.key) == "boiler_room::Heater::settings" ? "[1]" : "1";
        EXPECT_EQ(LoadError(R"({"type": "Heater", ")" + std::string(c.key) + "\": " + value + "}"),
                  c.error)
            << c.key;
    }
}
