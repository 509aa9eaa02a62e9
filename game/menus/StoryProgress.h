// How far the story got: the last story level a player stood in, kept in the preference store
// so that the main menu can offer to go straight back there.
#pragma once

#include <string>
#include <string_view>

class StoryProgress {
  public:
    // Preference key: the name of the last story level reached.
    static constexpr std::string_view SettingLastLevel = "LastStoryLevel";
    // The first level; a player who got no further has nothing to continue.
    static constexpr std::string_view kFirstLevel = "SampleScene";

    // A player arrived in `scene`; kept (and saved) when it is a scene of the story.
    static void LevelStarted(std::string_view scene);
    // Where "Continue" goes: the stored level when the story has it after the first level,
    // else "" (nothing stored, or a name the story does not know).
    static std::string ContinueLevel();
};
