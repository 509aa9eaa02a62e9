// Advances every active, enabled animator once per frame, after the routines, with the
// scaled frame time (or the real one for animators in UnscaledTime mode).
#pragma once

#include <vector>

#include "engine/core/System.h"

namespace pf {

class AnimatorImpl;

class AnimationSystem : public System {
  public:
    void add(AnimatorImpl* a);
    void remove(AnimatorImpl* a);
    size_t count() const;  // animators taking part

    void afterRoutines() override;
    void sceneUnloading(Scene&) override;

  private:
    std::vector<AnimatorImpl*> animators_;
    bool ticking_ = false;
    bool holes_ = false;  // removed while ticking; compacted after
};

}  // namespace pf
