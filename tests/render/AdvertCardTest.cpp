// The window's advert card: it covers the screen while an advert is up, offers its close
// control only after a few seconds, takes every press meanwhile, and closes on the control.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ads/AdsService.h"
#include "engine/core/Engine.h"
#include "engine/render/AdvertCard.h"
#include "platform/ads.h"

using namespace pf;

namespace {

// Starts each test with one interstitial loaded and nothing on show. The card is handed the
// service with each call, so a test can drive the two separately and then compare them.
struct CardWorld {
    Engine engine;
    AdsService* ads = nullptr;
    render::AdvertCard card;
    CardWorld() {
        engine.log().setFile(nullptr);
        engine.installServices({"Renderer"});
        engine.setScene(std::make_unique<Scene>("Card"));
        ads = engine.service<AdsService>();
        AdsService::Settings s;
        // The advert must not end by itself, or a test could not tell a close made through the
        // card from one made by the clock.
        s.closesItself = false;
        s.closeAfter = 3;
        ads->configure(s);
        Ads::SetSdkKey("card-test-key-0001");
        Ads::Initialize();
        Ads::LoadInterstitial("card-inter");
        // Leaves a second of engine time between asking for the load and any show; the rewarded
        // test waits as long after its own load.
        frames(2);
    }
    // A step is half a second, so the three-second wait for the close control takes six of them.
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(0.5f);
    }
    // Rebuilds the card from the service's present state and keeps its text items in draw order,
    // copied into strings that outlive the next build.
    std::vector<std::string> texts() {
        std::vector<std::string> out;
        for (const ui::DrawItem& d : card.build(*ads, 800, 600))
            if (d.kind == ui::DrawItem::Kind::Text) out.emplace_back(d.text);
        return out;
    }
};

using Texts = std::vector<std::string>;

TEST(AdvertCard, NothingWhileNoAdvertIsUp) {
    CardWorld w;
    EXPECT_TRUE(w.card.build(*w.ads, 800, 600).empty());
    EXPECT_FALSE(w.card.press(*w.ads, {400, 300}, 800, 600)) << "the game gets the press";
    EXPECT_FALSE(w.card.escape(*w.ads));
}

TEST(AdvertCard, CoversTheScreenAndOffersItsCloseAfterThreeSeconds) {
    CardWorld w;
    Ads::ShowInterstitial("card-inter");
    const std::vector<ui::DrawItem>& items = w.card.build(*w.ads, 800, 600);
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.front().rect.width, 800);
    EXPECT_EQ(items.front().rect.height, 600);
    EXPECT_EQ(items.front().color.a, 1) << "the game does not show through";

    const Rect close = render::AdvertCard::closeRect(800, 600);
    const Vec2 onClose{close.x + close.width / 2, close.y + close.height / 2};
    struct Step {
        int frames;  // half seconds before this row (each row ends with one more)
        Texts shown;
        bool pressCloses;
    };
    const Step steps[] = {
        {0,
         {"Advertisement", "A simulated advert. The game waits behind it.", "Close in 3"},
         false},
        {1,
         {"Advertisement", "A simulated advert. The game waits behind it.", "Close in 2"},
         false},
        {3, {"Advertisement", "A simulated advert. The game waits behind it.", "X"}, true},
    };
    for (const Step& s : steps) {
        w.frames(s.frames);
        SCOPED_TRACE(w.ads->showingFor());
        EXPECT_EQ(w.texts(), s.shown);
        EXPECT_TRUE(w.card.press(*w.ads, {20, 20}, 800, 600)) << "the card takes every press";
        EXPECT_TRUE(w.card.press(*w.ads, onClose, 800, 600));
        w.frames(1);
        EXPECT_EQ(w.ads->showing() == nullptr, s.pressCloses);
        if (s.pressCloses) break;
    }
    EXPECT_TRUE(w.card.build(*w.ads, 800, 600).empty());
}

