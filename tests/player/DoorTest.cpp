// The hinged door: swing side, easing, zone E key, auto-close, locks and prompts.
#include "game/player/Collider1.h"
#include "game/player/ColliderSaySomething.h"
#include "game/player/SmartDoor.h"
#include "tests/player/World.h"

using namespace pf;

namespace {

// Heading of the forward axis in degrees: 0 along +Z, 90 along +X. The range is -180 to 180, so
// the tests wrap differences with remainder where a door is turned.
float yawOf(const Transform& t) {
    Vec3 f = t.forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

// A door at the origin (hinge on its left edge, panel to the right), its zone and a player
// stand-in whose collider the zone's trigger steps are given.
struct DoorWorld : World {
    GameObject* door;
    GameObject* hinge;
    GameObject* panel;
    GameObject* prompt;
    GameObject* highlight;
    GameObject* who;
    FakeMover* whoCollider;
    GameObject* stranger;
    FakeMover* strangerCollider;
    SmartDoor* sd;
    Collider1* zone;
    FakeAudio *openSound, *lockedSound;

    // The hinge sits 0.5 to the left and the panel 0.5 to the right of it, so the closed panel is
    // centred on the door. A turn of the hinge then carries the panel round the edge.
    explicit DoorWorld(float doorYaw = 0, float smooth = 4) {
        door = object("Door");
        door->transform().setEulerAngles({0, doorYaw, 0});
        hinge = object("Hinge", {-0.5f, 0, 0}, door);
        panel = object("Panel", {0.5f, 0, 0}, hinge);
        sd = add<SmartDoor>(door, "SmartDoor");
        openSound = add<FakeAudio>(door, "FakeAudio");
        lockedSound = add<FakeAudio>(door, "FakeAudio");
        highlight = object("Highlight");
        prompt = object("EPrompt");
        GameObject* zoneObj = object("DoorZone");
        zone = add<Collider1>(zoneObj, "Collider1");
        // The link goes both ways: the door reads from its zone whether the player is inside, and
        // the zone resets the door's IsDone when something leaves.
        zone->_SmartDoor = sd;
        zone->E_UI = prompt;
        who = object("Player", {0, 0, -2});
        // The zone lets in by this tag; the crate below is left without it.
        who->tag = "Player";
        whoCollider = add<FakeMover>(who, "FakeMover");
        stranger = object("Crate", {0, 0, -1});
        strangerCollider = add<FakeMover>(stranger, "FakeMover");
        sd->OpeningDoorSound = openSound;
        sd->LockedDoorSound = lockedSound;
        sd->DoorHighlighter = highlight;
        sd->_Collider1 = zone;
        sd->player = &who->transform();
        sd->pivot = &hinge->transform();
        sd->smooth = smooth;
    }
    // Calls the zone's step directly. Moving the player's transform alone therefore does not
    // change whether he counts as inside.
    void enter() { zone->OnTriggerEnter(*whoCollider); }
    void leave() { zone->OnTriggerExit(*whoCollider); }
    // Holds the key for one frame and releases it for another, so that the next call is a new
    // press. Each call takes two frames.
    void pressE() {
        input->keyDown(Key::E);
        frame();
        input->keyUp(Key::E);
        frame();
    }
};

}  // namespace

TEST(SmartDoor, SwingsAwayFromThePlayer) {
    struct Case {
        const char* name;
        float doorYaw;
        Vec3 playerLocal;  // in the door's frame: -z is in front of it
        float wantTarget;
    };
    // The target depends on the player's side in the door's own frame, so turning the door must
    // not change it. A player exactly in the plane is treated as in front.
    const Case cases[] = {
        {"from the front", 0, {0, 0, -2}, -90},
        {"from behind", 0, {0, 0, 2}, 90},
        {"in the door's plane", 0, {1.5f, 0, 0}, -90},
        {"turned door, from the front", 90, {0.3f, 0, -2}, -90},
        {"turned door, from behind", 90, {-0.3f, 0, 2}, 90},
        {"door turned the other way, from behind", -135, {0, 0, 1}, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DoorWorld w(c.doorYaw, 60);  // fast enough to settle within a second
        w.start();
        Vec3 playerPos = w.door->transform().TransformPoint(c.playerLocal);
        w.who->transform().setPosition(playerPos);
        w.frame();
        // The remainder removes full turns: -135 read back as 225 differs by 360, which becomes 0.
        EXPECT_NEAR(std::remainder(w.sd->defaultYRotation - c.doorYaw, 360.f), 0, 1e-3f);
        w.sd->Interact();
        EXPECT_TRUE(w.sd->isOpen);
        EXPECT_EQ(w.sd->targetYRotation, c.wantTarget);
        // The player has not entered the zone, so with the zone still linked the door would close
        // on the next frame.
        w.sd->_Collider1 = nullptr;  // no zone: nothing closes it
        w.frame(60);
        // The target is relative to the door, so the hinge's world heading adds both: -135 + 90 =
        // -45.
        float wantYaw = c.doorYaw + c.wantTarget;
        float got = yawOf(w.hinge->transform());
        EXPECT_NEAR(std::remainder(got - wantYaw, 360.f), 0, 0.5f);
        // The panel now stands on the side away from the player.
        Vec3 doorPos = w.door->transform().position();
        Vec3 toPlayer = playerPos - doorPos;
        Vec3 toPanel = w.panel->transform().position() - doorPos;
        Vec3 fwd = w.door->transform().forward();
        if (glm::dot(toPlayer, fwd) != 0) {
            // Opposite signs mean opposite sides. From the front the player is at -2 and the panel
            // at 0.5 along forward, so the product is -1.
            EXPECT_LT(glm::dot(toPanel, fwd) * glm::dot(toPlayer, fwd), 0);
        }
        EXPECT_EQ(w.openSound->plays, 1);
    }
}

TEST(SmartDoor, EasesByNormalisedInterpolation) {
    DoorWorld w(0, 6);  // 0.1 of the way per frame
    w.start();
    w.frame();
    // Sets the target without Interact, so the door does not count as open and the zone has
    // nothing to close.
    w.sd->targetYRotation = -90;
    Quat before = w.hinge->transform().rotation();
    w.frame();
    Quat want = Nlerp(before, EulerToQuat({0, -90, 0}), 6 * kDt);
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped.
    EXPECT_NEAR(std::abs(glm::dot(w.hinge->transform().rotation(), want)), 1, 1e-6f);
    // It never quite gets there.
    w.frame(60);
    EXPECT_NE(yawOf(w.hinge->transform()), -90);
    // Each frame leaves about 0.9 of the turn, so after 61 frames under 0.2 percent of the 90
    // degrees is left.
    EXPECT_NEAR(yawOf(w.hinge->transform()), -90, 0.5f);
}

TEST(SmartDoor, ZeroSmoothNeverMoves) {
    DoorWorld w(0, 0);
    w.start();
    // Otherwise the zone would close the door and set the target back to 0, and a still hinge
    // would prove nothing.
    w.sd->_Collider1 = nullptr;
    w.sd->Interact();
    w.frame(120);
    EXPECT_NEAR(yawOf(w.hinge->transform()), 0, 1e-5f);
}

TEST(SmartDoor, ThreePrompts) {
    struct Case {
        bool locked, open;
        const char* want;
    };
    const Case cases[] = {
        {false, false, "Press 'E' to open the door"},
        {false, true, "Press 'E' to close the door"},
        {true, false, "Door is locked"},
        {true, true, "Door is locked"},
    };
    DoorWorld w;
    for (const Case& c : cases) {
        // A locked door gives the same text whether open or closed, so the lock is tested before
        // the open state.
        w.sd->IsLocked = c.locked;
        w.sd->isOpen = c.open;
        EXPECT_EQ(w.sd->GetDescription(), c.want);
    }
}

TEST(SmartDoor, LockedAgainstTheProbe) {
    DoorWorld w;
    w.start();
    // IsLocked stops Interact. The zone's key path is stopped by DoorIsLocked, which the later
    // tests set.
    w.sd->IsLocked = true;
    w.sd->Interact();
    EXPECT_FALSE(w.sd->isOpen);
    EXPECT_EQ(w.openSound->plays, 0);
}

TEST(SmartDoor, OpensFromTheZoneAndClosesBehindThePlayer) {
    DoorWorld w;
    w.start();
    w.frame();
    EXPECT_FALSE(w.prompt->activeSelf()) << "the zone hides its prompt at start";
    w.enter();
    EXPECT_TRUE(w.zone->IsInside);
    EXPECT_TRUE(w.prompt->activeSelf());
    w.pressE();
    EXPECT_EQ(w.count("exit door stair"), 1);
    EXPECT_TRUE(w.sd->isOpen);
    EXPECT_TRUE(w.sd->IsDone);
    EXPECT_FALSE(w.highlight->activeSelf());
    EXPECT_EQ(w.openSound->plays, 1);
    // Further presses inside are ignored while it is open from the zone.
    w.pressE();
    EXPECT_TRUE(w.sd->isOpen);
    EXPECT_EQ(w.openSound->plays, 1);
    // Through the door and out of the zone: it closes on the next frame.
    w.who->transform().setPosition({0, 0, 2});
    w.frame(10);
    EXPECT_TRUE(w.sd->isOpen) << "still inside";
    // Leaving resets IsDone and hides the prompt at once. The door closes in its own next frame,
    // when it finds the player outside.
    w.leave();
    EXPECT_FALSE(w.sd->IsDone);
    EXPECT_FALSE(w.prompt->activeSelf());
    w.frame();
    EXPECT_FALSE(w.sd->isOpen);
    EXPECT_EQ(w.sd->targetYRotation, 0);
    // The same sound plays for closing, so one opening and one closing make 2.
    EXPECT_EQ(w.openSound->plays, 2);
    w.frame(120);
    EXPECT_NEAR(yawOf(w.hinge->transform()), 0, 0.5f);
    // Back in, E opens it again, now away from the far side; the highlight stays hidden.
    w.enter();
    w.pressE();
    EXPECT_TRUE(w.sd->isOpen);
    // The player now stands at z = 2, behind the door, so it swings to 90 instead of -90.
    EXPECT_EQ(w.sd->targetYRotation, 90);
    EXPECT_FALSE(w.highlight->activeSelf());
}

TEST(SmartDoor, TheLightUnderItShowsOnlyWhileItIsShut) {
    DoorWorld w;
    GameObject* light = w.object("LightUnder", {0, 0, 0}, w.door);
    w.sd->LightUnder = light;
    w.start();
    w.frame();
    EXPECT_TRUE(light->activeSelf()) << "shut at the start";
    w.enter();
    w.pressE();
    EXPECT_FALSE(light->activeSelf()) << "the first frame of the swing opens a gap";
    w.frame(60);
    EXPECT_FALSE(light->activeSelf()) << "open";
    // Walked through and away: it swings back, and the light returns only once it is home.
    w.who->transform().setPosition({0, 0, 2});
    w.leave();
    w.frame(10);
    EXPECT_FALSE(w.sd->isOpen);
    EXPECT_FALSE(light->activeSelf())
        << "still swinging shut, " << yawOf(w.hinge->transform()) << " degrees";
    w.frame(120);
    EXPECT_NEAR(yawOf(w.hinge->transform()), 0, 3.f);
    EXPECT_TRUE(light->activeSelf()) << "shut again";
}

TEST(SmartDoor, LockedDoorAnswersEveryPressAndStaysArmed) {
    DoorWorld w;
    w.sd->DoorIsLocked = true;
    w.start();
    w.enter();
    // A refused press does not set IsDone, so each press gets the sound and the log line again,
    // and the player need not leave before the door can open.
    for (int i = 0; i < 3; ++i) w.pressE();
    EXPECT_EQ(w.lockedSound->plays, 3);
    EXPECT_EQ(w.count("DoorIsLocked"), 3);
    EXPECT_FALSE(w.sd->IsDone);
    EXPECT_FALSE(w.sd->isOpen);
    EXPECT_TRUE(w.highlight->activeSelf());
    // Unlocked by the story, the next press opens it.
    w.sd->DoorIsLocked = false;
    w.pressE();
    EXPECT_TRUE(w.sd->isOpen);
}

TEST(SmartDoor, OnScreenControlRechecksTheGuards) {
    DoorWorld w;
    w.start();
    // Called straight, without the key, so the method itself must check the zone, the lock and
    // IsDone.
    w.sd->exitStairDoor();  // outside the zone
    EXPECT_FALSE(w.sd->isOpen);
    w.enter();
    w.sd->DoorIsLocked = true;
    w.sd->exitStairDoor();
    EXPECT_EQ(w.lockedSound->plays, 1);
    EXPECT_EQ(w.count("DoorIsLocked"), 0) << "only the key path logs";
    EXPECT_FALSE(w.sd->isOpen);
    w.sd->DoorIsLocked = false;
    EXPECT_TRUE(w.sd->CallStep("exitStairDoor"));
    EXPECT_TRUE(w.sd->isOpen);
    EXPECT_TRUE(w.sd->IsDone);
    w.sd->exitStairDoor();  // done: ignored
    EXPECT_TRUE(w.sd->isOpen);
    // Without a zone the control does nothing at all.
    w.sd->_Collider1 = nullptr;
    // With IsDone cleared, the missing zone is the one thing left to stop the call. Had it gone
    // through, the toggle would have closed the door.
    w.sd->IsDone = false;
    w.sd->exitStairDoor();
    EXPECT_TRUE(w.sd->isOpen);
}

TEST(SmartDoor, OpenedThroughTheProbeOutsideTheZoneClosesNextFrame) {
    DoorWorld w;
    w.start();
    w.frame();
    // Interact does not ask about the zone, so the door opens; the next frame finds it open with
    // the player outside and closes it.
    w.sd->Interact();
    EXPECT_TRUE(w.sd->isOpen);
    w.frame();
    EXPECT_FALSE(w.sd->isOpen);
    EXPECT_EQ(w.openSound->plays, 2);
}

TEST(SmartDoor, EInsideTheZoneClosesADoorOpenedThroughTheProbe) {
    DoorWorld w;
    w.start();
    w.enter();
    // Interact leaves IsDone unset, so the E press below still passes the guards.
    w.sd->Interact();
    w.frame(5);
    EXPECT_TRUE(w.sd->isOpen) << "the player is inside: it stays open";
    w.pressE();  // exitStairDoor toggles: it closes and counts as done
    EXPECT_FALSE(w.sd->isOpen);
    EXPECT_TRUE(w.sd->IsDone);
    w.pressE();
    EXPECT_FALSE(w.sd->isOpen) << "stays closed until the player leaves and returns";
    // Leaving clears IsDone, which is what lets the E press after the return open the door.
    w.leave();
    w.frame();
    EXPECT_FALSE(w.sd->isOpen);
    w.enter();
    w.pressE();
    EXPECT_TRUE(w.sd->isOpen);
}

TEST(SmartDoor, CloseDoorTogglesAndOpenCloseOnlyAct) {
    DoorWorld w;
    w.start();
    // Without a zone, only the calls below change the door.
    w.sd->_Collider1 = nullptr;
    EXPECT_TRUE(w.sd->CallStep("closeDoor"));
    EXPECT_TRUE(w.sd->isOpen) << "closeDoor on a closed door opens it";
    // The door is already open, so Open does nothing and the sound count stays at 1. The second
    // Close below is ignored in the same way.
    w.sd->Open(w.who->transform().position());
    EXPECT_TRUE(w.sd->isOpen);
    EXPECT_EQ(w.openSound->plays, 1);
    w.sd->Close(w.who->transform().position());
    EXPECT_FALSE(w.sd->isOpen);
    w.sd->Close(w.who->transform().position());
    EXPECT_EQ(w.openSound->plays, 2);
}

TEST(DoorZones, LeavingReArmsAndOnlyThePlayerCounts) {
    DoorWorld w;
    w.start();
    w.sd->IsDone = true;
    w.enter();
    w.leave();  // no E pressed
    EXPECT_FALSE(w.sd->IsDone);
    // Only the player's tag lets one in or out: someone else leaving (the captive following)
    // leaves the door answering the player who stands there.
    w.zone->OnTriggerEnter(*w.strangerCollider);
    EXPECT_FALSE(w.zone->IsInside);
    w.enter();
    w.zone->OnTriggerExit(*w.strangerCollider);
    w.frame();
    EXPECT_TRUE(w.zone->IsInside);
    EXPECT_TRUE(w.prompt->activeSelf());
    w.pressE();
    EXPECT_TRUE(w.sd->isOpen);
}

TEST(DoorZones, SaySomethingZoneShowsItsPromptAndReArmsItsDoor) {
    DoorWorld w;
    GameObject* otherPrompt = w.object("OtherPrompt");
    auto* say = w.add<ColliderSaySomething>(w.object("SayZone"), "ColliderSaySomething");
    say->_SmartDoor = w.sd;
    say->E_UI = otherPrompt;
    say->Text01 = "It's cold in there.";
    w.start();
    w.frame();
    EXPECT_TRUE(otherPrompt->activeSelf()) << "it has no start step";
    say->OnTriggerEnter(*w.strangerCollider);
    EXPECT_FALSE(say->IsInside);
    say->OnTriggerEnter(*w.whoCollider);
    EXPECT_TRUE(say->IsInside);
    // The door reads only its Collider1: E here does nothing.
    w.pressE();
    EXPECT_FALSE(w.sd->isOpen);
    w.sd->IsDone = true;
    say->OnTriggerExit(*w.strangerCollider);
    EXPECT_TRUE(say->IsInside) << "only the player's leaving counts";
    say->OnTriggerExit(*w.whoCollider);
    EXPECT_FALSE(say->IsInside);
    EXPECT_FALSE(otherPrompt->activeSelf());
    EXPECT_FALSE(w.sd->IsDone);
}
