// The player's accessibility choices where the controller reads them: the look inverted and
// scaled per axis, the field of view, crouching while the key is held, and no jump while a
// talk holds the player when he asked to stay still.
#include <cmath>

#include "game/player/Accessibility.h"
#include "tests/player/World.h"

using namespace pf;

namespace {
float yawOf(const GameObject* o) {
    Vec3 f = o->transform().forward();
    return glm::degrees(std::atan2(f.x, f.z));
}
}  // namespace

TEST(AccessibleLook, InvertedAndScaledPerAxis) {
    struct Case {
        const char* name;
        bool invert;
        float lookX, lookY;
        float pitch, yaw;  // degrees after one unit of motion right and up
    };
    // One unit on each axis turns 2 x (1/60) x 100 = 3.333 degrees at the normal speed.
    const Case cases[] = {
        {"as the game plays", false, 1, 1, -3.3333f, 3.3333f},
        {"inverted", true, 1, 1, 3.3333f, 3.3333f},
        {"fast sideways, slow up and down", false, 2, 0.5f, -1.6667f, 6.6667f},
        {"inverted and fast up and down", true, 1, 3, 10, 3.3333f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        Rig rig = Rig::build(w);
        rig.fpc->canInteract = false;
        Accessibility::invertLook = c.invert;
        Accessibility::lookX = c.lookX;
        Accessibility::lookY = c.lookY;
        w.start();
        w.input->setScreenSize(1280, 720);
        w.input->pointerMove({1000, 300});
        w.input->pointerDown(0);
        w.frame();
        w.input->pointerDelta({10, 10});
        w.frame();
        EXPECT_NEAR(rig.fpc->rotationX, c.pitch, 1e-3f);
        EXPECT_NEAR(yawOf(rig.player), c.yaw, 1e-3f);
    }
}

TEST(AccessibleLook, FieldOfViewIsThePlayersWhenChosenEvenWhileHeld) {
    struct Case {
        const char* name;
        float chosen;  // 0: nothing chosen
        bool canMove;
        float seen;
    };
    const Case cases[] = {
        {"nothing chosen keeps the rig's", 0, true, 70},
        {"chosen", 95, true, 95},
        {"chosen, player held by a screen", 60, false, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        Rig rig = Rig::build(w);
        rig.fpc->canInteract = false;
        rig.camera->fieldOfView = 70;
        rig.fpc->CanMove = c.canMove;
        Accessibility::fieldOfView = c.chosen;
        w.frame();
        EXPECT_FLOAT_EQ(rig.camera->fieldOfView, c.seen);
    }
}

TEST(AccessibleJump, StayingStillInATalkOnlyWhenAsked) {
    struct Case {
        const char* name;
        bool stayStill;
        float speedM;
        bool jumps;
    };
    const Case cases[] = {
        {"frozen, as the game plays", false, 0, true},
        {"frozen, asked to stay still", true, 0, false},
        {"slowed, asked to stay still", true, 0.5f, false},
        {"free, asked to stay still", true, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        Rig rig = Rig::build(w);
        rig.fpc->canInteract = false;
        Accessibility::stayStill = c.stayStill;
        w.start();
        FirstPersonController::SpeedM = c.speedM;
        w.press(Key::Space);
        EXPECT_FLOAT_EQ(rig.fpc->moveDirection.y, c.jumps ? 8.f : 0.f);
        EXPECT_EQ(rig.jump->plays, c.jumps ? 1 : 0);
    }
}

TEST(AccessibleCrouch, HeldCrouchesWhileTheKeyIsDownAndStandsWhenLetGo) {
    World w;
    Rig rig = Rig::build(w);
    rig.fpc->canInteract = false;
    Accessibility::holdToCrouch = true;
    w.start();
    w.input->keyDown(Key::LeftControl);
    w.frame(20);  // 0.33 s: the quarter-second crouch is done
    EXPECT_TRUE(rig.fpc->isCrouching);
    EXPECT_FLOAT_EQ(rig.mover->h, 0.5f);
    w.frame(60);  // still held: still down
    EXPECT_TRUE(rig.fpc->isCrouching);
    EXPECT_FALSE(rig.fpc->duringCrouchAnimation);
    w.input->keyUp(Key::LeftControl);
    w.frame(20);
    EXPECT_FALSE(rig.fpc->isCrouching);
    EXPECT_FLOAT_EQ(rig.mover->h, 2);
    // A tap crouches for as long as it takes to go down, then stands again.
    w.press(Key::LeftControl);
    w.frame(40);
    EXPECT_FALSE(rig.fpc->isCrouching);
    EXPECT_FLOAT_EQ(rig.mover->h, 2);
}

TEST(AccessibleCrouch, PressedAsTheGamePlaysStaysDownAfterLettingGo) {
    World w;
    Rig rig = Rig::build(w);
    rig.fpc->canInteract = false;
    w.start();
    w.press(Key::LeftControl);
    w.frame(40);
    EXPECT_TRUE(rig.fpc->isCrouching);
}
