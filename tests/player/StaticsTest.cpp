// The player's class-wide values: one registered controller, SpeedM back to 1 in every new
// scene, CamSpeedM carried over.
#include "engine/core/ClassTable.h"
#include "game/ads/Ads_Manager.h"
#include "game/menus/SettingsManager.h"
#include "game/player/Accessibility.h"
#include "game/threats/HelpPlayerToSprint.h"
#include "platform/statics.h"
#include "tests/player/World.h"

using namespace pf;

namespace {
// w.building owns the new scene and w.scene is only a plain pointer to it, so the two must change
// together. Callers fill the scene after this and then call w.start().
void nextScene(World& w, const char* name) {
    w.building = std::make_unique<Scene>(name);
    w.scene = w.building.get();
}
}  // namespace

// Both rigs stand in the same scene. The first controller keeps Instance, and the second is still
// alive after start and gone, player object included, once one frame has run.
TEST(PlayerStatics, SecondControllerDisappearsAfterItsFirstFrame) {
    World w;
    Rig first = Rig::build(w, {0, 0, 0});
    Rig second = Rig::build(w, {5, 0, 0}, false, "Player2");
    first.fpc->canInteract = second.fpc->canInteract = false;
    w.start();
    EXPECT_TRUE(FirstPersonController::Instance.is(first.fpc));
    EXPECT_TRUE(second.player->alive()) << "still there during its first frame";
    w.frame();
    EXPECT_FALSE(second.player->alive());
    EXPECT_TRUE(first.player->alive());
    EXPECT_TRUE(FirstPersonController::Instance.is(first.fpc));
    w.frame();
    EXPECT_EQ(second.mover->moves.size(), 1u) << "it ran one frame";
}

// The two multipliers are expected to behave differently: a starting controller writes 1 into
// SpeedM but leaves CamSpeedM as it finds it.
TEST(PlayerStatics, EveryNewControllerFreesWalkingButNotTheLook) {
    World w;
    Rig one = Rig::build(w);
    one.fpc->canInteract = false;
    // The zero goes in after the rig is built and before the start, so the 1 read below can only
    // come from starting the controller, not from building it.
    FirstPersonController::SpeedM = 0;
    w.start();
    EXPECT_EQ(FirstPersonController::SpeedM, 1);
    EXPECT_TRUE(FirstPersonController::Instance.is(one.fpc));
    // The scene ends frozen in both ways.
    FirstPersonController::SpeedM = 0;
    // This zero has to outlive the scene: the second half reads it back after a new controller has
    // started.
    FirstPersonController::CamSpeedM = 0;
    w.frame();

    nextScene(w, "Next");
    Rig two = Rig::build(w);
    two.fpc->canInteract = false;
    w.start();
    EXPECT_FALSE(FirstPersonController::Instance.is(one.fpc));
    EXPECT_TRUE(FirstPersonController::Instance.is(two.fpc));
    EXPECT_EQ(FirstPersonController::SpeedM, 1);
    EXPECT_EQ(FirstPersonController::CamSpeedM, 0);
    // The view stays frozen until something writes CamSpeedM again.
    w.input->pointerMove({1000, 300});
    // The press gets a frame of its own before the pointer moves, so both deltas below arrive
    // during a drag that is already under way.
    w.input->pointerDown(0);
    w.frame();
    w.input->pointerDelta({50, 50});
    w.frame();
    EXPECT_EQ(two.fpc->rotationX, 0);
    FirstPersonController::CamSpeedM = 1;
    // The same {50, 50} as before, so CamSpeedM is the only difference between the frame that left
    // rotationX at 0 and this one, which must push it below 0.
    w.input->pointerDelta({50, 50});
    w.frame();
    EXPECT_LT(two.fpc->rotationX, 0);
}

// Instance is a handle that knows when its target has died. After the scene change get() must give
// null, not the address of the old controller.
TEST(PlayerStatics, InstanceIsEmptyOnceItsSceneIsGone) {
    World w;
    Rig::build(w);
    // There is no w.start() here: running a frame is enough to bring the controller up, as the
    // next check shows.
    w.frame();
    EXPECT_TRUE(FirstPersonController::Instance.alive());
    nextScene(w, "Empty");
    w.start();
    EXPECT_FALSE(FirstPersonController::Instance.alive());
    EXPECT_EQ(FirstPersonController::Instance.get(), nullptr);
}

