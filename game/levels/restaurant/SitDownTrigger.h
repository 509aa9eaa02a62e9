// The table the player is sent to after ordering: sit down with a blink, watch from the seat
// camera while Tumbrel turns up, and seven seconds later the fish in the tank dies. Only then
// may the player stand up (hold Space, or the on-screen control), which moves the counter on to
// its last talk. The seat drives the counter through its IsDone, SpeackN and PlayerCanSit.
#pragma once

#include <string>

#include "game/player/PromptZone.h"
#include "platform/engine.h"
#include "platform/physics.h"

class TableCollider;

class SitDownTrigger : public PromptZone {
  public:
    // The blink covers each change of view; the fish dies this long after the first sitting.
    static constexpr float kBlink = 0.13f;
    static constexpr float kFishDies = 7.f;

    pf::GameObject* HighlightTable = nullptr;  // shown once the player may stand up
    pf::GameObject* Highlighter = nullptr;     // optional: hidden when the player sits down
    pf::GameObject* blink = nullptr;
    pf::GameObject* DorvyWantsTalk = nullptr;
    pf::GameObject* FishTrigger = nullptr;  // hidden when the player first stands up
    pf::GameObject* DeadFish = nullptr;
    pf::GameObject* NormalFish = nullptr;
    pf::GameObject* E = nullptr;
    std::string promptAction = "Sit";    // the prompt's word for what E does here
    pf::GameObject* PlayerOB = nullptr;  // hidden while seated
    pf::GameObject* SitCam = nullptr;    // shown while seated
    pf::GameObject* Tumbrel = nullptr;
    pf::GameObject* PressSpaceToStandUpUI = nullptr;
    bool PlayerCanSeeTumbrel = false;  // set in a scene: Tumbrel stays away
    bool PlayerCanStandUp = false;
    bool FishIsDead = false;
    bool IsSit = false;
    bool isFirsttime = true;
    bool IsClose = false;               // the player is in the seat's volume and may sit
    bool IsDone = false;                // the fish has died: the seat's story is told
    pf::GameObject* standup = nullptr;  // the on-screen stand-up control
    bool skipme = false;                // on-screen stand request; it stays set
    TableCollider* _TableCollider = nullptr;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(pf::Collider& other) override;
    void OnTriggerExit(pf::Collider& other) override;

    void setSitDown();  // the on-screen sit control, as E
    void canStand();    // the on-screen stand control
    void SitDown();
    void StandUp();
    void turnOfBlink();
    void fishDies();

  private:
    void sitRequest();
    void SpawnTumbrel();
    void TumbrelCanGo();
    void PlayerCanStandUpp();

  protected:
    pf::GameObject* offeredPrompt() const override { return E; }
    bool offersPrompt() const override {
        return IsClose && !IsSit && !IsInvoking(&SitDownTrigger::SitDown);
    }
    const std::string& offeredAction() const override { return promptAction; }
};
