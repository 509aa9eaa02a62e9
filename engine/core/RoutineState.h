// Book-keeping of one running routine, shared by the scene and every handle to it.
#pragma once

#include <memory>

#include "platform/routine.h"
#include "platform/types.h"

namespace pf {

struct RoutineState {
    Routine::Handle frame;  // null once finished or stopped
    const Behaviour* owner = nullptr;
    std::shared_ptr<const Life> ownerLife;
    // The armed form of the current wait: frame number or time at which it is over.
    int dueFrame = 0;
    double dueTime = 0;
    bool done = false;
    bool resuming = false;  // inside resume(): a stop only marks it done

    ~RoutineState() { release(); }
    void release() {
        if (frame) frame.destroy();
        frame = {};
        done = true;
    }
};

}  // namespace pf
