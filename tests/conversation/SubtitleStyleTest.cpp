// The subtitle panel as the player chose it: its texts a size larger or two, its background as
// opaque as chosen, and back to the panel's own when the choices go back.
#include "game/conversation/SubtitleStyle.h"
#include "game/player/Accessibility.h"
#include "tests/support/GameWorld.h"

using namespace pf;

namespace {
struct Panel : GameWorld {
    Image* background = nullptr;
    Text *speaker = nullptr, *line = nullptr;
    SubtitleStyle* style = nullptr;
    Panel() : GameWorld("Talk", 0.02f) {
        GameObject* canvas = object("ConversationUI");
        add<Canvas>(canvas, "Canvas");
        GameObject* subtitle = object("Subtitle", canvas);
        background = add<Image>(subtitle, "Image");
        background->color = {0, 0, 0, 0.7f};
        speaker = add<Text>(object("Speaker", subtitle), "Text");
        speaker->fontSize = 34;
        line = add<Text>(object("Line", subtitle), "Text");
        line->fontSize = 40;
        style = add<SubtitleStyle>(canvas, "SubtitleStyle");
        style->Background = background;
        style->Texts = {speaker, line};
    }
};
}  // namespace

TEST(SubtitleStyle, SizeAndBackgroundAsChosen) {
    struct Case {
        int size;
        float background;  // below 0: nothing chosen
        int speakerSize, lineSize;
        float alpha;
    };
    const Case cases[] = {
        {0, -1, 34, 40, 0.7f}, {1, -1, 43, 50, 0.7f},   {2, 0, 51, 60, 0},
        {2, 1, 51, 60, 1},     {7, 0.4f, 51, 60, 0.4f},  // a stored size past the largest
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " " << c.background);
        Panel w;
        Accessibility::subtitleSize = c.size;
        Accessibility::subtitleBackground = c.background;
        w.frame();
        EXPECT_EQ(w.speaker->fontSize, c.speakerSize);
        EXPECT_EQ(w.line->fontSize, c.lineSize);
        EXPECT_FLOAT_EQ(w.background->color.a, c.alpha);
    }
}

TEST(SubtitleStyle, AChangeMidTalkIsAppliedAndUndone) {
    Panel w;
    w.frame();
    Accessibility::subtitleSize = 2;
    Accessibility::subtitleBackground = 0.2f;
    w.frame();
    EXPECT_EQ(w.line->fontSize, 40) << "applied only once told of a change";
    Accessibility::Changed();
    w.frame();
    EXPECT_EQ(w.line->fontSize, 60);
    EXPECT_FLOAT_EQ(w.background->color.a, 0.2f);
    // Back to the panel's own: sizes from the scene, not from the larger ones.
    Accessibility::subtitleSize = 0;
    Accessibility::subtitleBackground = -1;
    Accessibility::Changed();
    w.frame();
    EXPECT_EQ(w.speaker->fontSize, 34);
    EXPECT_EQ(w.line->fontSize, 40);
    EXPECT_FLOAT_EQ(w.background->color.a, 0.7f);
}