// Runs the same rig with the stored flag off and on; the joystick object's visibility after start
// must equal the flag.
TEST(PlayerStatics, MobileControlsShowTheStickAtCreation) {
    for (bool mobile : {false, true}) {
        SCOPED_TRACE(mobile ? "mobile" : "desktop");
        World w;
        Rig rig = Rig::build(w);
        rig.fpc->mobileController = mobile;
        // The stick is hidden by hand first, so on the mobile pass only the controller's start can
        // have shown it.
        rig.stickObj->SetActive(false);
        w.start();
        EXPECT_EQ(rig.stickObj->activeSelf(), mobile);
        // 0.8 is the height at which Rig::build places the camera holder under the player.
        EXPECT_FLOAT_EQ(rig.fpc->defaultCameraYPos, 0.8f);
        // Rig::build never assigns playerCamera or playerMover, so the controller has to find both
        // itself. With the fake mover, rig.capsule and rig.mover are the same object.
        EXPECT_EQ(rig.fpc->playerCamera, rig.camera);
        EXPECT_EQ(rig.fpc->playerMover, rig.capsule);
    }
}

// The platform flag is set on the engine before the rig exists, and mobileController is never
// touched here. The controller must turn it on by itself and show the hidden stick.
TEST(PlayerStatics, OnAPhoneTheStickDrivesWhateverTheSceneStored) {
    World w;
    w.engine.mobile = true;
    Rig rig = Rig::build(w);
    rig.fpc->canInteract = false;
    rig.stickObj->SetActive(false);
    w.start();
    EXPECT_TRUE(rig.fpc->mobileController);
    EXPECT_TRUE(rig.stickObj->activeSelf());
    rig.stick->value = {0, 1};
    w.input->keyDown(Key::S);  // a keyboard, if any, is not read
    w.frame(40);
    // The stick's y of 1 ends up in currentInput.x, the forward part. Had the held S counted as
    // well, it would have pulled against the stick and the value would not settle at 3.
    EXPECT_NEAR(rig.fpc->currentInput.x, 3, 1e-4f);
}

// Disable is called directly and Enable by its name through CallStep, so both ways in are covered.
TEST(PlayerStatics, StickStepsWorkThroughTheInstance) {
    World w;
    Rig rig = Rig::build(w);
    w.start();
    FirstPersonController::Instance->DisableMobileController();
    EXPECT_FALSE(rig.stickObj->activeSelf());
    // This counts every reset since the rig was built, so starting the scene must add none and
    // disabling exactly one.
    EXPECT_EQ(rig.stick->resets, 1);
    EXPECT_TRUE(rig.fpc->CallStep("EnableMobileController"));
    EXPECT_TRUE(rig.stickObj->activeSelf());
}

// The holder is removed after the build but before the first frame, which is when the controller
// meets the gap.
TEST(PlayerStatics, IncompleteRigIsReportedAndStaysOff) {
    World w;
    Rig rig = Rig::build(w);
    rig.fpc->playerCameraHolder = nullptr;
    w.frame(3);
    EXPECT_FALSE(rig.fpc->enabled());
    bool reported = false;
    // Searches the whole log for the field's name, so neither the wording of the line nor its
    // position matters.
    for (auto& l : w.log) reported |= l.find("playerCameraHolder") != std::string::npos;
    EXPECT_TRUE(reported);
    // No move at all in three frames means the controller switched itself off before it first
    // drove the mover.
    EXPECT_TRUE(rig.mover->moves.empty());
}

