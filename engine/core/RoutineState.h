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
    // The frame number in which the current wait began; it is never over in that frame.
    int armedFrame = 0;
    bool done = false;
    bool resuming = false;  // inside resume(): a stop only marks it done

    // Every way of ending a routine comes here. A routine that stops itself (directly, by
    // deactivating its object, by stopping all of its script's routines) is still executing,
    // so its frame is freed by whoever resumed it, once it suspends.
    void stop() {
        if (resuming)
            done = true;
        else
            release();
    }

    ~RoutineState() { release(); }
    // Freeing the frame runs the destructors of its locals, which may stop this very routine
    // again (say by deactivating its object): the handle is let go of before that.
    void release() {
        Routine::Handle f = frame;
        frame = {};
        done = true;
        if (f) f.destroy();
    }
};

}  // namespace pf
