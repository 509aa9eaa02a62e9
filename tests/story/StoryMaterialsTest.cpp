// Every shape of every story scene says what it is made of: bare colour is for tests and tools.
#include <gtest/gtest.h>

#include <string>

#include "platform/graphics.h"
#include "tests/support/StoryScenes.h"

namespace {

using namespace pf;

TEST(StoryMaterials, EveryShapeOfEveryStorySceneSaysWhatItIsMadeOf) {
    int shapes = 0;
    ForEachStoryScene([&](const std::string& name, Scene& scene) {
        for (GameObject* o : scene.objects())
            for (MeshRenderer* r : o->GetComponents<MeshRenderer>()) {
                ++shapes;
                EXPECT_NE(r->material, MeshRenderer::Material::Plain) << name << ": " << o->path();
            }
    });
    EXPECT_GT(shapes, 300) << "the story's scenes were read";
}

}  // namespace
