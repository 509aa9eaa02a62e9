#include "game/cutscenes/FlashingAlarm.h"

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
    _ColorGrading->postExposure = a + 3;
    _ColorGrading->temperature = a * 35;
    float step = AlarmSpeed * Time::deltaTime();
    alarmAmount = goUp ? a + step : a - step;
}

void FlashingAlarm::StartAlarm() { Alarm = true; }

PF_REGISTER(FlashingAlarm, [](ClassBuilder<FlashingAlarm>& c) {
    c.field("PPV", &FlashingAlarm::PPV);
    c.field("Alarm", &FlashingAlarm::Alarm);
    c.field("alarmAmount", &FlashingAlarm::alarmAmount);
    c.field("AlarmSpeed", &FlashingAlarm::AlarmSpeed);
    c.step("StartAlarm", &FlashingAlarm::StartAlarm);
});
