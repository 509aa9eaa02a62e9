#include "game/threats/StepFootHollamWalking.h"

#include "platform/registry.h"

using namespace pf;

void StepFootHollamWalking::_FootStepSound() {
    CamAnim->SetBool("Shake2", true);
    FootstepSound->Play();
    Invoke(&StepFootHollamWalking::FalseAnimation, kJolt);
}

void StepFootHollamWalking::FalseAnimation() { CamAnim->SetBool("Shake2", false); }

PF_REGISTER(StepFootHollamWalking, [](ClassBuilder<StepFootHollamWalking>& c) {
    c.field("CamAnim", &StepFootHollamWalking::CamAnim);
    c.field("FootstepSound", &StepFootHollamWalking::FootstepSound);
    c.step("_FootStepSound", &StepFootHollamWalking::_FootStepSound);
    c.step("FalseAnimation", &StepFootHollamWalking::FalseAnimation);
});
