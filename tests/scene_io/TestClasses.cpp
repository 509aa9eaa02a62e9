/*
 * Binds the members of the test behaviours to the text names they are registered under, and
 * defines the class-wide statics. Field registrations also carry ranges, enum names and optional
 * marks, while Picky adds a check of its own. ClipLibrary answers clip lookups by name from its
 * two members for as long as it lives.
 */
#include "tests/scene_io/TestClasses.h"

namespace sceneio_test {

float Probe::Speed = 1;
int Waker::made = 0, Waker::freed = 0, Waker::awakes = 0, Waker::enables = 0, Waker::destroys = 0;

ClipLibrary::ClipLibrary() {
    // The lambda holds this and returns pointers to members, so neither the resolver nor a clip it
    // gave out may be used after the library is gone.
    SetAudioClipResolver([this](std::string_view n) -> AudioClip* {
        if (n == "creak") return &creak;
        if (n == "sting") return &sting;
        return nullptr;
    });
}

// Runs before the member clips are destroyed, so no lookup can reach a dead one.
ClipLibrary::~ClipLibrary() { SetAudioClipResolver(nullptr); }

PF_REGISTER(Lamp, [](ClassBuilder<Lamp>& c) {
    c.field("on", &Lamp::on).field("intensity", &Lamp::intensity);
    c.step("Switch", &Lamp::Switch);
});

PF_REGISTER(Probe, [](ClassBuilder<Probe>& c) {
    c.field("flag", &Probe::flag);
    c.field("count", &Probe::count);
    c.field("percent", &Probe::percent).range(0, 100);
    c.field("speed", &Probe::speed);
    c.field("volume", &Probe::volume).range(0, 1);
    c.field("label", &Probe::label);
    c.field("v2", &Probe::v2).field("v3", &Probe::v3).field("v4", &Probe::v4);
    c.field("tint", &Probe::tint);
    c.field("key", &Probe::key);
    c.field("mask", &Probe::mask);
    // Names follow the enumerators' order: "Scared" at index 1 is Mood::Scared, value 1.
    c.field("mood", &Probe::mood).enumNames({"Calm", "Scared", "Panicked"});
    c.field("target", &Probe::target).optional();
    c.field("anchor", &Probe::anchor).optional();
    c.field("lamp", &Probe::lamp).optional();
    c.field("onUse", &Probe::onUse);
    c.field("clip", &Probe::clip);
    c.field("numbers", &Probe::numbers);
    c.field("weights", &Probe::weights);
    c.field("words", &Probe::words);
    c.field("keys", &Probe::keys);
    c.field("stops", &Probe::stops).optional();
    c.field("lamps", &Probe::lamps);
    c.staticField("Speed", &Probe::Speed);
    c.step("Use", &Probe::Use);
});

// Leaving out optional(), which Probe's single references have, is what makes these required.
PF_REGISTER(Needy, [](ClassBuilder<Needy>& c) {
    c.field("must", &Needy::must);
    c.field("lamp", &Needy::lamp);
    c.field("path", &Needy::path);
});

PF_REGISTER(Solo, [](ClassBuilder<Solo>& c) { c.single(); });

PF_REGISTER(Waker, [](ClassBuilder<Waker>& c) { c.field("id", &Waker::id); });

PF_REGISTER(Picky, [](ClassBuilder<Picky>& c) {
    c.field("line", &Picky::line);
    // An empty result means the check passed.
    c.check([](Picky& p) -> std::string { return p.line.empty() ? "no line to say" : ""; });
});

PF_REGISTER(Gate, [](ClassBuilder<Gate>& c) { c.field("open", &Gate::open); });

}  // namespace sceneio_test
