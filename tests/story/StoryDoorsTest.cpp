// Every door of the story reads as a door, and as shut when it is: a handle on each face of
// its panel, and a strip of light on the floor under it that the door shows only while shut.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/player/HingedDoor.h"
#include "platform/graphics.h"
#include "tests/support/StoryScenes.h"

namespace {

using namespace pf;

bool under(const Transform& t, const Transform& ancestor) {
    for (const Transform* p = &t; p; p = p->parent())
        if (p == &ancestor) return true;
    return false;
}

TEST(StoryDoors, EveryDoorHasAHandleOnEachFaceAndALightUnderItWhileShut) {
    int doors = 0;
    ForEachStoryScene([&](const std::string& name, Scene& scene) {
        for (GameObject* o : scene.objects())
            for (HingedDoor* door : o->GetComponents<HingedDoor>()) {
                ++doors;
                SCOPED_TRACE(name + ": " + o->path());
                ASSERT_NE(door->pivot, nullptr);
                Transform* front = door->pivot->Find("Handles/Front");
                Transform* back = door->pivot->Find("Handles/Back");
                ASSERT_TRUE(front && back) << "a handle on each face";
                float frontZ = door->pivot->InverseTransformPoint(front->position()).z;
                float backZ = door->pivot->InverseTransformPoint(back->position()).z;
                EXPECT_GT(frontZ, 0.04f);
                EXPECT_LT(backZ, -0.04f);
                ASSERT_NE(door->LightUnder, nullptr);
                const Transform& light = door->LightUnder->transform();
                EXPECT_TRUE(door->LightUnder->activeSelf()) << "the story's doors start shut";
                EXPECT_FALSE(under(light, *door->pivot)) << "it stays in the doorway";
                Vec3 at = o->transform().InverseTransformPoint(light.position());
                EXPECT_LT(std::abs(at.y), 0.05f) << "on the floor";
                EXPECT_LT(std::abs(at.z), 0.05f) << "in the doorway, under the panel";
                auto* glow = door->LightUnder->GetComponent<MeshRenderer>();
                ASSERT_NE(glow, nullptr);
                EXPECT_GT(glow->emission.r + glow->emission.g + glow->emission.b, 0.5f);
            }
    });
    // The kitchen's in both restaurant visits, two in the first warehouse, five in the second.
    EXPECT_EQ(doors, 9);
}

}  // namespace
