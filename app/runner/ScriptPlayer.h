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
// with `within`); afterFrame counts the frame and checks what the frame changed. What each
// command does is its row's (app/runner/CommandRow.h); this is only the loop.
#pragma once

#include <string>

#include "app/runner/CommandPlay.h"
#include "app/runner/Script.h"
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
    // What the active command's step left: moves on, keeps it, or fails the script.
    void settle(Step step);
    void finish();
    void fail(const std::string& why);

    Script script_;
    pf::Engine& engine_;
    Play play_;
    size_t next_ = 0;  // the command playing, or the one to begin next
    bool active_ = false;
    Status status_ = Status::Running;
    std::string failure_;
    int observer_ = 0;
};

}  // namespace app
