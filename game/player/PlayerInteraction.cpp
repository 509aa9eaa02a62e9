#include "game/player/PlayerInteraction.h"

#include "game/player/IInteractable.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/registry.h"

using namespace pf;

void PlayerInteraction::Update() {
    RaycastHit hit;
    bool found = false;
    if (Physics::Raycast(mainCam->ViewportPointToRay({0.5f, 0.5f, 0}), hit, interactionDistance)) {
        if (auto* usable = hit.gameObject()->GetComponent<IInteractable>()) {
            // Read before use: the prompt shows the new state from the next frame on.
            interactionText->text = usable->GetDescription();
            // True only in the frame of the press, so holding E does not toggle a door back and
            // forth.
            if (Input::GetKeyDown(Key::E)) usable->Interact();
            found = true;
        }
    }
    // Reached on a miss too, which hides the panel.
    interactionUI->SetActive(found);
}

PF_REGISTER(PlayerInteraction, [](ClassBuilder<PlayerInteraction>& c) {
    c.field(PF_MEMBER(PlayerInteraction::mainCam));
    c.field(PF_MEMBER(PlayerInteraction::interactionDistance));
    c.field(PF_MEMBER(PlayerInteraction::interactionUI));
    c.field(PF_MEMBER(PlayerInteraction::interactionText));
});
