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
    c.field(PF_MEMBER(Lamp::on)).field(PF_MEMBER(Lamp::intensity));
    c.step(PF_MEMBER(Lamp::Switch));
});

PF_REGISTER(Probe, [](ClassBuilder<Probe>& c) {
    c.field(PF_MEMBER(Probe::flag));
    c.field(PF_MEMBER(Probe::count));
    c.field(PF_MEMBER(Probe::percent)).range(0, 100);
    c.field(PF_MEMBER(Probe::speed));
    c.field(PF_MEMBER(Probe::volume)).range(0, 1);
    c.field(PF_MEMBER(Probe::label));
    c.field(PF_MEMBER(Probe::v2)).field(PF_MEMBER(Probe::v3)).field(PF_MEMBER(Probe::v4));
    c.field(PF_MEMBER(Probe::tint));
    c.field(PF_MEMBER(Probe::key));
    c.field(PF_MEMBER(Probe::mask));
    c.field(PF_MEMBER(Probe::mood)).enumNames({"Calm", "Scared", "Panicked"});
    c.field(PF_MEMBER(Probe::target)).optional();
    c.field(PF_MEMBER(Probe::anchor)).optional();
    c.field(PF_MEMBER(Probe::lamp)).optional();
    c.field(PF_MEMBER(Probe::onUse));
    c.field(PF_MEMBER(Probe::clip));
    c.field(PF_MEMBER(Probe::numbers));
    c.field(PF_MEMBER(Probe::weights));
    c.field(PF_MEMBER(Probe::words));
    c.field(PF_MEMBER(Probe::keys));
    c.field(PF_MEMBER(Probe::stops)).optional();
    c.field(PF_MEMBER(Probe::lamps));
    c.staticField(PF_MEMBER(Probe::Speed));
    c.step(PF_MEMBER(Probe::Use));
});

PF_REGISTER(Needy, [](ClassBuilder<Needy>& c) {
    c.field(PF_MEMBER(Needy::must));
    c.field(PF_MEMBER(Needy::lamp));
    c.field(PF_MEMBER(Needy::path));
});

PF_REGISTER(Solo, [](ClassBuilder<Solo>& c) { c.single(); });

PF_REGISTER(Waker, [](ClassBuilder<Waker>& c) { c.field(PF_MEMBER(Waker::id)); });

PF_REGISTER(Picky, [](ClassBuilder<Picky>& c) {
    c.field(PF_MEMBER(Picky::line));
    c.check([](Picky& p) -> std::string { return p.line.empty() ? "no line to say" : ""; });
});

PF_REGISTER(Gate, [](ClassBuilder<Gate>& c) { c.field(PF_MEMBER(Gate::open)); });

}  // namespace sceneio_test
