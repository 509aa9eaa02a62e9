// A tiny world with the audio service running headless, and clips made in code.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSourceImpl.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundClip.h"
#include "engine/core/Engine.h"

namespace audiotest {

// A clip of `seconds` holding one constant value, so any sample tells whether it sounds.
inline std::unique_ptr<pf::SoundClip> flatClip(std::string name, int rate, double seconds,
                                               float value = 0.5f, int channels = 1) {
    size_t frames = size_t(seconds * rate + 0.5);
    return std::make_unique<pf::SoundClip>(std::move(name), rate, channels,
                                           std::vector<float>(frames * size_t(channels), value));
}

struct AudioWorld {
    std::vector<std::unique_ptr<pf::SoundClip>> clips;  // outlive the engine below
    pf::Engine engine;
    pf::Scene* scene = nullptr;

    AudioWorld() {
        engine.log().setFile(nullptr);
        engine.installServices();
        auto s = std::make_unique<pf::Scene>("AudioTest");
        scene = s.get();
        engine.setScene(std::move(s));
    }
    pf::AudioSystem& audio() { return *engine.service<pf::AudioSystem>(); }
    pf::SoundClip* clip(int rate, double seconds, float value = 0.5f) {
        clips.push_back(flatClip("clip" + std::to_string(clips.size()), rate, seconds, value));
        return clips.back().get();
    }
    pf::AudioSourceImpl* source(pf::AudioClip* c, const char* name = "Speaker") {
        pf::GameObject* o = scene->createObject(name);
        auto* s = dynamic_cast<pf::AudioSourceImpl*>(o->AddComponent<pf::AudioSource>());
        s->setClip(c);
        return s;
    }
    void frames(int n, float dt) {
        for (int i = 0; i < n; ++i) engine.step(dt);
    }
};

}  // namespace audiotest
