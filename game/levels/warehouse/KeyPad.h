// A four-wheel combination lock. Each wheel turns one digit per press of its key (T, Y, U, I)
// or of its on-screen step; when the wheels read Password the lock opens. One script, three
// places in the story, chosen by two flags of the scene:
//   door mode      unlocks _Door_ThatwillGetUnLocked;
//   safe mode      (IsSafeVallet) walking up unlocks the computer room, E re-arms the captive's
//                  second talk, and the code loads "Warehouse3";
//   pursuit mode   (IsVantle, over the other) the code shows an interstitial and loads
//                  "AnimationChaseScene" in the same step; the zone is never left again.
#pragma once

#include <string>

#include "game/player/PromptZone.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/ui.h"

class SmartDoor;
class Thankyou;

class KeyPad : public PromptZone {
  public:
    static constexpr float kWheelStep = -36.f;  // one digit; ten steps turn a wheel once round

    std::string Text01;                          // the player's line on E (door and safe modes)
    Thankyou* _Thankyou = nullptr;               // safe mode: re-armed for its second talk
    SmartDoor* ComputerRoomSmartDoor = nullptr;  // safe mode: unlocked on walking up
    pf::GameObject* ValetTrigger = nullptr;      // optional: hidden at start
    int Password = 0;                            // 0..9999; the wheels read it thousands first
    bool IsSafeVallet = false;
    bool IsVantle = false;
    SmartDoor* _Door_ThatwillGetUnLocked = nullptr;  // door mode: unlocked by the code
    pf::AudioSource* ClickSound = nullptr;
    pf::AudioSource* UnLockedSound = nullptr;
    pf::GameObject* E = nullptr;
    std::string promptAction = "Use";  // the prompt's word for what E does here
    pf::GameObject* Subtitle = nullptr;
    pf::Text* PlayerText = nullptr;
    pf::GameObject* PlayerTextGB = nullptr;
    pf::GameObject* DorvyTextGB = nullptr;
    pf::GameObject *D1 = nullptr, *D2 = nullptr, *D3 = nullptr, *D4 = nullptr;
    int D1N = 0, D2N = 0, D3N = 0, D4N = 0;
    bool IsInside = false;
    bool IsDone = false;                 // opened: nothing answers any more
    pf::GameObject* bbuttins = nullptr;  // the on-screen step buttons
    bool ukeyKlick = false, tkeyKlick = false, ikeyKlick = false, ykeyKlick = false;
    bool skippit = false;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(pf::Collider& other) override;
    void OnTriggerExit(pf::Collider& other) override;

    void TkeyKilcked();
    void YkeyKilcked();
    void UkeyKilcked();
    void IkeyKilcked();
    void skipit();
    void pad1();  // the on-screen counterpart of E
    void UnLock();

    bool pursuitMode() const { return IsVantle; }
    bool safeMode() const { return !IsVantle && IsSafeVallet; }
    int code() const { return D1N * 1000 + D2N * 100 + D3N * 10 + D4N; }

  private:
    void turnWheels();
    void turnWheel(pf::GameObject* wheel, int& digit, pf::Key key, bool& request);
    void sayLine();

  protected:
    // E says the lock's line (and on a phone brings up its step buttons) until it opens; not while
    // the line is up, and never in pursuit, where the wheels answer their keys.
    pf::GameObject* offeredPrompt() const override { return pursuitMode() ? nullptr : E; }
    bool offersPrompt() const override {
        return !pursuitMode() && IsInside && !IsDone && !Subtitle->activeSelf();
    }
    const std::string& offeredAction() const override { return promptAction; }
};
