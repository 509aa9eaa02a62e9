// A readable account of a play for someone watching a headless run: each scene as it loads,
// each line of dialogue as it comes up with its speaker, and each prompt the player used,
// stamped with play time. It reads what the screen shows, so it needs nothing from the story's
// scripts: a line is a shown Text beside a "Speaker" Text (the conversation panels), a prompt
// a shown Button other than the skip.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/types.h"

namespace pf {
class Engine;
class Text;
class Button;
}  // namespace pf

namespace app {

class StoryLog {
  public:
    explicit StoryLog(std::FILE* out) : out_(out) {}
    // After each frame: writes what came up since the last one.
    void afterFrame(pf::Engine& engine);

  private:
    struct Said {
        const pf::Text* text;
        std::string line;
    };
    void say(double seconds, const std::string& what);

    std::FILE* out_;
    const void* scene_ = nullptr;
    std::string sceneName_;
    std::vector<Said> said_;                  // lines on screen after the last frame
    std::vector<const pf::Button*> prompts_;  // prompts on screen after the last frame
    std::vector<std::string> promptLabels_;
    double keyAt_ = -1e9, pointerAt_ = -1e9;  // play time of the last E/Return, pointer press
    pf::Vec2 pressedAt_{0};
    std::vector<const pf::Button*> pressedOn_;  // prompts under the last pointer press
    std::vector<Said> nowSaid_;                 // reused each frame
    std::vector<const pf::Button*> nowPrompts_;
    std::vector<std::string> nowLabels_;
};

}  // namespace app
