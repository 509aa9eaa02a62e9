#include "game/cutscenes/HoldToSkip.h"

#include <algorithm>

#include "platform/input.h"
#include "platform/registry.h"

using namespace pf;

void HoldToSkip::Start() {
    mustRelease_ = controlHeld();
    show(0);
}

// The controller's A works the game's E, so E held skips too.
bool HoldToSkip::controlHeld() const {
    if (Input::GetKey(Key::Space) || Input::GetKey(Key::E)) return true;
    return Input::GetMouseButton(0) && !UI::IsPointerOverWidget();
}

void HoldToSkip::Update() {
    const bool armed = !Skipped && (!WhileActive || WhileActive->activeInHierarchy());
    const bool held = controlHeld();
    if (armed && !wasArmed_) {
        hint_ = hintSeconds;            // the sequence begins: say how to skip it
        if (held) mustRelease_ = true;  // pressed as the sequence began
    }
    wasArmed_ = armed;
    // Game time: the hint waits behind an advert or the pause menu, as the sequence does.
    hint_ = armed ? std::max(0.f, hint_ - Time::deltaTime()) : 0;
    if (!held) mustRelease_ = false;
    if (!armed || !held || mustRelease_) {
        held_ = 0;
        // Let go too soon, the words stay a moment so the player reads how to skip.
        linger_ = std::max(0.f, linger_ - Time::unscaledDeltaTime());
        show(0);
        return;
    }
    linger_ = lingerSeconds;
    // Game time: a pause or an advert on screen does not fill the ring.
    held_ += Time::deltaTime();
    if (held_ < holdSeconds) {
        show(held_ / holdSeconds);
        return;
    }
    Skipped = true;
    held_ = 0;
    linger_ = 0;
    show(0);
    Debug::Log("cutscene skipped");
    SceneManager::SkipAhead(maxSeconds);
}

void HoldToSkip::show(float fill) {
    Ring->fillAmount = std::clamp(fill, 0.f, 1.f);
    const bool used = fill > 0 || linger_ > 0;
    const bool up = !Skipped && (used || hint_ > 0);
    if (Shown->activeSelf() != up) Shown->SetActive(up);
    Fade->alpha = used || hint_ >= fadeSeconds ? 1 : std::clamp(hint_ / fadeSeconds, 0.f, 1.f);
}

PF_REGISTER(HoldToSkip, [](ClassBuilder<HoldToSkip>& c) {
    using H = HoldToSkip;
    c.field(PF_MEMBER(H::holdSeconds)).range(0.1f, 10);
    c.field(PF_MEMBER(H::maxSeconds)).range(1, 600);
    c.field(PF_MEMBER(H::lingerSeconds)).range(0, 10);
    c.field(PF_MEMBER(H::hintSeconds)).range(0, 30);
    c.field(PF_MEMBER(H::fadeSeconds)).range(0.01f, 10);
    c.field(PF_MEMBER(H::Ring));
    c.field(PF_MEMBER(H::Shown));
    c.field(PF_MEMBER(H::Fade));
    c.field(PF_MEMBER(H::WhileActive)).optional();
    c.field(PF_MEMBER(H::Skipped));
});
