// The simulated SDK's advert as a window shows it: a full-screen card over the game, and after
// a few seconds a close control. While it is up the card takes the player's presses; the game
// keeps running underneath.
#pragma once

#include <string>
#include <vector>

#include "engine/ads/AdsService.h"

union SDL_Event;
#include "engine/ui/UiDraw.h"

namespace pf::render {

class AdvertCard {
  public:
    // What to paint over a `width` x `height` screen now; empty while no advert is up.
    const std::vector<ui::DrawItem>& build(const AdsService& ads, int width, int height);
    // A press at screen pixel `at` (origin bottom-left) while an advert is up: on the close
    // control, once it shows, the advert closes. True when the card took the press.
    bool press(AdsService& ads, Vec2 at, int width, int height);
    // Escape, once the close control shows, closes it too. True when the card took the key.
    bool escape(AdsService& ads);
    // A window's input event while an advert is up: presses go to the card, everything else of
    // the player's is held back from the game. `windowW` x `windowH` are the event's points,
    // `width` x `height` the drawn pixels. True when the game must not see the event.
    bool handle(AdsService& ads, const SDL_Event& e, int windowW, int windowH, int width,
                int height);
    static bool closeShows(const AdsService& ads);
    static Rect closeRect(int width, int height);  // the close control's square

  private:
    std::vector<ui::DrawItem> items_;
    std::string countdown_;  // "Close in 3"; the draw items point into it
    int countdownShown_ = -1;
};

}  // namespace pf::render
