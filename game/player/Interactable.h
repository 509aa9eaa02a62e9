// A focusable object: the player's view ray tells it when it gains and loses focus, and the
// interact key uses it while focused. It may light an outline and fade an info panel.
#pragma once

#include "platform/components.h"
#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/ui.h"

class Interactable : public pf::Behaviour {
  public:
    bool showOutline = true;
    bool showCanvasGroupPanel = true;
    pf::CanvasGroup* canvasGroupPanel = nullptr;
    float canvasGroupFadeDuration = 0.2f;

    void Start() override;

    // Puts this object on the layer the player's probe focuses.
    virtual void Await();
    virtual void OnFocus() = 0;
    virtual void OnInteract() = 0;
    virtual void OnBlur() = 0;

    // Eases the panel's alpha toward `toAlpha` over canvasGroupFadeDuration of game time.
    pf::Routine DoFadePanelCanvasGroup(float toAlpha);

    // The shared part of every focusable class's table (the class itself cannot be made).
    template <class T>
    static void describeInteractable(pf::ClassBuilder<T>& c) {
        c.field(PF_MEMBER(Interactable::showOutline));
        c.field(PF_MEMBER(Interactable::showCanvasGroupPanel));
        c.field(PF_MEMBER(Interactable::canvasGroupPanel)).optional();
        c.field(PF_MEMBER(Interactable::canvasGroupFadeDuration));
        c.step(PF_MEMBER(Interactable::Await));
        c.single();
    }

  protected:
    pf::Outline* outlineComponent = nullptr;
};
