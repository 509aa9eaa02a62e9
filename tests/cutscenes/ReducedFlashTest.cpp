// Fewer flashes: the alarm's pulse kept a quarter as bright and warm, a scare's white-out kept
// to a faint veil; as the game plays without the choice, both stay as they are.
#include "game/cutscenes/FlashDimmer.h"
#include "game/cutscenes/FlashingAlarm.h"
#include "game/player/Accessibility.h"
#include "platform/postfx.h"
#include "tests/cutscenes/Cutscenes.h"

using namespace pf;

TEST(ReducedFlashes, TheAlarmPulsesAQuarterAsHard) {
    struct Case {
        bool reduced;
        float exposure, temperature;  // at the loudest end of the pulse
    };
    const Case cases[] = {{false, 7, 140}, {true, 4, 35}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reduced);
        Cutscene w;
        Accessibility::reduceFlashes = c.reduced;
        GameObject* o = w.object("Alarm");
        auto* alarm = w.add<FlashingAlarm>(o, "FlashingAlarm");
        alarm->PPV = w.add<PostProcessVolume>(o, "PostProcessVolume");
        alarm->AlarmSpeed = 100;  // one pulse unit a frame
        w.frame();
        alarm->StartAlarm();
        w.frame();  // the calm end
        const PostProfile::ColorGrading& g = alarm->PPV->profile.colorGrading;
        EXPECT_FLOAT_EQ(g.postExposure, 3);
        EXPECT_FLOAT_EQ(g.temperature, 0);
        w.frame(4);  // up to the loudest
        EXPECT_NEAR(g.postExposure, c.exposure, 1e-4f);
        EXPECT_NEAR(g.temperature, c.temperature, 1e-3f);
    }
}

TEST(ReducedFlashes, AWhiteOutIsKeptFaintFromTheMomentItShows) {
    struct Case {
        bool reduced;
        float alpha;  // what the animation (or the scene) gives the picture
        float shown;
    };
    const Case cases[] = {
        {false, 0.95f, 0.95f}, {true, 0.95f, 0.25f}, {true, 0.1f, 0.1f}, {true, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.reduced << " " << c.alpha);
        Cutscene w;
        Accessibility::reduceFlashes = c.reduced;
        GameObject* flash = w.object("Flash");
        auto* picture = w.add<Image>(flash, "Image");
        w.add<FlashDimmer>(flash, "FlashDimmer");
        picture->color.a = c.alpha;
        flash->SetActive(false);
        w.frame();
        // Shown by a scare in the middle of a frame: dim before anything draws it.
        flash->SetActive(true);
        EXPECT_FLOAT_EQ(picture->color.a, c.shown);
        // Every frame after the animation has set it again.
        picture->color.a = c.alpha;
        w.frame();
        EXPECT_FLOAT_EQ(picture->color.a, c.shown);
    }
}

TEST(ReducedFlashes, ADimmerWithoutAPictureSaysSo) {
    Cutscene w;
    w.add<FlashDimmer>(w.object("Flash"), "FlashDimmer");
    w.frame();
    ASSERT_EQ(w.warnings.size(), 1u);
    EXPECT_EQ(w.warnings[0], "FlashDimmer on \"Flash\" has no picture");
}
