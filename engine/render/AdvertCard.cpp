#include "engine/render/AdvertCard.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace pf::render {

namespace {
constexpr Color kCover{0.02f, 0.02f, 0.03f, 1};
constexpr Color kCard{0.93f, 0.9f, 0.82f, 1};
constexpr Color kInk{0.1f, 0.1f, 0.12f, 1};
constexpr Color kClose{0.15f, 0.15f, 0.17f, 0.9f};

ui::DrawItem panel(Rect r, Color c) {
    ui::DrawItem d;
    d.rect = r;
    d.color = c;
    d.alpha = c.a;
    d.sortingOrder = 1 << 20;  // over every canvas
    return d;
}

ui::DrawItem label(Rect r, std::string_view text, float size, Color c) {
    ui::DrawItem d = panel(r, c);
    d.kind = ui::DrawItem::Kind::Text;
    d.text = text;
    d.fontSize = size;
    d.alignment = Text::Align::MiddleCenter;
    d.wrap = true;
    return d;
}
}  // namespace

bool AdvertCard::closeShows(const AdsService& ads) {
    return ads.showing() && ads.showingFor() >= ads.settings().closeAfter;
}

Rect AdvertCard::closeRect(int width, int height) {
    // A thumb-sized square in the top right corner, as phone adverts have it.
    float side = std::max(32.f, float(std::min(width, height)) * 0.08f);
    float margin = side * 0.4f;
    return {float(width) - side - margin, float(height) - side - margin, side, side};
}

const std::vector<ui::DrawItem>& AdvertCard::build(const AdsService& ads, int width, int height) {
    items_.clear();
    const AdsService::Showing* s = ads.showing();
    if (!s) {
        countdownShown_ = -1;
        return items_;
    }
    const float w = float(width), h = float(height), unit = std::min(w, h);
    items_.push_back(panel({0, 0, w, h}, kCover));
    Rect card{w * 0.15f, h * 0.2f, w * 0.7f, h * 0.6f};
    items_.push_back(panel(card, kCard));
    const bool rewarded = s->kind == AdsService::Kind::Rewarded;
    items_.push_back(label({card.x, card.y + card.height * 0.55f, card.width, card.height * 0.3f},
                           rewarded ? "Rewarded advert" : "Advertisement", unit * 0.09f, kInk));
    items_.push_back(label({card.x, card.y + card.height * 0.2f, card.width, card.height * 0.3f},
                           "A simulated advert. The game waits behind it.", unit * 0.04f, kInk));
    Rect close = closeRect(width, height);
    if (closeShows(ads)) {
        items_.push_back(panel(close, kClose));
        items_.push_back(label(close, "X", close.height * 0.6f, kCard));
    } else {
        int left = int(std::ceil(ads.settings().closeAfter - ads.showingFor()));
        if (left != countdownShown_) {
            countdownShown_ = left;
            countdown_ = "Close in " + std::to_string(std::max(1, left));
        }
        Rect where{close.x - close.width * 2, close.y, close.width * 3, close.height};
        items_.push_back(label(where, countdown_, close.height * 0.4f, kCard));
    }
    return items_;
}

bool AdvertCard::press(AdsService& ads, Vec2 at, int width, int height) {
    if (!ads.showing()) return false;
    // A press that misses, or comes too early, closes nothing but is still taken from the game.
    if (closeShows(ads) && closeRect(width, height).Contains(at)) ads.close();
    return true;
}

bool AdvertCard::escape(AdsService& ads) {
    if (!ads.showing()) return false;
    if (closeShows(ads)) ads.close();
    return true;
}

bool AdvertCard::handle(AdsService& ads, const SDL_Event& e, int windowW, int windowH, int width,
                        int height) {
    if (!ads.showing()) return false;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN: {
            // Window points to drawn pixels, origin at the bottom.
            Vec2 at{
                float(e.button.x) * float(width) / float(std::max(1, windowW)),
                float(height) - float(e.button.y) * float(height) / float(std::max(1, windowH))};
            return press(ads, at, width, height);
        }
        case SDL_FINGERDOWN:
            // SDL gives finger positions as 0 to 1 fractions from the top left, so the window size
            // is not needed.
            return press(ads, {e.tfinger.x * float(width), (1 - e.tfinger.y) * float(height)},
                         width, height);
        case SDL_KEYDOWN:
            return e.key.keysym.sym == SDLK_ESCAPE ? escape(ads) : true;
        case SDL_KEYUP:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
        case SDL_TEXTINPUT:
            return true;
        default:
            return false;  // window events, quitting
    }
}

}  // namespace pf::render
