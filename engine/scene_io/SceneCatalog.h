// The scenes the content folder holds, by the name each file gives itself, and the factory
// the Engine loads them through.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace pf {

class SceneCatalog {
  public:
    // Reads every <contentDir>/scenes/**/*.json for its "scene" name. False, with one error,
    // for a folder that cannot be read, a file without a name, or a name used twice.
    bool scan(const std::string& contentDir, std::string& error);

    const std::vector<std::string>& names() const { return names_; }  // sorted
    std::string fileOf(const std::string& name) const;                // "" when unknown
    // Loads a scene of the catalogue, asleep (null and the load error when it fails).
    std::unique_ptr<Scene> load(const std::string& name, std::string& error) const;
    // Engine::setSceneFactory with these names; a failed load reaches the Engine's fatal error.
    void install(Engine& engine) const;

    // The story's scenes in the order a player meets them, from <contentDir>/story.json
    // ({"story": ["MainMenu", ...]}), read after scan(). False, with one error naming the file
    // and line, when the file is missing or bad, lists no scene or a scene twice, or names a
    // scene that has no scene file.
    bool readStory(std::vector<std::string>& order, std::string& error) const;

  private:
    std::string contentDir_;
    std::vector<std::string> names_;
    std::map<std::string, std::string> files_;  // scene name -> file path
};

}  // namespace pf
