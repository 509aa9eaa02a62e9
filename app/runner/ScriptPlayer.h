// Plays an input script against a running engine, frame by frame. Used by the headless
// runner and by the desktop front end alike:
//
//   ScriptPlayer player(script, engine);
//   while (player.beforeFrame() == ScriptPlayer::Status::Running) {
//       engine.step(dt);
//       player.afterFrame(dt);
//   }
//
// beforeFrame runs commands until one needs frames to pass (a wait, a held key, a condition
// with `within`); afterFrame counts the frame and checks what the frame changed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/runner/Script.h"
#include "app/runner/Steer.h"
#include "engine/core/Engine.h"

namespace app {

class ScriptPlayer {
  public:
    enum class Status { Running, Finished, Failed };

    ScriptPlayer(Script script, pf::Engine& engine);
    ~ScriptPlayer();
    ScriptPlayer(const ScriptPlayer&) = delete;
    ScriptPlayer& operator=(const ScriptPlayer&) = delete;

    Status beforeFrame();
    void afterFrame(float dt);
    Status status() const { return status_; }
    // "script:12: expect log "can interact": not logged within 5s"
    const std::string& failure() const { return failure_; }
    // The game ended the run (quit, fatal error) with commands left: fails the one playing.
    void interrupt(const std::string& why);

  private:
    enum class Phase { Idle, Active };
    void begin(const Command& c);
    void tick(const Command& c);   // before a frame, for an active command
    void check(const Command& c);  // after a frame, for an active command
    void finish();
    void fail(const Command& c, const std::string& why);
    bool reached(const Duration& d) const;
    std::string spent(const Duration& d) const;  // "within 5s" for messages

    // Conditions: true when met; `why` says what is wrong while not.
    bool condition(const Command& c, std::string& why);
    bool fieldHolds(const Command& c, std::string& why);
    bool clickWidget(const Command& c, bool doIt, std::string& why);
    bool setWidget(const Command& c, std::string& why);
    bool dump(const Command& c, std::string& why);
    pf::Vec2 toPixels(const pf::Vec2& viewport) const;
    bool widgetCentre(const Command& c, pf::Vec2& at, std::string& why);

    // The on-screen stick, by its own place on the screen: false while none is shown.
    bool stickPlace(pf::Vec2& centre, float& radius) const;
    // Holds it pushed `push` (its reach, -1..1 per axis); a new press goes down at the centre
    // and pushes from the next frame, as a thumb does. (0, 0) lets go.
    void pushStick(const pf::Vec2& push);

    // Steering.
    pf::GameObject* findPlayer() const;
    bool resolveObject(const Command& c, pf::GameObject*& out);
    bool lookDone(std::string& why);
    void walkTick();
    bool walkDone(std::string& why);

    Script script_;
    pf::Engine& engine_;
    pf::InputSystem* input_ = nullptr;
    size_t next_ = 0;  // the command to begin next
    Phase phase_ = Phase::Idle;
    Status status_ = Status::Running;
    std::string failure_;
    double elapsed_ = 0;  // unscaled seconds the active command has been running
    long frames_ = 0;     // frames it has been running
    float lastDt_ = 0;

    // What the script's `expect log` commands still to come may match: each text they name,
    // with the order numbers of its lines logged since the last match (matching moves past the
    // line it found). Lines no pending command names are never kept.
    struct Expected {
        std::string text;
        size_t lastCommand = 0;             // the last command that names it
        std::vector<unsigned long> logged;  // order numbers, oldest first
    };
    std::vector<Expected> expected_;
    unsigned long logCount_ = 0;   // lines logged so far
    unsigned long matchedAt_ = 0;  // order number of the line the last match took
    int observer_ = 0;
    void noteLine(std::string_view line);
    bool takeLogged(const std::string& text);

    // The active walk or look.
    std::unique_ptr<Steer> steer_;
    pf::Weak<pf::GameObject> goal_;
    pf::Weak<pf::GameObject> player_;
    std::vector<pf::Vec3> route_;
    size_t leg_ = 0;
    pf::Vec3 lastPosition_{0};
    float speed_ = 0;        // horizontal metres per second, last frame
    double stuckClock_ = 0;  // seconds walking with little progress
    pf::Vec3 stuckFrom_{0};
    int sidestep_ = 0;  // frames left of a sidestep, sign = side
    int sidestepSide_ = 1;
    bool walking_ = false;  // W held this frame

    bool stickHeld_ = false;  // a finger on the stick (the `stick` command or a walk)
    pf::Vec2 stickPush_{0};   // where it is to push once down
    bool uiHeld_ = false;     // `ui hold`: its finger or button is down
};

}  // namespace app
