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
    c.field(PF_MEMBER(StepFootHollamWalking::CamAnim));
    c.field(PF_MEMBER(StepFootHollamWalking::FootstepSound));
    c.step(PF_MEMBER(StepFootHollamWalking::_FootStepSound));
    c.step(PF_MEMBER(StepFootHollamWalking::FalseAnimation));
});
