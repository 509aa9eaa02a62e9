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
    // Zero stops the look as well as walking; LoadNext gives both back.
    jumpscare::Freeze(0);
    jumpscare::Reveal(*this, FlashUI, PellixHead, CamShakeAnim, "ResestartGame");
    // Static, so it survives the reload, where HelpPlayerToSprint::Start reads it.
    HelpPlayerToSprint::DiedOnce = true;
}

void enemy::ResestartGame() { jumpscare::LoadNext("Warehouse4", true); }

namespace {
// Reports the first missing scare part, so with two missing the second shows up only once the
// first is filled. A cutscene walker is excused because OnTriggerEnter starts no scare for it.
std::string needsScare(enemy& e) {
    if (e.IsEndAnimation) return "";
    if (!e.CamShakeAnim) return "CamShakeAnim: a pursuer that can catch the player needs it";
    if (!e.FlashUI) return "FlashUI: a pursuer that can catch the player needs it";
    if (!e.PellixHead) return "PellixHead: a pursuer that can catch the player needs it";
    return "";
}
}  // namespace

PF_REGISTER(enemy, [](ClassBuilder<enemy>& c) {
    c.field(PF_MEMBER(enemy::IsEndAnimation));
    c.field(PF_MEMBER(enemy::_PathAgent));
    c.field(PF_MEMBER(enemy::Player));
    c.field(PF_MEMBER(enemy::FollowPlayer));
    c.field(PF_MEMBER(enemy::FootstepSound));
    c.field(PF_MEMBER(enemy::PelixAnim));
    c.field(PF_MEMBER(enemy::CamShakeAnim)).optional();
    c.field(PF_MEMBER(enemy::FlashUI)).optional();
    c.field(PF_MEMBER(enemy::PellixHead)).optional();
    c.check(needsScare);
    c.step(PF_MEMBER(enemy::FootStep));
    c.step(PF_MEMBER(enemy::Come));
    c.step(PF_MEMBER(enemy::Jumpscare));
    c.step(PF_MEMBER(enemy::ResestartGame));
});
