// The player rig's crosshair as the content ships it, on the four screens players use: a light
// ring inside a dark one, both round the middle of the screen, so it shows on a bright wall and
// in the dark alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/scene_io/SceneLoader.h"
#include "engine/ui/UiSystem.h"
#include "game/player/FirstPersonController.h"
#include "platform/statics.h"
#include "platform/ui.h"

using namespace pf;

TEST(Crosshair, ALightRingInsideADarkOneAtTheMiddleOfEveryScreen) {
    struct Size {
        int w, h;
    };
    const Size sizes[] = {{1280, 720}, {2400, 1080}, {333, 777}, {320, 240}};
    for (const Size& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.w << "x" << size.h);
        pf::Statics::resetAll();
        Engine engine;
        setContentRoot("content");
        engine.log().setFile(nullptr);
        engine.installServices({"Renderer"});
        engine.service<InputSystem>()->setScreenSize(size.w, size.h);
        std::string error;
        auto scene = SceneLoader("content").loadText(
            R"({"scene": "Aim", "objects": [ { "prefab": "PlayerRig" } ]})", "Aim.json", error);
        ASSERT_NE(scene, nullptr) << error;
        engine.setScene(std::move(scene));
        engine.step(1.f / 60);

        std::vector<ui::DrawItem> rings;
        for (const ui::DrawItem& d : engine.service<UiSystem>()->drawList())
            if (d.object && (d.object->name == "Crosshair" || d.object->name == "Ring"))
                rings.push_back(d);
        ASSERT_EQ(rings.size(), 2u);
        const ui::DrawItem& dark = rings[0];  // drawn first, under the light one
        const ui::DrawItem& light = rings[1];
        EXPECT_EQ(dark.object->name, "Crosshair");
        for (const ui::DrawItem* d : {&dark, &light}) {
            EXPECT_EQ(d->shape, Image::Shape::Ring);
            EXPECT_GE(d->thickness, 1);
            EXPECT_NEAR(d->rect.x + d->rect.width / 2, size.w / 2.f, 0.01f);
            EXPECT_NEAR(d->rect.y + d->rect.height / 2, size.h / 2.f, 0.01f);
        }
        EXPECT_LT(dark.color.r + dark.color.g + dark.color.b, 0.3f);
        EXPECT_GT(light.color.r + light.color.g + light.color.b, 2.7f);
        // The dark line shows on both sides of the light one.
        const float darkOuter = dark.rect.width / 2, darkInner = darkOuter - dark.thickness;
        const float lightOuter = light.rect.width / 2, lightInner = lightOuter - light.thickness;
        EXPECT_GT(darkOuter, lightOuter);
        EXPECT_LT(darkInner, lightInner);
        pf::Statics::resetAll();
    }
}
