// An alarm light made of the colour grading: brightness and warmth pulse together between
// their calm and their loudest values while Alarm is on. The cutscene before the chase starts it.
#pragma once

#include "platform/engine.h"
#include "platform/postfx.h"

class FlashingAlarm : public pf::Behaviour {
  public:
    pf::PostProcessVolume* PPV = nullptr;
    pf::PostProfile::ColorGrading* _ColorGrading = nullptr;  // PPV's, taken at Start
    bool Alarm = false;
    float alarmAmount = 0;  // the pulse, 0 (calm) to 4 (loudest)
    float AlarmSpeed = 10;  // pulse units per second: a full pulse takes 8 / AlarmSpeed s
    bool goUp = false;

    void Start() override;
    void Update() override;

    void StartAlarm();
};
