#include "game/menus/StoryProgress.h"

#include <algorithm>
#include <vector>

#include "platform/engine.h"
#include "platform/prefs.h"

using namespace pf;

namespace {

// Where `scene` stands in the story; -1 when it is not a story scene.
long placeInStory(std::string_view scene) {
    const std::vector<std::string>& story = SceneManager::storyOrder();
    auto at = std::find(story.begin(), story.end(), scene);
    return at == story.end() ? -1 : long(at - story.begin());
}

}  // namespace

void StoryProgress::LevelStarted(std::string_view scene) {
    if (placeInStory(scene) < 0) return;
    // A restart arrives in the same level again: no write for it.
    if (PlayerPrefs::HasKey(SettingLastLevel) && PlayerPrefs::GetString(SettingLastLevel) == scene)
        return;
    PlayerPrefs::SetString(SettingLastLevel, scene);
    PlayerPrefs::Save();
}

std::string StoryProgress::ContinueLevel() {
    std::string stored = PlayerPrefs::GetString(SettingLastLevel);
    long first = placeInStory(kFirstLevel);
    long reached = placeInStory(stored);
    if (first < 0 || reached <= first) return "";
    return stored;
}
