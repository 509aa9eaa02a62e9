#include "game/cutscenes/FlashingAlarm.h"

#include "game/player/Accessibility.h"
#include "platform/registry.h"

using namespace pf;

void FlashingAlarm::Start() { _ColorGrading = &PPV->profile.colorGrading; }

void FlashingAlarm::Update() {
    if (!Alarm) return;
    float a = alarmAmount;
    if (a >= 4)
        goUp = false;
    else if (a <= 0)
        goUp = true;
    // Written from the level before this frame's change: the first frame shows the calm end.
    // Fewer flashes: the same pulse, a quarter as bright and as warm.
    float shown = Accessibility::reduceFlashes ? a * Accessibility::kReducedAlarm : a;
    _ColorGrading->postExposure = shown + 3;
    _ColorGrading->temperature = shown * 35;
    float step = AlarmSpeed * Time::deltaTime();
    alarmAmount = goUp ? a + step : a - step;
}

void FlashingAlarm::StartAlarm() { Alarm = true; }

PF_REGISTER(FlashingAlarm, [](ClassBuilder<FlashingAlarm>& c) {
    c.field(PF_MEMBER(FlashingAlarm::PPV));
    c.field(PF_MEMBER(FlashingAlarm::Alarm));
    c.field(PF_MEMBER(FlashingAlarm::alarmAmount));
    c.field(PF_MEMBER(FlashingAlarm::AlarmSpeed));
    c.step(PF_MEMBER(FlashingAlarm::StartAlarm));
});
