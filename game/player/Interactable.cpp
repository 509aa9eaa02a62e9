#include "game/player/Interactable.h"

#include <algorithm>

#include "game/player/AppConstants.h"

using namespace pf;

void Interactable::Start() {
    outlineComponent = GetComponent<Outline>();
    if (outlineComponent) outlineComponent->enabled = false;
    if (canvasGroupPanel) canvasGroupPanel->alpha = 0;
}

void Interactable::Await() { gameObject().layer = AppConstants::InteractableLayerCode; }

Routine Interactable::DoFadePanelCanvasGroup(float toAlpha) {
    float timer = 0;
    while (timer < canvasGroupFadeDuration) {
        timer += Time::deltaTime();
        // Each step starts from where the panel is now, so the fade eases out and the last
        // step lands exactly on the target.
        float alpha = canvasGroupPanel->alpha;
        canvasGroupPanel->alpha =
            alpha + (toAlpha - alpha) * std::min(1.f, timer / canvasGroupFadeDuration);
        co_await NextFrame();
    }
}
