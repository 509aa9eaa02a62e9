/*
 * Feeds random input to a running game and moves it through the story's scenes until time is up or
 * something fails. Before a frame the input half draws from one seeded generator and presses,
 * drags or clicks; after it the other half adds up game time, notices scene changes and decides
 * whether to load another scene. Both share the record of what is held down, which has to match
 * what the input system was told. A log observer fills in the failure text from outside this
 * cycle, and afterFrame turns it into a stop.
 */
#include "app/runner/Monkey.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/components.h"
#include "platform/ui.h"

namespace app {

using namespace pf;

namespace {

// The keys a player of the story uses, the menus' arrows and a few beside them.
constexpr Key kKeys[] = {
    Key::W,          Key::A,           Key::S,      Key::D,       Key::E,         Key::Space,
    Key::LeftShift,  Key::LeftControl, Key::Escape, Key::UpArrow, Key::DownArrow, Key::LeftArrow,
    Key::RightArrow, Key::Return,      Key::Alpha1, Key::Alpha2,  Key::Tab,       Key::Backspace};
constexpr int kStickFinger = 9;  // apart from the three loose fingers (1..3)

}  // namespace

Memory ReadMemory() {
    Memory m;
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return m;
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
        // The label is six characters long, and atol skips the blanks after it and stops at the
        // unit, so "VmHWM:   5120 kB" gives 5120.
        if (std::strncmp(line, "VmHWM:", 6) == 0) m.peakKb = std::atol(line + 6);
        if (std::strncmp(line, "VmRSS:", 6) == 0) m.nowKb = std::atol(line + 6);
    }
    std::fclose(f);
    return m;
}

Monkey::Monkey(Engine& engine, std::vector<std::string> story, const Settings& settings)
    : engine_(engine),
      story_(std::move(story)),
      seen_(story_.size(), false),
      settings_(settings),
      state_(settings.seed) {
    // A null input service is tolerated: beforeFrame then does nothing, while scenes still change
    // on the stall timer.
    input_ = engine_.service<InputSystem>();
    observer_ = engine_.log().addObserver([this](LogLevel level, std::string_view line) {
        // The first error wins. Later ones are often its consequences and would hide the cause.
        if (level != LogLevel::Error || !failure_.empty()) return;
        char when[32];
        std::snprintf(when, sizeof when, "%.1f", engine_.time().unscaledTime);
        failure_ = "error logged in \"" + engine_.scene().name() + "\" after " + when +
                   " s: " + std::string(line);
    });
}

// The observer captures this object, so it must be gone from the log before the object is.
Monkey::~Monkey() { engine_.log().removeObserver(observer_); }

