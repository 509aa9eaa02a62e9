// The chase level and the first warehouse as content: they load and wake without a complaint
// and are wired the way the chase and the crab need.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputSystem.h"
#include "game/conversation/Trigger.h"
#include "game/cutscenes/EndTrigger.h"
#include "game/levels/warehouse/KeyPad.h"
#include "game/player/FirstPersonController.h"
#include "game/threats/HelpPlayerToSprint.h"
#include "game/threats/JumpscareManager.h"
#include "game/threats/PellixJumpManager.h"
#include "game/threats/StepFootHollamWalking.h"
#include "game/threats/TargetManegment.h"
#include "game/threats/TriggerForStartChase.h"
#include "game/threats/enemy.h"
#include "platform/ui.h"
#include "tests/support/ContentScene.h"

using namespace pf;

namespace {
struct Loaded : ContentScene {
    explicit Loaded(const std::string& scene) : ContentScene(scene, 5) {}
};
}  // namespace

TEST(ChaseLevelScene, WiredForTheChaseTheCatchAndBothWaysOut) {
    Loaded l("Warehouse4");
    ASSERT_TRUE(l.problems.empty()) << l.problems.front();
    auto* pursuer = l.first<enemy>();
    auto* volume = l.first<TriggerForStartChase>();
    auto* lock = l.first<KeyPad>();
    auto* hint = l.first<HelpPlayerToSprint>();
    auto* player = FirstPersonController::Instance.get();
    ASSERT_TRUE(pursuer && volume && lock && hint && player && l.first<EndTrigger>());
    // Held back until the volume lets it loose, the doorway still open.
    EXPECT_EQ(volume->_enemy, pursuer);
    EXPECT_EQ(volume->EnemyOB, &pursuer->gameObject());
    EXPECT_FALSE(pursuer->gameObject().activeSelf());
    EXPECT_FALSE(pursuer->FollowPlayer);
    EXPECT_TRUE(volume->OldDoors->activeSelf());
    EXPECT_FALSE(volume->NewDoors->activeSelf());
    // It chases the player and shakes the player's own camera.
    EXPECT_FALSE(pursuer->IsEndAnimation);
    EXPECT_EQ(pursuer->Player, &player->transform());
    EXPECT_EQ(&pursuer->CamShakeAnim->gameObject(), &player->gameObject());
    EXPECT_FALSE(pursuer->FlashUI->activeSelf());
    EXPECT_FALSE(pursuer->PellixHead->activeSelf());
    // The pursuit lock, and no hint on a first arrival.
    EXPECT_TRUE(lock->IsVantle);
    EXPECT_EQ(lock->Password, 2130);
    EXPECT_FALSE(hint->HelpUI->activeSelf());
}

TEST(FirstWarehouseScene, TheCrabsAndTheFlashFigureAreInPlace) {
    Loaded l("Warehouse");
    ASSERT_TRUE(l.problems.empty()) << l.problems.front();
    auto* leap = l.first<JumpscareManager>();
    auto* walker = l.first<TargetManegment>();
    auto* steps = l.first<StepFootHollamWalking>();
    auto* flash = l.first<PellixJumpManager>();
    auto* player = FirstPersonController::Instance.get();
    ASSERT_TRUE(leap && walker && steps && flash && player);
    EXPECT_FALSE(leap->CrabJump->activeSelf());
    EXPECT_FALSE(leap->JumpScareUI->activeSelf());
    EXPECT_FALSE(leap->HollamHead->activeSelf());
    EXPECT_EQ(&leap->CameraShake->gameObject(), &player->gameObject());
    EXPECT_EQ(steps->CamAnim, leap->CameraShake);
    ASSERT_NE(walker->CorridorTrigger, nullptr);
    EXPECT_EQ(walker->CorridorTrigger->gameObject().name, "CorridorRoom");
    EXPECT_FALSE(flash->Pellix->activeSelf());
}

// The sprint hint names the control the player runs with, as the prompts do.
TEST(ChaseLevelScene, TheSprintHintNamesTheRunControlInUse) {
    struct Case {
        const char* how;
        Key runKey;  // what the run key is bound to
        bool touch;
        const char* words;
    };
    const Case cases[] = {
        {"keyboard", Key::LeftShift, false, "It is faster than your walk. Hold Left Shift to run!"},
        {"rebound run key", Key::R, false, "It is faster than your walk. Hold R to run!"},
        {"touch screen", Key::LeftShift, true, "It is faster than your walk. Tap Run to run!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Loaded l("Warehouse4");
        auto* input = l.engine.service<InputSystem>();
        input->resetBindings();  // the bindings live in the preference store, process-wide
        if (c.runKey != Key::LeftShift) input->rebind(Key::LeftShift, c.runKey);
        if (c.touch) input->setDevice(InputDevice::Touch);
        HelpPlayerToSprint::DiedOnce = true;  // caught once: the reload shows the hint
        ASSERT_TRUE(l.engine.loadSceneNow("Warehouse4"));
        if (c.touch) input->setDevice(InputDevice::Touch);
        for (int i = 0; i < 3; ++i) l.engine.step(1.f / 60);
        GameObject* hint = l.find("GameUI/SprintHint");
        ASSERT_NE(hint, nullptr);
        ASSERT_TRUE(hint->activeInHierarchy());
        EXPECT_EQ(hint->GetComponent<Text>()->text, c.words);
        input->resetBindings();
    }
}
