#include "app/runner/ScriptPlayer.h"

namespace app {

using namespace pf;

ScriptPlayer::ScriptPlayer(Script script, Engine& engine)
    : script_(std::move(script)), engine_(engine), play_(engine) {
    play_.log.watch(script_);
    observer_ = engine_.log().addObserver(
        [this](LogLevel, std::string_view line) { play_.log.note(line, next_); });
}

ScriptPlayer::~ScriptPlayer() {
    play_.steering.stop();
    engine_.log().removeObserver(observer_);
}

ScriptPlayer::Status ScriptPlayer::beforeFrame() {
    while (status_ == Status::Running) {
        if (active_) {
            const Command& c = script_.commands[next_];
            if (auto tick = RowOf(c.op).tick) tick(play_, c);
            break;
        }
        if (next_ >= script_.commands.size()) {
            status_ = Status::Finished;
            break;
        }
        const Command& c = script_.commands[next_];
        const CommandRow& row = RowOf(c.op);
        play_.elapsed = 0;
        play_.frames = 0;
        if (!play_.input && row.needsInput) {
            fail("the engine has no input service");
            break;
        }
        settle(row.begin(play_, c));
        if (active_ && status_ == Status::Running) {
            if (row.tick) row.tick(play_, c);
            break;
        }
    }
    return status_;
}

void ScriptPlayer::afterFrame(float dt) {
    if (status_ != Status::Running) return;
    play_.lookout.look(engine_);
    if (!active_) return;
    play_.elapsed += dt;
    ++play_.frames;
    play_.lastDt = dt;
    const Command& c = script_.commands[next_];
    auto check = RowOf(c.op).check;
    settle(check ? check(play_, c) : Step::Done);
}

void ScriptPlayer::settle(Step step) {
    switch (step) {
        case Step::Done:
            return finish();
        case Step::Running:
            active_ = true;
            return;
        case Step::Failed:
            return fail(play_.why());
    }
}

void ScriptPlayer::interrupt(const std::string& why) {
    if (status_ != Status::Running) return;
    if (next_ >= script_.commands.size()) {
        status_ = Status::Finished;
        return;
    }
    fail(why);
}

void ScriptPlayer::finish() {
    play_.steering.stop();
    active_ = false;
    ++next_;
}

void ScriptPlayer::fail(const std::string& why) {
    play_.steering.stop();
    status_ = Status::Failed;
    const Command& c = script_.commands[next_];
    failure_ = "script:" + std::to_string(c.line) + ": " + c.source + ": " + why;
}

}  // namespace app
