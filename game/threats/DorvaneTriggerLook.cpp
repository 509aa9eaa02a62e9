#include "game/threats/DorvaneTriggerLook.h"

#include "platform/registry.h"

using namespace pf;

void DorvaneTriggerLook::Update() {
    // Last frame's weight; the constraint clamps the overshoot to 0..1.
    if (IkTargeter) IkTargeter->setWeight(Weight);
    float step = speedLooking * Time::deltaTime();
    if (IsClose) {
        // Tested before adding, so the weight may pass kTop by under one step: 1.09 plus 0.02
        // stops at 1.11.
        if (Weight < kTop) Weight += step;
    } else if (Weight > 0) {
        Weight -= step;
    }
}

void DorvaneTriggerLook::OnTriggerEnter(Collider& other) {
    if (other.gameObject().CompareTag("Player")) IsClose = true;
}

void DorvaneTriggerLook::OnTriggerExit(Collider& other) {
    if (other.gameObject().CompareTag("Player")) IsClose = false;
}

PF_REGISTER(DorvaneTriggerLook, [](ClassBuilder<DorvaneTriggerLook>& c) {
    c.field(PF_MEMBER(DorvaneTriggerLook::IkTargeter)).optional();
    c.field(PF_MEMBER(DorvaneTriggerLook::Weight));
    c.field(PF_MEMBER(DorvaneTriggerLook::IsClose));
    c.field(PF_MEMBER(DorvaneTriggerLook::speedLooking));
});
