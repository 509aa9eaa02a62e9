// A script whose volume offers a prompt ("E  Talk", the Talk button on a phone). The script only
// says whether pressing the prompt's control now would do what the prompt says; the prompt
// itself shows while any zone that offers it says so, whatever trigger left or which script
// hid it last, and it says what the zone that came to offer it last does. A zone that stops
// answering (its talk done, its patty taken, its door already opened) takes it away.
//
//   class PattyPickUp : public PromptZone {
//     protected:
//       pf::GameObject* offeredPrompt() const override { return E_UI; }
//       bool offersPrompt() const override { return IsInside && !HasPatty; }
//       const std::string& offeredAction() const override { return promptAction; }
//   };
//
// It decides after every per-frame step and delayed call of the frame, before anything is
// drawn; a script that also steps after the frame calls PromptZone::LateUpdate().
#pragma once

#include <string>

#include "platform/engine.h"

class InputHint;

class PromptZone : public pf::Behaviour {
  public:
    void LateUpdate() override;
    void OnDisable() override;

    bool offering() const { return offering_; }
    pf::GameObject* prompt() const { return offeredPrompt(); }  // null: it offers none
    // The trigger volume the player stands in to be offered it: the script's own object, unless
    // it reads another's.
    virtual const pf::GameObject& volume() const { return gameObject(); }

  protected:
    virtual pf::GameObject* offeredPrompt() const { return nullptr; }  // none: offers nothing
    virtual bool offersPrompt() const { return false; }
    virtual const std::string& offeredAction() const;

  private:
    void report(bool offers);
    pf::GameObject* promptSeen_ = nullptr;
    InputHint* hint_ = nullptr;
    bool offering_ = false;
};
