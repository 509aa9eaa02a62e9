// The soak run's random hands (--monkey): keys, the mouse, fingers, the on-screen stick, the
// on-screen buttons and the menus' sliders and drop-downs, pressed at random through every
// story scene in turn. A scene that stalls (no new scene for a while of game time) gives way
// to the story's next unseen one, and a quit of the game's own opens the next scene too, so the run
// goes on until its game time is up. A round ends when every story scene has been seen; a
// scene the round has seen (a menu's way back to the start) does not count as getting on. Any error
// line in the log, or a failed load, ends it. The same seed gives the same run.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"

namespace app {

// Peak and current resident memory of this process in kB, from /proc/self/status (0 when
// unknown).
struct Memory {
    long peakKb = 0, nowKb = 0;
};
Memory ReadMemory();

class Monkey {
  public:
    struct Settings {
        uint64_t seed = 1;
        double seconds = 60;  // game time to play
        double stall = 30;    // game seconds in one scene before the next is loaded
    };
    Monkey(pf::Engine& engine, std::vector<std::string> story, const Settings& settings);
    ~Monkey();
    Monkey(const Monkey&) = delete;
    Monkey& operator=(const Monkey&) = delete;

    void beforeFrame();
    // False when the run is over: its time is up, or failure() says what went wrong.
    bool afterFrame(float dt);
    const std::string& failure() const { return failure_; }

    double played() const { return played_; }
    long scenesSeen() const { return scenes_; }
    long loadsForced() const { return forced_; }

  private:
    uint64_t next();  // the run's own random numbers (splitmix64)
    float unit() { return float(next() >> 40) / float(1 << 24); }  // 0..1
    bool chance(int oneIn) { return next() % uint64_t(oneIn) == 0; }
    pf::Vec2 anywhere();

    void keys();
    void pointer();
    void fingers();
    void stick();
    void widgets();
    void letGo();  // lets go of everything held, before a scene the monkey loads
    void loadNext(const std::string& why);

    pf::Engine& engine_;
    pf::InputSystem* input_ = nullptr;
    std::vector<std::string> story_;
    std::vector<bool> seen_;  // story scenes this round has been in
    Settings settings_;
    uint64_t state_;
    std::string failure_;
    int observer_ = 0;

    double played_ = 0;  // game seconds (frame time, unscaled)
    double inScene_ = 0;
    std::string scene_;
    long scenes_ = 0, forced_ = 0;

    std::vector<pf::Key> held_;
    bool pointerHeld_ = false;
    bool fingerDown_[3] = {false, false, false};
    pf::Vec2 finger_[3];
    int stickFrames_ = 0;  // frames left of the stick push
};

}  // namespace app