uint64_t Monkey::next() {
    // The state moves on by a fixed odd step and the lines below mix a copy of it. The order of
    // draws is part of what a seed reproduces, so an added or removed call changes everything that
    // follows it.
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

Vec2 Monkey::anywhere() {
    return {unit() * float(engine_.screenWidth), unit() * float(engine_.screenHeight)};
}

void Monkey::beforeFrame() {
    if (!input_) return;
    keys();
    pointer();
    fingers();
    stick();
    widgets();
}

void Monkey::keys() {
    // One frame in 12 on average toggles one of 18 keys, so a given key changes about every 216
    // frames and several can be down together.
    if (!chance(12)) return;
    Key k = kKeys[next() % std::size(kKeys)];
    auto it = std::find(held_.begin(), held_.end(), k);
    if (it == held_.end()) {
        input_->keyDown(k);
        held_.push_back(k);
    } else {
        input_->keyUp(k);
        held_.erase(it);
    }
}

void Monkey::pointer() {
    if (chance(6)) input_->pointerMove(anywhere());
    if (chance(8)) input_->pointerDelta({(unit() - 0.5f) * 80, (unit() - 0.5f) * 40});
    if (chance(40)) {
        pointerHeld_ = !pointerHeld_;
        if (pointerHeld_)
            input_->pointerDown(0);
        else
            input_->pointerUp(0);
    }
}

void Monkey::fingers() {
    for (int i = 0; i < 3; ++i) {
        if (chance(50)) {
            fingerDown_[i] = !fingerDown_[i];
            if (fingerDown_[i]) {
                finger_[i] = anywhere();
                input_->touchDown(i + 1, finger_[i]);
            } else {
                input_->touchUp(i + 1);
            }
        } else if (fingerDown_[i] && chance(3)) {
            // A drag: the look half turns the view.
            finger_[i].x =
                std::clamp(finger_[i].x + (unit() - 0.5f) * 60, 0.f, float(engine_.screenWidth));
            finger_[i].y =
                std::clamp(finger_[i].y + (unit() - 0.5f) * 30, 0.f, float(engine_.screenHeight));
            input_->touchMove(i + 1, finger_[i]);
        }
    }
}

void Monkey::stick() {
    // While a push lasts nothing else happens here; the count reaching zero lifts the finger, and
    // a new push can begin on a later frame at the earliest.
    if (stickFrames_ > 0) {
        if (--stickFrames_ == 0) input_->touchUp(kStickFinger);
        return;
    }
    if (!chance(90)) return;
    Joystick* found = nullptr;
    for (GameObject* o : engine_.scene().objects())
        if (o->alive() && o->activeInHierarchy())
            if (auto* j = o->GetComponent<Joystick>()) {
                found = j;
                break;
            }
    if (!found) return;
    auto* rect = found->gameObject().GetComponent<RectTransform>();
    if (!rect) return;
    Rect r = rect->screenRect();
    Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
    float angle = unit() * 6.2831853f;
    float reach = 0.5f + unit() * 0.5f;
    input_->touchDown(kStickFinger, centre);
    // The finger lands in the middle and then moves out by 0.5 to 1 times half the shorter side.
    // For a 200 by 100 stick and a reach of 0.8 that is 0.8 * 100 * 0.5 = 40 pixels.
    input_->touchMove(kStickFinger, centre + Vec2(std::cos(angle), std::sin(angle)) *
                                                 (reach * std::min(r.width, r.height) * 0.5f));
    // Gives 30 to 179 frames of push.
    stickFrames_ = 30 + int(next() % 150);
}

void Monkey::widgets() {
    if (!chance(45)) return;
    std::vector<Selectable*> open;
    for (GameObject* o : engine_.scene().objects()) {
        if (!o->alive() || !o->activeInHierarchy()) continue;
        for (auto& c : o->components()) {
            auto* s = c->alive() ? dynamic_cast<Selectable*>(c.get()) : nullptr;
            if (!s || !s->canBeClicked()) continue;
            // A tap lands on whatever is on top.
            if (auto* rect = o->GetComponent<RectTransform>()) {
                Rect r = rect->screenRect();
                // A widget whose centre is covered by another object is left out, since a player
                // could not tap it there.
                if (UI::HitTest({r.x + r.width / 2, r.y + r.height / 2}) != o) continue;
            }
            open.push_back(s);
        }
    }
    if (open.empty()) return;
    Selectable* s = open[next() % open.size()];
    // The choice goes straight to the widget instead of through the pointer. A drop-down without
    // options is passed over, as the modulo below would divide by zero.
    if (auto* b = dynamic_cast<Button*>(s))
        b->Click();
    else if (auto* t = dynamic_cast<Toggle*>(s))
        t->Click();
    else if (auto* sl = dynamic_cast<Slider*>(s))
        sl->setValue(sl->minValue + unit() * (sl->maxValue - sl->minValue));
    else if (auto* d = dynamic_cast<Dropdown*>(s); d && !d->options.empty())
        d->setValue(int(next() % d->options.size()));
}

void Monkey::letGo() {
    // The records are cleared along with the releases. If a flag stayed set, the next toggle would
    // send a release for something already up.
    for (Key k : held_) input_->keyUp(k);
    held_.clear();
    if (pointerHeld_) input_->pointerUp(0);
    pointerHeld_ = false;
    for (int i = 0; i < 3; ++i)
        if (fingerDown_[i]) input_->touchUp(i + 1);
    std::fill(std::begin(fingerDown_), std::end(fingerDown_), false);
    if (stickFrames_ > 0) input_->touchUp(kStickFinger);
    stickFrames_ = 0;
}

void Monkey::loadNext(const std::string& why) {
    // The next story scene after this one that this round has not seen; a new round when
    // every one has been seen.
    const size_t n = story_.size();
    size_t from =
        size_t(std::find(story_.begin(), story_.end(), engine_.scene().name()) - story_.begin());
    if (from >= n) from = n - 1;  // not a story scene: from the top
    size_t to = n;
    // Looks forward from the current scene and wraps round. With three scenes, the current one at
    // index 1 and 0 and 1 seen, k = 1 finds index 2. The caller makes sure the story is not empty,
    // as the modulo needs.
    for (size_t k = 1; k <= n && to == n; ++k)
        if (!seen_[(from + k) % n]) to = (from + k) % n;
    if (to == n) {
        std::fill(seen_.begin(), seen_.end(), false);
        if (from < n) seen_[from] = true;
        to = (from + 1) % n;
    }
    engine_.log().write(LogLevel::Info, "[monkey] " + why + ": on to \"" + story_[to] + "\"");
    if (input_) letGo();
    ++forced_;
    // An error logged during the load has already set the failure through the observer, and that
    // text is kept.
    if (!engine_.loadSceneNow(story_[to]) && failure_.empty())
        failure_ = "\"" + story_[to] + "\" does not load: " + engine_.fatalError();
}

bool Monkey::afterFrame(float dt) {
    played_ += dt;
    inScene_ += dt;
    if (!failure_.empty()) return false;
    if (!engine_.fatalError().empty()) {
        failure_ = engine_.fatalError();
        return false;
    }
    if (engine_.scene().name() != scene_) {
        scene_ = engine_.scene().name();
        ++scenes_;
        engine_.log().write(LogLevel::Info, "[monkey] in \"" + scene_ + "\"");
        // Only a scene this round has not seen counts as getting somewhere: a menu's way
        // back to the start does not.
        auto at = std::find(story_.begin(), story_.end(), scene_);
        if (at != story_.end() && !seen_[size_t(at - story_.begin())]) {
            seen_[size_t(at - story_.begin())] = true;
            inScene_ = 0;
        }
    }
    // The small slack lets a sum of rounded steps that ends a hair under the limit count as
    // reaching it.
    if (played_ + 1e-9 >= settings_.seconds) return false;
    if (story_.empty()) return true;
    if (engine_.quitRequested()) {
        // The player answered the last question, or pressed a menu's quit: a soak goes on.
        engine_.cancelQuit();
        loadNext("the game quit in \"" + scene_ + "\"");
        inScene_ = 0;
    } else if (inScene_ >= settings_.stall) {
        loadNext("no new scene for " + std::to_string(long(inScene_)) + " s, in \"" + scene_ +
                 "\"");
        inScene_ = 0;
    }
    // loadNext may just have set a failure, and this ends the run in the same frame.
    return failure_.empty();
}

}  // namespace app
