// The runner's lookout: what a player would see of a watched object (in the view, not behind a
// wall) and hear of it (each sound as it starts), written to the log with its frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/runner/Lookout.h"
#include "engine/audio/SoundClip.h"
#include "engine/core/Engine.h"
#include "platform/audio.h"
#include "platform/graphics.h"
#include "platform/physics.h"

using namespace pf;

namespace {

struct Lookers {
    Engine engine;
    std::vector<std::string> log;
    Scene* scene = nullptr;
    app::Lookout lookout;

    Lookers() {
        engine.log().setFile(nullptr);
        engine.log().addObserver(
            [this](LogLevel, std::string_view line) { log.emplace_back(line); });
        engine.installServices({"Renderer"});
        engine.screenWidth = 1280;
        engine.screenHeight = 720;
        auto s = std::make_unique<Scene>("Lookout");
        scene = s.get();
        engine.setScene(std::move(s));
        // The eye at head height, looking down +z; 70 degrees high, 16:9.
        GameObject* eye = scene->createObject("Eye");
        eye->transform().setLocalPosition({0, 1.6f, 0});
        eye->AddComponent<Camera>()->fieldOfView = 70;
        // A wall across the view's left half, 5 m ahead.
        GameObject* wall = scene->createObject("Wall");
        wall->transform().setLocalPosition({-3, 1.5f, 5});
        wall->transform().setLocalScale({6, 3, 0.2f});
        wall->AddComponent<BoxCollider>();
    }
    // A figure with one shape, a metre across, its centre at `at`.
    GameObject* figure(const char* name, Vec3 at) {
        GameObject* o = scene->createObject(name);
        o->transform().setLocalPosition(at);
        o->AddComponent<MeshRenderer>();
        return o;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.step(1.f / 60);
            lookout.look(engine);
        }
    }
    int count(const std::string& line) const {
        int n = 0;
        for (const std::string& l : log) n += l == line;
        return n;
    }
};

}  // namespace

TEST(Lookout, SeesWhatIsInTheViewAndNotBehindAWall) {
    struct Case {
        const char* where;
        Vec3 at;
        bool seen;
    };
    const Case cases[] = {
        {"ahead in the open", {2, 1.6f, 8}, true},
        {"ahead behind the wall", {-2, 1.6f, 8}, false},
        {"before the wall", {-2, 1.6f, 3}, true},
        {"behind the eye", {0, 1.6f, -4}, false},
        {"beside, past the view's edge", {6, 1.6f, 3}, false},
        {"at the view's right edge", {5.5f, 1.6f, 5}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        Lookers w;
        GameObject* o = w.figure("Figure", c.at);
        w.lookout.watch(*o, "Figure");
        w.frames(3);
        EXPECT_EQ(w.count("watch Figure: in view"), c.seen ? 1 : 0);
        EXPECT_EQ(app::InView(*o), c.seen);
    }
}

TEST(Lookout, AShapeSwitchedOnLaterOrAnObjectMovedIntoViewIsSeenOnce) {
    Lookers w;
    GameObject* o = w.figure("Figure", {0, 1.6f, -4});
    GameObject* hidden = w.figure("Hidden", {0, 1.6f, 6});
    hidden->SetActive(false);
    w.lookout.watch(*o, "Figure");
    w.lookout.watch(*hidden, "Hidden");
    w.frames(2);
    EXPECT_EQ(w.count("watch Figure: in view"), 0);
    EXPECT_EQ(w.count("watch Hidden: in view"), 0) << "switched off, nothing shows";
    o->transform().setLocalPosition({0, 1.6f, 6});
    hidden->SetActive(true);
    w.frames(5);
    EXPECT_EQ(w.count("watch Figure: in view"), 1);
    EXPECT_EQ(w.count("watch Hidden: in view"), 1);
}

TEST(Lookout, HearsEachSoundOfItOrBelowItAsItStarts) {
    Lookers w;
    auto clip = std::make_unique<SoundClip>("Cry", 48000, 1, std::vector<float>(4800, 0.25f));
    GameObject* o = w.figure("Figure", {0, 1.6f, -4});
    GameObject* mouth = w.scene->createObject("Mouth", &o->transform());
    auto* cry = mouth->AddComponent<AudioSource>();
    cry->setClip(clip.get());
    w.lookout.watch(*o, "Figure");
    w.frames(2);
    EXPECT_EQ(w.count("watch Figure: heard Cry"), 0);
    cry->Play();
    w.frames(3);
    EXPECT_EQ(w.count("watch Figure: heard Cry"), 1) << "once while it plays";
    cry->Stop();
    w.frames(1);
    cry->Play();
    w.frames(1);
    EXPECT_EQ(w.count("watch Figure: heard Cry"), 2) << "and again when it starts again";
}
