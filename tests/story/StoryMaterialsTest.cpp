// Every shape of every story scene says what it is made of: bare colour is for tests and tools.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/scene_io/SceneCatalog.h"
#include "platform/graphics.h"

namespace {

using namespace pf;

TEST(StoryMaterials, EveryShapeOfEveryStorySceneSaysWhatItIsMadeOf) {
    setContentRoot("content");
    Engine engine;
    engine.log().setFile(nullptr);
    engine.installServices({"Renderer"});
    SceneCatalog catalog;
    std::string error;
    ASSERT_TRUE(catalog.scan("content", error)) << error;
    catalog.install(engine);
    std::vector<std::string> story;
    ASSERT_TRUE(catalog.readStory(story, error)) << error;
    int shapes = 0;
    for (const std::string& name : story) {
        std::unique_ptr<Scene> scene = catalog.load(name, error);
        ASSERT_TRUE(scene) << error;
        for (GameObject* o : scene->objects())
            for (MeshRenderer* r : o->GetComponents<MeshRenderer>()) {
                ++shapes;
                EXPECT_NE(r->material, MeshRenderer::Material::Plain) << name << ": " << o->path();
            }
    }
    EXPECT_GT(shapes, 300) << "the story's scenes were read";
}

}  // namespace
