// Input scripts from anywhere: the parser must answer every text with a script or one clear
// error, each command must write a line that reads back as the same command, and a parsed
// script must play against a scene without harm (frames are capped, so a long wait only costs
// its cap).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/runner/Script.h"
#include "app/runner/ScriptPlayer.h"
#include "engine/core/ClassTable.h"
#include "engine/core/Engine.h"
#include "platform/graphics.h"
#include "platform/registry.h"

namespace {

constexpr int kMaxFrames = 120;

std::unique_ptr<pf::Scene> yard() {
    auto s = std::make_unique<pf::Scene>("Yard");
    pf::GameObject* player = s->createObject("Player");
    player->tag = "Player";
    pf::GameObject* head = s->createObject("Head", &player->transform());
    head->transform().setLocalPosition({0, 1.6f, 0});
    s->addComponent(*head, *pf::Registry::find("Camera"));
    pf::GameObject* door = s->createObject("BackDoor");
    door->transform().setLocalPosition({3, 0, 4});
    s->createObject("Child", &door->transform());
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    app::Script script;
    app::ParseError error;
    if (!app::ParseScript(text, script, error)) {
        // A refusal always names its line.
        if (error.message.rfind("script:", 0) != 0) __builtin_trap();
        return 0;
    }
    // Every command, written as a script line by its row, reads back as the same command: what
    // the desktop records is what a replay plays.
    for (const app::Command& c : script.commands) {
        app::Script again;
        app::ParseError againError;
        if (!app::ParseScript(app::FormatCommand(c), again, againError) ||
            again.commands.size() != 1)
            __builtin_trap();
        const app::Command& b = again.commands[0];
        bool same = b.op == c.op && b.key == c.key && b.duration.seconds == c.duration.seconds &&
                    b.duration.frames == c.duration.frames &&
                    b.within.seconds == c.within.seconds && b.within.frames == c.within.frames &&
                    b.point == c.point && b.number == c.number && b.amount == c.amount &&
                    b.target == c.target && b.compare == c.compare && b.value == c.value;
        if (!same) __builtin_trap();
    }
    // Loads of other scenes are refused by name; the yard is all there is.
    pf::Engine engine;
    engine.log().setFile(nullptr);
    engine.installServices({"Renderer"});
    engine.setSceneFactory({"Yard"}, [](const std::string&, std::string&) { return yard(); });
    engine.setScene(yard());
    app::ScriptPlayer player(std::move(script), engine);
    for (int f = 0; f < kMaxFrames; ++f) {
        if (player.beforeFrame() != app::ScriptPlayer::Status::Running) break;
        engine.step(1.f / 60);
        player.afterFrame(1.f / 60);
        if (engine.quitRequested()) break;
    }
    if (player.status() == app::ScriptPlayer::Status::Failed &&
        player.failure().rfind("script:", 0) != 0)
        __builtin_trap();
    return 0;
}