TEST(AdvertCard, EscapeClosesOnlyOnceTheControlShows) {
    CardWorld w;
    Ads::LoadRewarded("card-rewarded");
    w.frames(2);
    Ads::ShowRewarded("card-rewarded");
    EXPECT_EQ(w.texts().front(), "Rewarded advert");
    // Escape is taken half a second too early as well: it returns true, yet the advert must stay.
    EXPECT_TRUE(w.card.escape(*w.ads));
    w.frames(1);
    ASSERT_NE(w.ads->showing(), nullptr) << "too early";
    // With the step before, this makes seven steps, 3.5 seconds, which is past the delay of 3.
    w.frames(6);
    EXPECT_TRUE(w.card.escape(*w.ads));
    w.frames(1);
    EXPECT_EQ(w.ads->showing(), nullptr);
}

TEST(AdvertCard, AWindowsEventsGoToTheCardWhileItIsUp) {
    // A window of 400 x 300 points drawn at 800 x 600 pixels (a high-density screen).
    auto mouse = [](Uint32 type, int x, int y) {
        // The mouse motion row is made here too: in SDL 2 the motion and button events hold x and
        // y at the same offsets.
        SDL_Event e{};
        e.type = type;
        e.button.x = x;
        e.button.y = y;
        return e;
    };
    auto key = [](Uint32 type, SDL_Keycode sym) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        return e;
    };
    // SDL gives finger positions as fractions of the window from 0 to 1, so the rows divide window
    // points by 400 and 300.
    auto finger = [](float x, float y) {
        SDL_Event e{};
        e.type = SDL_FINGERDOWN;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    };
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // The close square's centre in window points, from the top left.
    const Rect close = render::AdvertCard::closeRect(800, 600);
    // Two pixels make one point, and the card's y counts up from the bottom while SDL's counts
    // down from the top. A centre at pixel height 560 would be (600 - 560) / 2 = 20 points down.
    const int cx = int((close.x + close.width / 2) / 2),
              cy = int((600 - close.y - close.height / 2) / 2);
    struct Case {
        const char* name;
        SDL_Event event;
        bool afterClose;  // sent once the close control shows
        bool taken;       // the game does not see it
        bool closes;
    };
    const Case cases[] = {
        {"a click anywhere", mouse(SDL_MOUSEBUTTONDOWN, 40, 150), true, true, false},
        {"a click on the X before it shows", mouse(SDL_MOUSEBUTTONDOWN, cx, cy), false, true,
         false},
        {"a click on the X", mouse(SDL_MOUSEBUTTONDOWN, cx, cy), true, true, true},
        {"a finger on the X", finger(float(cx) / 400, float(cy) / 300), true, true, true},
        {"a finger elsewhere", finger(0.5f, 0.5f), true, true, false},
        {"a key", key(SDL_KEYDOWN, SDLK_e), true, true, false},
        {"Escape", key(SDL_KEYDOWN, SDLK_ESCAPE), true, true, true},
        {"Escape too early", key(SDL_KEYDOWN, SDLK_ESCAPE), false, true, false},
        {"a key let go", key(SDL_KEYUP, SDLK_e), true, true, false},
        {"mouse motion", mouse(SDL_MOUSEMOTION, 10, 10), true, true, false},
        {"quitting", quit, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each row, because some rows close their advert and the time shown must
        // start from zero.
        CardWorld w;
        EXPECT_FALSE(w.card.handle(*w.ads, c.event, 400, 300, 800, 600)) << "nothing is up";
        Ads::ShowInterstitial("card-inter");
        // Seven steps are 3.5 seconds, past the delay; the "too early" rows send their event at 0
        // seconds.
        if (c.afterClose) w.frames(7);
        EXPECT_EQ(w.card.handle(*w.ads, c.event, 400, 300, 800, 600), c.taken);
        w.frames(1);
        EXPECT_EQ(w.ads->showing() == nullptr, c.closes);
    }
}

}  // namespace
