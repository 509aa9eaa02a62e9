/*
 * Keeps a list of animator pointers it does not own and ticks the eligible ones each frame.
 * Ticking can run event steps that add or remove animators, so the list must stay valid under the
 * loop: removal leaves a null slot, and the slots are squeezed out once the loop ends.
 */
#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/AnimatorImpl.h"
#include "engine/core/Engine.h"

namespace pf {

void AnimationSystem::add(AnimatorImpl* a) { animators_.push_back(a); }

void AnimationSystem::remove(AnimatorImpl* a) {
    auto it = std::find(animators_.begin(), animators_.end(), a);
    if (it == animators_.end()) return;
    // Erasing here would shift later animators down and make the loop skip one.
    if (ticking_) {
        *it = nullptr;  // an event step destroyed it mid-frame
        holes_ = true;
    } else {
        animators_.erase(it);
    }
}

size_t AnimationSystem::count() const {
    return size_t(std::count_if(animators_.begin(), animators_.end(),
                                [](AnimatorImpl* a) { return a != nullptr; }));
}

void AnimationSystem::afterRoutines() {
    ticking_ = true;
    const TimeState& t = Engine::current().time();
    // Animators added by event steps this frame start next frame.
    size_t n = animators_.size();
    // Indexing, not iterators: an add during a tick may reallocate the vector.
    for (size_t i = 0; i < n; ++i) {
        AnimatorImpl* a = animators_[i];
        if (!a || !a->alive() || !a->enabled() || !a->gameObject().activeInHierarchy()) continue;
        bool unscaled = a->updateMode == AnimatorImpl::UpdateMode::UnscaledTime;
        a->tick(unscaled ? t.unscaledDeltaTime : t.deltaTime);
    }
    ticking_ = false;
    if (holes_) {
        animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr),
                         animators_.end());
        holes_ = false;
    }
}

// An animator detached later is simply not found by remove().
void AnimationSystem::sceneUnloading(Scene&) { animators_.clear(); }

PF_REGISTER_SYSTEM(AnimationSystem, 30);

}  // namespace pf
