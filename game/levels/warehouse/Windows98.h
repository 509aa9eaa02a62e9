// The computer's fake old desktop. Its error box can be closed but is back ten seconds later,
// as often as it is closed; the one way out is the video button, which switches the computer
// to the model playing the video, captures the cursor, frees the player and locks a door for
// thirty seconds.
#pragma once

#include "platform/audio.h"
#include "platform/engine.h"

class computerRoomSystem;
class SmartDoor;

class Windows98 : public pf::Behaviour {
  public:
    static constexpr float kErrorReturns = 10.f;
    static constexpr float kDoorLocked = 30.f;

    computerRoomSystem* _computerRoomSystem = nullptr;
    pf::GameObject* NormalComputer = nullptr;
    pf::GameObject* ComputerWithVid = nullptr;
    SmartDoor* _SmartDoor = nullptr;
    pf::GameObject* windowsUI = nullptr;  // the desktop
    pf::GameObject* ErrorUI = nullptr;    // the error box
    pf::AudioSource* ClickSound = nullptr;
    bool IsDone = false;  // the video has been started

    void Start() override;

    void Error();
    void Skip();
    void ZindleRoll();
    void UnlockDoor();
};
