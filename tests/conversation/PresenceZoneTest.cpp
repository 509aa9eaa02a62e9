// Presence zones: IsInside follows the player, anything leaving clears it, and a zone may show
// a prompt and re-arm a linked script.
#include <cmath>
#include <string>

#include "engine/core/ClassTable.h"
#include "game/conversation/PresenceZone.h"
#include "game/conversation/Trigger.h"
#include "tests/conversation/Yard.h"

using namespace pf;

namespace {

// A zone with a prompt and a link, like a door's zone.
class LinkedZone : public PresenceZone {
  public:
    // Points at the test's own flag; set it before a collider leaves, since rearm() writes through
    // it.
    bool* linkIsDone = nullptr;
    // Call this before the zone's first frame, because that is when the prompt would be hidden.
    void keepPromptAtStart() { hidePromptAtStart = false; }

  protected:
    void rearm() override { *linkIsDone = false; }
};

}  // namespace

PF_REGISTER(LinkedZone, [](ClassBuilder<LinkedZone>& c) { PresenceZone::describeZone(c, true); });

TEST(PresenceZone, IsInsideFollowsWhatEntersAndLeaves) {
    struct Case {
        const char* className;
        const char* steps;  // p = player enters, P = player leaves, c/C = crate
        bool inside;
    };
    const Case cases[] = {
        {"Trigger", "", false},        {"Trigger", "p", true},         {"Trigger", "pP", false},
        {"Trigger", "c", false},       {"Trigger", "pC", true},        {"Trigger", "pPp", true},
        {"DoorOptTrigger", "p", true}, {"DoorOptTrigger", "pC", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.className << " " << c.steps);
        Yard yard;
        auto* zone = yard.add<PresenceZone>(yard.object("Zone"), c.className);
        yard.frame();
        for (const char* s = c.steps; *s; ++s) {
            Collider& who = (*s == 'p' || *s == 'P') ? *yard.player : *yard.crate;
            if (*s == 'p' || *s == 'c')
                zone->OnTriggerEnter(who);
            else
                zone->OnTriggerExit(who);
        }
        EXPECT_EQ(zone->IsInside, c.inside);
    }
}

TEST(PresenceZone, PlainZonesHaveOnlyIsInside) {
    for (const char* name : {"Trigger", "DoorOptTrigger"}) {
        SCOPED_TRACE(name);
        const ClassInfo* info = Registry::find(name);
        ASSERT_NE(info, nullptr);
        // Asserted rather than expected, because the next line indexes the first field.
        ASSERT_EQ(info->fields.size(), 1u);
        EXPECT_EQ(info->fields[0].name, "IsInside");
        EXPECT_TRUE(info->steps.empty());
    }
}

TEST(PresenceZone, PromptAndLink) {
    Yard yard;
    bool doorIsDone = true;
    auto* zone = yard.add<LinkedZone>(yard.object("DoorZone"), "LinkedZone");
    zone->E_UI = yard.ui.E;
    zone->linkIsDone = &doorIsDone;
    yard.ui.E->SetActive(true);
    yard.frame();
    EXPECT_FALSE(yard.ui.E->activeSelf()) << "hidden at the start";
    zone->OnTriggerEnter(*yard.crate);
    EXPECT_FALSE(yard.ui.E->activeSelf());
    zone->OnTriggerEnter(*yard.player);
    EXPECT_TRUE(yard.ui.E->activeSelf());
    EXPECT_TRUE(doorIsDone) << "entering re-arms nothing";
    zone->OnTriggerExit(*yard.crate);
    yard.frame();
    EXPECT_TRUE(zone->IsInside) << "a crate sliding out is not the player leaving";
    EXPECT_TRUE(yard.ui.E->activeSelf());
    EXPECT_TRUE(doorIsDone);
    zone->OnTriggerExit(*yard.player);
    yard.frame();
    EXPECT_FALSE(zone->IsInside);
    EXPECT_FALSE(yard.ui.E->activeSelf());
    EXPECT_FALSE(doorIsDone) << "the player's leaving re-arms the link";
    // A zone that keeps its prompt as the scene left it.
    Yard other;
    auto* keeps = other.add<LinkedZone>(other.object("Zone"), "LinkedZone");
    keeps->E_UI = other.ui.E;
    keeps->keepPromptAtStart();
    other.ui.E->SetActive(true);
    other.frame();
    EXPECT_TRUE(other.ui.E->activeSelf());
}

namespace {

// Writes a Vec3 through the registered field table. The cast needs the named field to really be a
// Vec3, and a failed ASSERT leaves this helper, not the calling test.
void setField(Component* c, const char* name, const Vec3& v) {
    const FieldInfo* f = c->classInfo()->field(name);
    ASSERT_NE(f, nullptr) << name;
    *static_cast<Vec3*>(f->address(c)) = v;
}

}  // namespace

// With the real physics: a capsule walking through a box volume, then switched off and
// destroyed inside it.
TEST(PresenceZone, FollowsThePlayersCapsuleAlsoWhenItIsSwitchedOff) {
    Yard yard;
    GameObject* zoneObject = yard.object("Corridor");
    auto* volume = yard.add<BoxCollider>(zoneObject, "BoxCollider");
    setField(volume, "size", {4, 3, 4});
    volume->setTrigger(true);
    auto* zone = yard.add<PresenceZone>(zoneObject, "Trigger");
    GameObject* body = yard.object("Walker");
    body->tag = "Player";
    body->transform().setLocalPosition({-5, 0, 0});
    auto* capsule = yard.add<CharacterController>(body, "CharacterController");
    yard.frame();
    auto walkTo = [&](float x) {
        while (std::abs(body->transform().position().x - x) > 0.01f) {
            float step = Clamp(x - body->transform().position().x, -0.25f, 0.25f);
            capsule->Move({step, 0, 0});
            yard.frame();
        }
        yard.frame();
    };
    std::vector<bool> seen;
    walkTo(0);
    seen.push_back(zone->IsInside);
    walkTo(6);
    seen.push_back(zone->IsInside);
    walkTo(0);
    seen.push_back(zone->IsInside);
    body->SetActive(false);  // e.g. the seat hides the player object
    yard.frame();
    seen.push_back(zone->IsInside);
    body->SetActive(true);
    yard.frame(2);
    seen.push_back(zone->IsInside);
    Destroy(body);
    yard.frame(2);
    seen.push_back(zone->IsInside);
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false, true, false}));
}
