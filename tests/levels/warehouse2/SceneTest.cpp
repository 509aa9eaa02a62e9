// The second warehouse and the loading bay as content: they load and wake without a complaint,
// every talk has its words, and the rooms, doors and keypads are wired the way the story needs.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/levels/warehouse2/Warehouse2.h"
#include "tests/support/ContentScene.h"

using namespace pf;

namespace {

template <class T>
std::vector<T*> all(Scene& scene) {
    std::vector<T*> out;
    for (GameObject* o : scene.objects())
        for (T* t : o->GetComponents<T>()) out.push_back(t);
    return out;
}

}  // namespace

TEST(Warehouse2Scene, LoadsWiredForTheRescueAndTheSafe) {
    ContentScene l("Warehouse2.json");
    ASSERT_TRUE(l.error.empty()) << l.error;
    for (int i = 0; i < 5; ++i) l.engine.step(1.f / 60);
    EXPECT_TRUE(l.problems.empty()) << l.problems.front();
    Scene& s = l.engine.scene();
    EXPECT_EQ(s.name(), "Warehouse2");
    auto cells = all<TriggerGrivel>(s);
    auto tools = all<PickUpTool>(s);
    auto thanks = all<Thankyou>(s);
    auto pads = all<KeyPad>(s);
    auto exits = all<checkIfEverythingIsDone>(s);
    auto hiding = all<SmartOpz2>(s);
    auto computers = all<computerRoomSystem>(s);
    ASSERT_EQ(cells.size(), 1u);
    ASSERT_EQ(tools.size(), 1u);
    ASSERT_EQ(thanks.size(), 1u);
    ASSERT_EQ(pads.size(), 2u);
    ASSERT_EQ(exits.size(), 1u);
    ASSERT_EQ(hiding.size(), 1u);
    ASSERT_EQ(computers.size(), 1u);
    // The rescue's links run both ways.
    EXPECT_EQ(cells[0]->_PickUpTool, tools[0]);
    EXPECT_EQ(tools[0]->_TriggerGrivel, cells[0]);
    EXPECT_EQ(cells[0]->Thankyou, &thanks[0]->gameObject());
    EXPECT_EQ(thanks[0]->OldGrivelTrigger, &cells[0]->gameObject());
    EXPECT_EQ(exits[0]->_PickUpTool, tools[0]);
    EXPECT_EQ(exits[0]->_Thankyou, thanks[0]);
    EXPECT_EQ(hiding[0]->_SmallCorridorSmartDoor, exits[0]);
    // Every line of every talk has its words.
    for (const std::string* line :
         {&cells[0]->Text01, &cells[0]->Text02, &cells[0]->Text03, &cells[0]->Text04,
          &cells[0]->Text05, &cells[0]->Text06, &cells[0]->Text07, &tools[0]->Text01,
          &pads[0]->Text01, &pads[1]->Text01, &exits[0]->Text01, &exits[0]->Text02})
        EXPECT_FALSE(line->empty());
    // The thanks get theirs when the broken lock first shows them.
    thanks[0]->gameObject().SetActive(true);
    for (const std::string* line : {&thanks[0]->Text01, &thanks[0]->Text02, &thanks[0]->Text03,
                                    &thanks[0]->Text04, &thanks[0]->Text05, &thanks[0]->Text06})
        EXPECT_FALSE(line->empty());
    thanks[0]->gameObject().SetActive(false);
    // One keypad opens a door, the other is the safe; both are reachable codes.
    KeyPad* door = pads[0]->IsSafeVallet ? pads[1] : pads[0];
    KeyPad* safe = pads[0]->IsSafeVallet ? pads[0] : pads[1];
    EXPECT_FALSE(door->IsSafeVallet || door->IsVantle);
    EXPECT_TRUE(safe->IsSafeVallet && !safe->IsVantle);
    EXPECT_TRUE(door->_Door_ThatwillGetUnLocked->DoorIsLocked);
    EXPECT_TRUE(safe->ComputerRoomSmartDoor->DoorIsLocked);
    EXPECT_EQ(safe->_Thankyou, thanks[0]);
    for (KeyPad* k : {door, safe}) {
        EXPECT_GE(k->Password, 0);
        EXPECT_LE(k->Password, 9999);
        EXPECT_NE(k->code(), k->Password);
        EXPECT_FALSE(k->bbuttins->activeSelf());
    }
    // As the level opens: the captive locked up, the thanks and the follower put away, only the
    // big room shown, the exit door locked.
    EXPECT_FALSE(thanks[0]->gameObject().activeSelf());
    EXPECT_FALSE(thanks[0]->FollowingGrivel->activeSelf());
    EXPECT_TRUE(cells[0]->NormalGrivel->activeSelf());
    EXPECT_FALSE(cells[0]->AnimGrivel->activeSelf());
    EXPECT_FALSE(tools[0]->ToolOnPlayerHand->activeSelf());
    EXPECT_TRUE(exits[0]->DoorIsLocked);
    EXPECT_TRUE(hiding[0]->BigRoom->activeSelf());
    for (GameObject* room : {hiding[0]->Corridor, hiding[0]->WareHouse, hiding[0]->SmallRoom,
                             hiding[0]->SmallCorridor})
        EXPECT_FALSE(room->activeSelf()) << room->name;
    EXPECT_FALSE(computers[0]->PC_UI->activeSelf());
    EXPECT_TRUE(FirstPersonController::Instance.alive());
}

