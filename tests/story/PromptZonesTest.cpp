// Zones that offer a prompt lie further apart than the player is wide, in every story scene:
// one E (or one tap of the prompt) works one thing, and no two zones answer the same press.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "game/player/FirstPersonController.h"
#include "game/player/PromptZone.h"
#include "platform/physics.h"
#include "tests/support/StoryScenes.h"

namespace {

using namespace pf;

struct Footprint {
    std::string name;                                    // the volume's path
    float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};  // x and z, world metres
};

// The ground the volume's trigger boxes cover, as a box along the world's axes.
Footprint footprint(const GameObject& volume) {
    Footprint f{volume.path()};
    for (BoxCollider* c : volume.GetComponents<BoxCollider>()) {
        if (!c->isTrigger()) continue;
        Vec3 half = c->size() * 0.5f;
        for (int corner = 0; corner < 8; ++corner) {
            Vec3 at = volume.transform().TransformPoint(
                c->center() + Vec3(corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                                   corner & 4 ? half.z : -half.z));
            f.lo[0] = std::min(f.lo[0], at.x), f.hi[0] = std::max(f.hi[0], at.x);
            f.lo[1] = std::min(f.lo[1], at.z), f.hi[1] = std::max(f.hi[1], at.z);
        }
    }
    return f;
}

// Ground between two footprints along the axis that parts them most (negative: they overlap).
float apart(const Footprint& a, const Footprint& b) {
    return std::max({a.lo[0] - b.hi[0], b.lo[0] - a.hi[0], a.lo[1] - b.hi[1], b.lo[1] - a.hi[1]});
}

std::string describe(const Footprint& f) {
    char at[128];
    std::snprintf(at, sizeof at, " (x %.2f..%.2f, z %.2f..%.2f)", f.lo[0], f.hi[0], f.lo[1],
                  f.hi[1]);
    return f.name + at;
}

TEST(PromptZones, NoTwoOfAStorySceneAreWithinAPlayersWidthOfEachOther) {
    int zones = 0;
    ForEachStoryScene([&](const std::string& name, Scene& scene) {
        SCOPED_TRACE(name);
        float width = 0;
        std::vector<Footprint> feet;
        for (GameObject* o : scene.objects()) {
            if (o->GetComponent<FirstPersonController>())
                if (auto* mover = o->GetComponent<CharacterController>())
                    width = 2 * mover->radius();
            for (PromptZone* z : o->GetComponents<PromptZone>()) {
                if (!z->prompt()) continue;
                ++zones;
                const GameObject& v = z->volume();
                bool known = std::any_of(feet.begin(), feet.end(),
                                         [&](const Footprint& f) { return f.name == v.path(); });
                if (!known) feet.push_back(footprint(v));
            }
        }
        if (feet.empty()) return;
        ASSERT_GT(width, 0) << "a scene with prompts has a player";
        for (size_t i = 0; i < feet.size(); ++i)
            for (size_t j = i + 1; j < feet.size(); ++j)
                EXPECT_GT(apart(feet[i], feet[j]), width)
                    << describe(feet[i]) << " and " << describe(feet[j]);
    });
    EXPECT_GT(zones, 20) << "the story's prompts were found";
}

}  // namespace
