#include "game/player/DialogInteractable.h"

#include <string>

#include "platform/statics.h"

using namespace pf;

PF_KEEP_STATICS(DialogInteractable::cr1, DialogInteractable::cr2);

void DialogInteractable::OnFocus() {
    if (showOutline && outlineComponent) outlineComponent->enabled = true;
    if (showCanvasGroupPanel && canvasGroupPanel) {
        canvasGroupFaded = false;
        if (cr2) StopCoroutine(cr2);
        cr1 = StartCoroutine(DoFadePanelCanvasGroup(1));
    }
}

void DialogInteractable::OnBlur() {
    if (showOutline && outlineComponent) outlineComponent->enabled = false;
    if (showCanvasGroupPanel && canvasGroupPanel) {
        canvasGroupFaded = true;
        if (cr1) StopCoroutine(cr1);
        cr2 = StartCoroutine(DoFadePanelCanvasGroup(0));
    }
}

void DialogInteractable::OnInteract() { Debug::Log("Interact with:" + gameObject().name); }

PF_REGISTER(DialogInteractable, [](ClassBuilder<DialogInteractable>& c) {
    Interactable::describeInteractable(c);
    c.field(PF_MEMBER(DialogInteractable::canvasGroupFaded));
});
