// The valet door: E only inside its volume and once per visit, the locked door that only logs,
// and the way through to "Warehouse3" asked for at the end of the frame.
#include <string_view>

#include "tests/levels/warehouse/Warehouse.h"

using namespace pf;

namespace {
// The valet door with its prompt, the player and something else that walks in.
constexpr std::string_view kValetText = R"({"scene": "Warehouse2", "objects": [
  { "name": "E_UI" },
  { "name": "Valet", "components": [ { "type": "ValetDoor", "E_UI": "E_UI" } ] },
  { "name": "Player", "tag": "Player", "components": [ { "type": "FakeCollider" } ] },
  { "name": "Crate", "components": [ { "type": "FakeCollider" } ] }
]})";

struct Valet : GameWorld {
    FakeCollider* player = nullptr;
    FakeCollider* crate = nullptr;
    GameObject* prompt = nullptr;
    ValetDoor* door = nullptr;
    Valet() : GameWorld("Warehouse2", kDt) {
        engine.setSceneFactory({"Warehouse2", "Warehouse3"}, arrivals());
        load(kValetText);
        prompt = at("E_UI");
        door = at<ValetDoor>("Valet");
        player = at<FakeCollider>("Player");
        crate = at<FakeCollider>("Crate");
    }
};
}  // namespace

TEST(ValetDoor, WakesWithItsPromptHidden) {
    Valet v;
    v.prompt->SetActive(true);
    v.frame();
    EXPECT_FALSE(v.prompt->activeSelf());
}

TEST(ValetDoor, AnswersEOnlyInsideAndUnlocked) {
    struct Case {
        const char* how;
        bool locked, enter, leave;
        const char* scene;
        int lockedLines;
        bool done;
    };
    const Case cases[] = {
        {"outside", false, false, false, "Warehouse2", 0, false},
        {"inside", false, true, false, "Warehouse3", 0, true},
        {"inside, locked", true, true, false, "Warehouse2", 1, false},
        {"after leaving", false, true, true, "Warehouse2", 0, false},
        {"locked, after leaving", true, true, true, "Warehouse2", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Valet v;
        v.door->DoorIsLocked = c.locked;
        v.frame();
        if (c.enter) v.door->OnTriggerEnter(*v.player);
        if (c.leave) v.door->OnTriggerExit(*v.player);
        v.press(Key::E);
        EXPECT_EQ(v.engine.scene().name(), c.scene);
        EXPECT_EQ(v.count("DoorIsLocked"), c.lockedLines);
        if (std::string(c.scene) == "Warehouse2") {
            EXPECT_EQ(v.door->IsDone, c.done);
            // A locked door does not give, so it offers no prompt either.
            EXPECT_FALSE(v.prompt->activeSelf());
        }
    }
}

TEST(ValetDoor, LockedAnswersEveryPressAndOpensOnceUnlocked) {
    Valet v;
    v.door->DoorIsLocked = true;
    v.frame();
    v.door->OnTriggerEnter(*v.player);
    for (int i = 0; i < 3; ++i) {
        v.press(Key::E);
        v.frame();
    }
    EXPECT_EQ(v.count("DoorIsLocked"), 3);
    EXPECT_EQ(v.engine.scene().name(), "Warehouse2");
    EXPECT_FALSE(v.prompt->activeSelf()) << "locked, it offers nothing";
    v.door->DoorIsLocked = false;  // as another script of the scene may do
    v.frame();
    EXPECT_TRUE(v.prompt->activeSelf()) << "unlocked, the player standing there is offered it";
    v.press(Key::E);
    EXPECT_EQ(v.engine.scene().name(), "Warehouse3");
}

TEST(ValetDoor, OthersDoNotOpenItButLeavingRearmsIt) {
    Valet v;
    v.frame();
    v.door->OnTriggerEnter(*v.crate);
    EXPECT_FALSE(v.door->IsInside);
    EXPECT_FALSE(v.prompt->activeSelf());
    v.door->OnTriggerEnter(*v.player);
    EXPECT_TRUE(v.prompt->activeSelf());
    v.door->IsDone = true;  // used on this visit
    v.press(Key::E);
    EXPECT_EQ(v.engine.scene().name(), "Warehouse2");
    // The crate sliding out changes nothing for the player still there; his own leaving
    // re-arms the door.
    v.door->OnTriggerExit(*v.crate);
    EXPECT_TRUE(v.door->IsInside);
    EXPECT_TRUE(v.door->IsDone);
    v.door->OnTriggerExit(*v.player);
    EXPECT_FALSE(v.door->IsInside);
    EXPECT_FALSE(v.door->IsDone);
    v.frame();
    EXPECT_FALSE(v.prompt->activeSelf());
}

TEST(ValetDoor, TheLoadComesAtTheEndOfTheFrame) {
    Valet v;
    v.frame();
    v.door->OnTriggerEnter(*v.player);
    v.door->Interact();
    EXPECT_EQ(v.engine.scene().name(), "Warehouse2");
    EXPECT_TRUE(v.engine.loadPending());
    v.frame();
    EXPECT_EQ(v.engine.scene().name(), "Warehouse3");
}
