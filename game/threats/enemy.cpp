#include "game/threats/enemy.h"

#include "game/threats/HelpPlayerToSprint.h"
#include "game/threats/JumpscareReveal.h"
#include "platform/registry.h"

using namespace pf;

void enemy::Start() {
    if (IsEndAnimation) Invoke(&enemy::Come, kWalkerSetsOff);
}

void enemy::Update() {
    // No distance or sight test: only touching the player catches him.
    if (FollowPlayer) _PathAgent->SetDestination(Player->position());
}

void enemy::OnTriggerEnter(Collider& other) {
    // Not latched: every touch repeats the scare; the first reload ends the level.
    if (other.gameObject().CompareTag("Player") && !IsEndAnimation) Jumpscare();
}

void enemy::FootStep() { FootstepSound->Play(); }

void enemy::Come() {
    FollowPlayer = true;
    PelixAnim->SetBool("Walk", true);
}

void enemy::Jumpscare() {
    jumpscare::Freeze(0);
    jumpscare::Reveal(*this, FlashUI, PellixHead, CamShakeAnim, "ResestartGame");
    HelpPlayerToSprint::DiedOnce = true;
}

void enemy::ResestartGame() { jumpscare::LoadNext("Warehouse4", true); }

namespace {
std::string needsScare(enemy& e) {
    if (e.IsEndAnimation) return "";
    if (!e.CamShakeAnim) return "CamShakeAnim: a pursuer that can catch the player needs it";
    if (!e.FlashUI) return "FlashUI: a pursuer that can catch the player needs it";
    if (!e.PellixHead) return "PellixHead: a pursuer that can catch the player needs it";
    return "";
}
}  // namespace

PF_REGISTER(enemy, [](ClassBuilder<enemy>& c) {
    c.field("IsEndAnimation", &enemy::IsEndAnimation);
    c.field("_PathAgent", &enemy::_PathAgent);
    c.field("Player", &enemy::Player);
    c.field("FollowPlayer", &enemy::FollowPlayer);
    c.field("FootstepSound", &enemy::FootstepSound);
    c.field("PelixAnim", &enemy::PelixAnim);
    c.field("CamShakeAnim", &enemy::CamShakeAnim).optional();
    c.field("FlashUI", &enemy::FlashUI).optional();
    c.field("PellixHead", &enemy::PellixHead).optional();
    c.check(needsScare);
    c.step("FootStep", &enemy::FootStep);
    c.step("Come", &enemy::Come);
    c.step("Jumpscare", &enemy::Jumpscare);
    c.step("ResestartGame", &enemy::ResestartGame);
});
