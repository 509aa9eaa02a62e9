// Scene files (content/scenes/**/*.json) and prefabs (content/prefabs/<Name>.json) into an
// asleep pf::Scene, ready for Engine::setScene; the Engine wakes it. A load either succeeds
// whole or returns null with one error "<file>:<line>: <object>: <Component>.<field>: <what>",
// and nothing of the partial scene has woken.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Scene.h"

namespace pf {

class AudioClip;

// Deeper object hierarchies are refused (each level is a child of the one above).
constexpr int kMaxSceneDepth = 256;
// More objects than this in one scene (prefabs expanded) are refused.
constexpr size_t kMaxSceneObjects = 100000;

class SceneLoader {
  public:
    // Prefabs are read from <contentDir>/prefabs; an empty folder means in-memory ones only.
    explicit SceneLoader(std::string contentDir = {});

    // A prefab held in memory (tests, fuzzing); found before the prefab folder.
    void addPrefab(std::string name, std::string json);

    std::unique_ptr<Scene> loadFile(const std::string& path, std::string& error) const;
    // `fileName` is what messages call the text.
    std::unique_ptr<Scene> loadText(std::string_view json, const std::string& fileName,
                                    std::string& error) const;

    // How messages name a file of the content folder ("content/scenes/Yard.json"), so logs
    // read the same on every machine.
    std::string displayName(const std::string& path) const;
    const std::string& contentDir() const { return contentDir_; }

  private:
    friend class SceneBuild;
    bool readPrefab(const std::string& name, std::string& text, std::string& file,
                    std::string& error) const;

    std::string contentDir_;
    std::map<std::string, std::string, std::less<>> memoryPrefabs_;
};

// A scene from text with in-memory prefabs only (the fuzz target, tests).
std::unique_ptr<Scene> LoadSceneFromString(std::string_view json, std::string& error);

// Clip fields name clips of the content. They resolve through pf::Audio::FindClip when the
// audio module is part of the program; a resolver set here (tests) goes first. Null restores
// the default.
void SetAudioClipResolver(std::function<AudioClip*(std::string_view)> resolver);

// A content file's text. False when it is missing or no regular file (a pipe is never waited
// on); `why`, when given, then says what it is or what went wrong (empty when missing).
bool ReadWholeFile(const std::string& path, std::string& text, std::string* why = nullptr);

}  // namespace pf
