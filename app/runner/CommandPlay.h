// What a script command drives while it plays: the engine and its input, the command's own
// clock, and the runner's hands (fingers on the screen, the walk or look under way, the log
// lines an `expect log` may still match). The player's loop owns one; the rows only use it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/runner/CommandRow.h"
#include "app/runner/LogWatch.h"
#include "app/runner/Lookout.h"
#include "app/runner/ScreenHands.h"
#include "app/runner/Steer.h"
#include "engine/core/Engine.h"

namespace app {

// The walk or look under way.
struct Steering {
    std::unique_ptr<Steer> steer;
    pf::Weak<pf::GameObject> goal;
    pf::Weak<pf::GameObject> player;
    std::vector<pf::Vec3> route;
    size_t leg = 0;
    pf::Vec3 lastPosition{0};
    float speed = 0;        // horizontal metres per second, last frame
    double stuckClock = 0;  // seconds walking with little progress
    pf::Vec3 stuckFrom{0};
    int sidestep = 0;  // frames left of a sidestep, sign = side
    int sidestepSide = 1;
    bool walking = false;  // W held this frame

    // Lets go of whatever the steer holds.
    void stop() {
        if (steer) steer->release();
        steer.reset();
    }
};

class Play {
  public:
    explicit Play(pf::Engine& e)
        : engine(e), input(e.service<pf::InputSystem>()), screen(e, input) {}

    pf::Engine& engine;
    pf::InputSystem* input;  // present whenever a command that needs it plays

    // The playing command's clock: unscaled seconds and frames since it began.
    double elapsed = 0;
    long frames = 0;
    float lastDt = 0;  // the last frame's
    bool reached(const Duration& d) const {
        if (d.inFrames()) return frames >= d.frames;
        // A fixed step adds up to a shade under the whole: 90 frames of 1/60 s are 1.5 s.
        return elapsed + 1e-6 >= d.seconds;
    }

    // " within 5s" for messages; "" for a condition that had to hold at once.
    static std::string spent(const Duration& d) {
        if (d.inFrames() ? d.frames == 0 : d.seconds == 0) return "";
        return " within " + d.text();
    }

    // The command fails for this reason.
    Step fail(std::string why) {
        failed_ = true;
        why_ = std::move(why);
        return Step::Failed;
    }
    bool failed() const { return failed_; }
    const std::string& why() const { return why_; }

    // A condition waited for up to the command's `within`: Done once met, Failed when it cannot
    // be met or the time is up (with `why`, what is still wrong), else Running.
    Step until(const Command& c, bool met, const std::string& why) {
        if (met) return Step::Done;
        if (failed_) return Step::Failed;
        if (reached(c.within)) return fail(why + spent(c.within));
        return Step::Running;
    }

    ScreenHands screen;
    Steering steering;
    LogWatch log;
    Lookout lookout;

  private:
    bool failed_ = false;
    std::string why_;
};

}  // namespace app
