// Every scene of the story, loaded as the game loads it (not yet started), in the order a player
// meets them: for the content checks that go over the whole story.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/scene_io/SceneCatalog.h"

// Calls `each` with the name of every story scene and the scene; one that does not load fails.
inline void ForEachStoryScene(const std::function<void(const std::string&, pf::Scene&)>& each) {
    pf::setContentRoot("content");
    pf::Engine engine;
    engine.log().setFile(nullptr);
    engine.installServices({"Renderer"});
    pf::SceneCatalog catalog;
    std::string error;
    ASSERT_TRUE(catalog.scan("content", error)) << error;
    catalog.install(engine);
    std::vector<std::string> story;
    ASSERT_TRUE(catalog.readStory(story, error)) << error;
    for (const std::string& name : story) {
        std::unique_ptr<pf::Scene> scene = catalog.load(name, error);
        ASSERT_TRUE(scene) << name << ": " << error;
        each(name, *scene);
    }
}
