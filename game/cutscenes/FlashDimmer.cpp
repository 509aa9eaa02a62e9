#include "game/cutscenes/FlashDimmer.h"

#include <algorithm>

#include "game/player/Accessibility.h"
#include "platform/registry.h"

using namespace pf;

void FlashDimmer::Awake() {
    if (!Flash) Flash = GetComponent<Graphic>();
    if (!Flash) Debug::LogError("FlashDimmer on \"" + gameObject().path() + "\" has no picture");
}

// Shown by a scare mid-frame: dimmed before the frame is drawn, not one frame later.
void FlashDimmer::OnEnable() { dim(); }

void FlashDimmer::LateUpdate() { dim(); }

void FlashDimmer::dim() {
    if (!Flash || !Accessibility::reduceFlashes) return;
    Flash->color.a = std::min(Flash->color.a, Accessibility::kReducedFlashAlpha);
}

PF_REGISTER(FlashDimmer, [](ClassBuilder<FlashDimmer>& c) {
    c.field(PF_MEMBER(FlashDimmer::Flash)).optional();
});