TEST(Warehouse2Scene, TheLoadingBayIsSomewhereToArrive) {
    ContentScene l("Warehouse3.json");
    ASSERT_TRUE(l.error.empty()) << l.error;
    for (int i = 0; i < 5; ++i) l.engine.step(1.f / 60);
    EXPECT_TRUE(l.problems.empty()) << l.problems.front();
    EXPECT_EQ(l.engine.scene().name(), "Warehouse3");
    EXPECT_EQ(l.log.front(), "arrived in Warehouse3");
    EXPECT_TRUE(FirstPersonController::Instance.alive());
}

// Zones that each offer the shared E prompt lie further apart than a player is wide: one E (or
// one tap of the prompt) works one thing, and no zone's exit hides the prompt another offers.
TEST(Warehouse2Scene, ThePromptsZonesLieApart) {
    ContentScene l("Warehouse2.json");
    ASSERT_TRUE(l.error.empty()) << l.error;
    Scene& s = l.engine.scene();
    auto* mover = FirstPersonController::Instance->GetComponent<CharacterController>();
    ASSERT_NE(mover, nullptr);
    struct Box {
        Vec3 lo{1e9f}, hi{-1e9f};
    };
    auto box = [&](const char* path) {
        Box b;
        GameObject* o = s.findByPath(path);
        EXPECT_NE(o, nullptr) << path;
        if (!o) return b;
        for (BoxCollider* c : o->GetComponents<BoxCollider>()) {
            if (!c->isTrigger()) continue;
            for (int corner = 0; corner < 8; ++corner) {
                Vec3 half = c->size() * 0.5f;
                Vec3 at = o->transform().TransformPoint(
                    c->center() + Vec3(corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                                       corner & 4 ? half.z : -half.z));
                b.lo = glm::min(b.lo, at);
                b.hi = glm::max(b.hi, at);
            }
        }
        return b;
    };
    const char* zones[] = {"ComputerZone", "ComputerRoomDoor/Zone",
                           "DoorKeyPad",   "SmallRoomDoor/Zone",
                           "SafeKeyPad",   "WarehouseDoor/Zone"};
    for (const char* a : zones)
        for (const char* b : zones) {
            if (std::string_view(a) >= b) continue;
            Box p = box(a), q = box(b);
            float apart =
                std::max({p.lo.x - q.hi.x, q.lo.x - p.hi.x, p.lo.z - q.hi.z, q.lo.z - p.hi.z});
            EXPECT_GT(apart, 2 * mover->radius()) << a << " and " << b;
        }
}
