// The captive's cell. Without the tool, E starts a seven-line talk through the bars, after which
// the cell keeps quiet until the tool is taken. With the tool in hand, E breaks the lock: the
// doors and the lock swap for their broken twins, the captive plays his freed animation, and a
// second later the thank-you volume appears together with a rewarded advert.
#pragma once

#include <string>

#include "game/conversation/ConversationBeat.h"
#include "platform/animation.h"
#include "platform/audio.h"

class PickUpTool;

class TriggerGrivel : public ConversationBeat {
  public:
    static constexpr float kSwing = 0.2f;   // the tool's "Hit" flag stays up this long
    static constexpr float kThanks = 1.0f;  // the lock breaks, then the captive steps out

    std::string Text01, Text02, Text03, Text04, Text05, Text06, Text07;
    PickUpTool* _PickUpTool = nullptr;
    pf::GameObject* Thankyou = nullptr;  // the thank-you volume, stored hidden
    pf::GameObject* NormalGrivel = nullptr;
    pf::GameObject* AnimGrivel = nullptr;
    pf::GameObject *oldLock = nullptr, *oldDoor = nullptr;
    pf::GameObject *newLock = nullptr, *newDoor = nullptr;
    pf::AudioSource* ShatterSound = nullptr;
    pf::Animator* ToolAnimation = nullptr;

    TriggerGrivel();

    void Start() override;
    void freeUpCharacter() { openBeat(); }
    void SetAnimOff();
    void TThankYou();

  private:
    bool toolInHand() const;
    void breakLock();
};
