// A presence zone: a trigger volume that only records whether the player is inside, for other
// scripts to read through IsInside. The "Player" collider entering sets it and leaving clears
// it (a crate or the captive leaving changes nothing), and so does the player object being
// deactivated or destroyed inside, since the volume then reports it as gone.
//
// A zone may also show a prompt while the player is inside (E_UI, hidden at the start unless
// the zone says otherwise) and re-arm a linked script on every exit: a zone that does derives
// from PresenceZone, keeps its own typed link field and overrides rearm():
//
//   class Collider2CheckIfAllDone : public PresenceZone {
//   public:
//       checkIfEverythingIsDone* _checkIfEverythingIsDone = nullptr;
//   protected:
//       void rearm() override { _checkIfEverythingIsDone->IsDone = false; }
//   };
//   PF_REGISTER(Collider2CheckIfAllDone, [](pf::ClassBuilder<Collider2CheckIfAllDone>& c) {
//       PresenceZone::describeZone(c, true);
//       c.field(PF_MEMBER(Collider2CheckIfAllDone::_checkIfEverythingIsDone));
//   });
//
// The prompt shows while the player is inside and the linked script would answer E now
// (answers(): a door already opened from here does not until he leaves).
#pragma once

#include <string>

#include "game/player/PromptZone.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/registry.h"

class PresenceZone : public PromptZone {
  public:
    bool IsInside = false;
    pf::GameObject* E_UI = nullptr;     // the zone's prompt, if it has one
    std::string promptAction = "Open";  // the prompt's word for what E does

    void Start() override;
    void OnTriggerEnter(pf::Collider& other) override;
    void OnTriggerExit(pf::Collider& other) override;

    // IsInside, and E_UI for a zone with a prompt.
    template <class T>
    static void describeZone(pf::ClassBuilder<T>& c, bool withPrompt) {
        c.field(PF_MEMBER(PresenceZone::IsInside));
        if (!withPrompt) return;
        c.field(PF_MEMBER(PresenceZone::E_UI));
        c.field(PF_MEMBER(PresenceZone::promptAction));
    }

  protected:
    bool hidePromptAtStart = true;  // a zone whose prompt starts as the scene left it clears it
    virtual void rearm() {}         // the linked script, on every exit
    virtual bool answers() const { return true; }  // the linked script would act on E now

    // A zone whose E_UI starts as the scene left it shows a sign there, not a prompt for E.
    pf::GameObject* offeredPrompt() const override { return hidePromptAtStart ? E_UI : nullptr; }
    bool offersPrompt() const override { return IsInside && answers(); }
    const std::string& offeredAction() const override { return promptAction; }
};
