// The keypads' wheels as a player reads them: each carries the ten numerals drawn as their
// digits, and the numeral at each wheel's pointer is the digit the keypad counts, upright and
// facing the player, before the wheels turn and after.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "game/levels/warehouse/KeyPad.h"
#include "tests/support/ContentScene.h"

namespace {

using namespace pf;

struct Pad {
    const char* scene;
    const char* object;
};
const Pad kPads[] = {
    {"Warehouse2.json", "DoorKeyPad"},
    {"Warehouse2.json", "SafeKeyPad"},
    {"Warehouse4.json", "PursuitKeyPad"},
};

// The lit segments of each digit, as the menu screen draws them: A top, B and C down the right,
// D bottom, E and F up the left, G across the middle.
const char* const kLit[10] = {"ABCDEF", "BC",     "ABDEG", "ABCDG",   "BCFG",
                              "ACDFG",  "ACDEFG", "ABC",   "ABCDEFG", "ABCDFG"};

std::string litSegments(const GameObject& numeral) {
    std::string lit;
    for (Transform* segment : numeral.transform().children())
        if (segment->gameObject().activeSelf()) lit += segment->gameObject().name;
    return lit;
}

struct Reading {
    std::string numeral;  // the name of the numeral nearest the pointer
    bool upright = false, facing = false;
};

// What the player reads on wheel k (1..4) of the keypad.
Reading read(const GameObject& pad, const GameObject& wheel, int k) {
    Reading r;
    Transform* pointer = pad.transform().Find("Pointer" + std::to_string(k));
    if (!pointer) return r;
    const Transform* nearest = nullptr;
    float best = 1e9f;
    for (Transform* child : wheel.transform().children()) {
        const std::string& name = child->gameObject().name;
        if (name.size() != 1 || name[0] < '0' || name[0] > '9') continue;
        float d = glm::length(child->position() - pointer->position());
        if (d < best) best = d, nearest = child;
    }
    if (!nearest) return r;
    r.numeral = nearest->gameObject().name;
    r.upright = glm::dot(nearest->up(), pad.transform().up()) > 0.99f;
    r.facing = glm::dot(nearest->forward(), pad.transform().forward()) > 0.99f;
    return r;
}

TEST(KeypadNumerals, EveryWheelCarriesTheTenNumeralsEachDrawnAsItsDigit) {
    for (const Pad& p : kPads) {
        SCOPED_TRACE(std::string(p.scene) + " " + p.object);
        ContentScene l(p.scene);
        GameObject* object = l.find(p.object);
        ASSERT_NE(object, nullptr);
        KeyPad* pad = object->GetComponent<KeyPad>();
        ASSERT_NE(pad, nullptr);
        for (GameObject* wheel : {pad->D1, pad->D2, pad->D3, pad->D4})
            for (int d = 0; d < 10; ++d) {
                Transform* numeral = wheel->transform().Find(std::to_string(d));
                ASSERT_NE(numeral, nullptr) << wheel->name << " has no " << d;
                EXPECT_EQ(litSegments(numeral->gameObject()), kLit[d]) << wheel->name << " " << d;
            }
    }
}

TEST(KeypadNumerals, TheNumeralAtEachPointerIsTheDigitTheWheelCountsAsItTurns) {
    for (const Pad& p : kPads) {
        SCOPED_TRACE(std::string(p.scene) + " " + p.object);
        ContentScene l(p.scene, 2);
        GameObject* object = l.find(p.object);
        ASSERT_NE(object, nullptr);
        KeyPad* pad = object->GetComponent<KeyPad>();
        ASSERT_NE(pad, nullptr);
        auto check = [&](const char* when) {
            const std::pair<GameObject*, int> wheels[] = {
                {pad->D1, pad->D1N}, {pad->D2, pad->D2N}, {pad->D3, pad->D3N}, {pad->D4, pad->D4N}};
            for (int k = 0; k < 4; ++k) {
                Reading r = read(*object, *wheels[k].first, k + 1);
                EXPECT_EQ(r.numeral, std::to_string(wheels[k].second))
                    << when << ", wheel " << k + 1;
                EXPECT_TRUE(r.upright && r.facing) << when << ", wheel " << k + 1;
            }
        };
        check("at the start");
        // The thousands read first, on the player's left (the pad's +x, seen from its front).
        EXPECT_GT(glm::dot(pad->D1->transform().position() - pad->D4->transform().position(),
                           object->transform().right()),
                  0.f);
        pad->IsInside = true;
        // 3, 7, 9 and 1 steps: no code of the story's comes up on the way, so nothing opens.
        const std::pair<void (KeyPad::*)(), int> turns[] = {{&KeyPad::TkeyKilcked, 3},
                                                            {&KeyPad::YkeyKilcked, 7},
                                                            {&KeyPad::UkeyKilcked, 9},
                                                            {&KeyPad::IkeyKilcked, 1}};
        for (auto [step, times] : turns)
            for (int i = 0; i < times; ++i) {
                (pad->*step)();
                l.play(1);
            }
        ASSERT_EQ(pad->code(), 3791);
        check("after turning");
    }
}

}  // namespace