TEST(PlayerStatics, ClassTableHasTheGroupsRangesAndClassValues) {
    const ClassInfo* info = Registry::find("FirstPersonController");
    ASSERT_NE(info, nullptr);
    struct Want {
        const char* field;
        const char* group;
    };
    const Want groups[] = {
        {"canRun", "Functional Options"},
        {"canInteract", "Functional Options"},
        {"runKey", "Controls"},
        {"interactKey", "Controls"},
        {"walkSpeed", "Movement Parameters"},
        {"crouchSpeed", "Movement Parameters"},
        {"lookSpeedX", "Look Parameters"},
        {"lowerLookLimit", "Look Parameters"},
        {"jumpForce", "Jump Parameters"},
        {"gravity", "Jump Parameters"},
        {"crouchHeight", "Crouch Parameters"},
        {"standingCenter", "Crouch Parameters"},
        {"walkBobSpeed", "Head Bob Parameters"},
        {"crouchBobAmount", "Head Bob Parameters"},
        {"walkAudioSource", "Audio Settings"},
        {"jumpAudioSource", "Audio Settings"},
        {"interactionRayPoint", "Interaction Settings"},
        {"joystickObj", "Interaction Settings"},
        {"playerCameraHolder", ""},
        {"mobileController", ""},
    };
    for (const Want& g : groups) {
        const FieldInfo* f = info->field(g.field);
        ASSERT_NE(f, nullptr) << g.field;
        EXPECT_EQ(f->group, g.group) << g.field;
    }
    // The nine groups, in declaration order.
    std::vector<std::string> order;
    for (const FieldInfo& f : info->fields)
        if (!f.group.empty() && (order.empty() || order.back() != f.group))
            order.push_back(f.group);
    EXPECT_EQ(order, (std::vector<std::string>{
                         "Functional Options", "Controls", "Movement Parameters", "Look Parameters",
                         "Jump Parameters", "Crouch Parameters", "Head Bob Parameters",
                         "Audio Settings", "Interaction Settings"}));
    for (const char* n : {"lookSpeedX", "lookSpeedY"}) {
        EXPECT_TRUE(info->field(n)->hasRange);
        EXPECT_EQ(info->field(n)->min, 1);
        EXPECT_EQ(info->field(n)->max, 10);
    }
    for (const char* n : {"upperLookLimit", "lowerLookLimit"}) {
        EXPECT_EQ(info->field(n)->min, 1);
        EXPECT_EQ(info->field(n)->max, 180);
    }
    EXPECT_TRUE(info->field("walkAudioSource")->optional);
    EXPECT_FALSE(info->field("joystick")->optional);
    EXPECT_TRUE(info->singlePerObject);
    // The two multipliers are class-wide values readable and writable by name.
    for (const char* n : {"SpeedM", "CamSpeedM"}) {
        const FieldInfo* f = info->field(n);
        ASSERT_NE(f, nullptr) << n;
        EXPECT_TRUE(f->isStatic);
        *static_cast<float*>(f->address(nullptr)) = 0.25f;
    }
    EXPECT_EQ(FirstPersonController::SpeedM, 0.25f);
    EXPECT_EQ(FirstPersonController::CamSpeedM, 0.25f);
    pf::Statics::resetAll();
    ASSERT_NE(info->step("EnableMobileController"), nullptr);
    ASSERT_NE(info->step("DisableMobileController"), nullptr);
}

// Every class that keeps values across scenes lists them beside its class table; one call puts
// all of them back as a fresh run has them, whichever class changed them.
TEST(PlayerStatics, OneResetPutsEveryClassWideValueBack) {
    FirstPersonController::SpeedM = 0;
    FirstPersonController::CamSpeedM = 0.5f;
    Accessibility::invertLook = true;
    Accessibility::lookY = 3;
    Accessibility::subtitleBackground = 0.2f;
    Accessibility::stayStill = true;
    HelpPlayerToSprint::DiedOnce = true;
    SettingsManager::CaptionsOn = true;
    SettingsManager::Objectives = SettingsManager::ObjectiveShow::Never;
    Ads_Manager held;
    Ads_Manager::Instance = &held;
    const int revisionBefore = Accessibility::revision;

    Statics::resetAll();

    EXPECT_EQ(FirstPersonController::SpeedM, 1);
    EXPECT_EQ(FirstPersonController::CamSpeedM, 1);
    EXPECT_FALSE(Accessibility::invertLook);
    EXPECT_EQ(Accessibility::lookY, 1);
    EXPECT_EQ(Accessibility::subtitleBackground, -1);
    EXPECT_FALSE(Accessibility::stayStill);
    EXPECT_FALSE(HelpPlayerToSprint::DiedOnce);
    EXPECT_FALSE(SettingsManager::CaptionsOn);
    EXPECT_EQ(SettingsManager::Objectives, SettingsManager::ObjectiveShow::OnChange);
    EXPECT_EQ(Ads_Manager::Instance, nullptr);
    // The subtitle panels apply the choices again: the revision moves on, never back.
    EXPECT_GT(Accessibility::revision, revisionBefore);
}
