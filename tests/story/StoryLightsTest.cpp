// Every lamp of every story scene shows where its light comes from: a glowing tube, bulb, sign
// or screen beside it. The sky, the player's torch and the warm pool a marker adds are the
// only lights with no source of their own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/player/FirstPersonController.h"
#include "platform/components.h"
#include "platform/graphics.h"
#include "tests/support/StoryScenes.h"

namespace {

using namespace pf;

// How far a lamp's light may sit from the glowing shape that shows it (a sign or a lit window
// spills its light about a metre into the room).
constexpr float kSourceReach = 1.2f;

bool glows(const MeshRenderer& r) { return r.emission.r + r.emission.g + r.emission.b > 0.1f; }

// The world box round a shape, as centre and half size.
struct Box {
    Vec3 centre, half;
    float distanceTo(const Vec3& p) const {
        return glm::length(glm::max(glm::abs(p - centre) - half, Vec3(0)));
    }
};

Box boxOf(const MeshRenderer& r) {
    Vec3 local(0.5f);
    if (r.shape == MeshRenderer::Shape::Cylinder || r.shape == MeshRenderer::Shape::Capsule)
        local.y = 1;
    else if (r.shape == MeshRenderer::Shape::Plane)
        local = {5, 0, 5};
    const glm::mat4 m = r.transform().localToWorld();
    const Vec3 half = glm::abs(Vec3(m[0])) * local.x + glm::abs(Vec3(m[1])) * local.y +
                      glm::abs(Vec3(m[2])) * local.z;
    return {Vec3(m[3]), half};
}

bool carriedByThePlayer(const GameObject& o) {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (t->gameObject().GetComponent<FirstPersonController>()) return true;
    return false;
}

bool marksSomething(const GameObject& o) {
    const Outline* outline = o.GetComponent<Outline>();
    return outline && outline->target;
}

TEST(StoryLights, EveryLampOfEveryStorySceneHasAGlowingSourceBesideIt) {
    int lamps = 0;
    ForEachStoryScene([&](const std::string& name, Scene& scene) {
        std::vector<Box> sources;
        for (GameObject* o : scene.objects())
            for (MeshRenderer* r : o->GetComponents<MeshRenderer>())
                if (glows(*r)) sources.push_back(boxOf(*r));
        for (GameObject* o : scene.objects())
            for (Light* l : o->GetComponents<Light>()) {
                if (l->type == Light::Type::Directional || carriedByThePlayer(*o) ||
                    marksSomething(*o))
                    continue;
                ++lamps;
                const Vec3 at = o->transform().position();
                bool shown = false;
                for (const Box& s : sources) shown = shown || s.distanceTo(at) <= kSourceReach;
                EXPECT_TRUE(shown) << name << ": " << o->path() << " lights the room from nothing";
            }
    });
    EXPECT_GT(lamps, 40) << "the story's lamps were read";
}

}  // namespace
