// Steady-state frames of the engine services: time per frame and heap allocations per frame,
// counted by bench/AllocationCounter. Target: 0 allocations per frame for every service.
// Shared by the services' owners: add benchmarks at the end of the file.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/ads/AdsService.h"
#include "engine/audio/AudioSourceImpl.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundClip.h"
#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystemImpl.h"
#include "platform/ads.h"

namespace bench {

// An engine with every service, a fresh scene, quiet log.
struct World {
    pf::Engine engine;
    pf::Scene* scene = nullptr;
    World() {
        engine.log().setFile(nullptr);
        engine.installServices({"Renderer"});
        auto s = std::make_unique<pf::Scene>("Bench");
        scene = s.get();
        engine.setScene(std::move(s));
    }
    void frame() { engine.step(1.f / 60); }
};

// Runs `frame` once per iteration after a warm-up and reports allocations per frame.
template <class F>
void measureFrames(benchmark::State& state, F frame) {
    for (int i = 0; i < 120; ++i) frame();  // first loads, pools and caches settle
    long before = allocations();
    for (auto _ : state) frame();
    state.counters["allocs_per_frame"] =
        benchmark::Counter(double(allocations() - before) / double(state.iterations()));
}

}  // namespace bench

namespace {

using namespace pf;

// ---- audio ----

// 48 sources: loops at several pitches, footsteps that stop and start, one-shots each second.
void BM_AudioFrame(benchmark::State& state) {
    std::vector<std::unique_ptr<SoundClip>> clips;
    for (int i = 0; i < 4; ++i)
        clips.push_back(
            std::make_unique<SoundClip>("c" + std::to_string(i), 44100 + 3900 * (i % 2), 1,
                                        std::vector<float>(size_t(22050 * (i + 1)), 0.1f)));
    bench::World w;
    std::vector<AudioSourceImpl*> sources;
    for (int i = 0; i < 48; ++i) {
        GameObject* o = w.scene->createObject("Speaker" + std::to_string(i));
        auto* s = dynamic_cast<AudioSourceImpl*>(o->AddComponent<AudioSource>());
        s->setClip(clips[size_t(i % 4)].get());
        s->setLoop(i % 3 != 0);
        s->setPitch(0.5f + 0.05f * float(i % 20));
        s->Play(uint64_t(i * 100));
        sources.push_back(s);
    }
    int n = 0;
    bench::measureFrames(state, [&] {
        ++n;
        for (size_t i = 0; i < sources.size(); i += 3) {
            if (!sources[i]->isPlaying()) sources[i]->Play();  // like footsteps
        }
        if (n % 60 == 0) sources[1]->PlayOneShot(clips[0].get(), 0.5f);
        if (n % 90 == 0) sources[2]->Pause();
        if (n % 90 == 45) sources[2]->UnPause();
        sources[4]->setVolume(float(n % 100) / 100);
        w.frame();
    });
    state.counters["voices"] =
        benchmark::Counter(double(w.engine.service<AudioSystem>()->activeVoices()));
}
BENCHMARK(BM_AudioFrame);

// OpenAL's loopback mixing a full voice table, 512 frames at a time (a sound card's buffer):
// the work a 48 kHz run adds per frame, and no allocation in it.
void BM_AudioRender(benchmark::State& state) {
    std::vector<float> samples(48000 * 2);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = float(i % 200) / 200 - 0.5f;
    SoundClip clip("mix", 44100, 1, samples);
    bench::World w;
    for (int v = 0; v < AudioSystem::kVoices; ++v) {
        GameObject* o = w.scene->createObject("Speaker" + std::to_string(v));
        o->transform().setLocalPosition(Vec3(float(v % 8) - 4, 1, float(v / 8)));
        auto* s = dynamic_cast<AudioSourceImpl*>(o->AddComponent<AudioSource>());
        s->setClip(&clip);
        s->setVolume(0.01f);
        s->setPitch(0.5f + 0.02f * float(v));
        s->setLoop(true);
        s->Play();
    }
    const float dt = 512.f / AudioSystem::kRate;
    bench::measureFrames(state, [&] { w.engine.step(dt); });
    state.counters["voices"] =
        benchmark::Counter(double(w.engine.service<AudioSystem>()->activeVoices()));
}
BENCHMARK(BM_AudioRender);

// ---- particles ----

// 20 looping emitters of up to 500 particles each, plus a burst emitter fired every second.
void BM_ParticlesFrame(benchmark::State& state) {
    bench::World w;
    std::vector<ParticleSystemImpl*> emitters;
    for (int i = 0; i < 21; ++i) {
        GameObject* o = w.scene->createObject("Emitter" + std::to_string(i));
        o->transform().setLocalPosition({float(i), 0, 0});
        auto* p = dynamic_cast<ParticleSystemImpl*>(o->AddComponent<ParticleSystem>());
        p->Stop();
        p->main().maxParticles = 500;
        p->main().startLifetime = 2;
        p->main().gravityModifier = 0.2f;
        p->main().simulationSpace =
            i % 2 ? ParticleSystem::SimulationSpace::World : ParticleSystem::SimulationSpace::Local;
        p->emission().rateOverTime = 250;
        p->fadeOut = true;
        p->Play();
        emitters.push_back(p);
    }
    ParticleSystemImpl* bubbles = emitters.back();
    bubbles->emission().rateOverTime = 0;
    bubbles->emission().bursts = {{0, 100}};
    bubbles->main().loop = false;
    bubbles->main().duration = 1.5f;
    int n = 0;
    bench::measureFrames(state, [&] {
        if (++n % 60 == 0) {
            bubbles->Stop();
            bubbles->Play();
        }
        w.frame();
    });
    int live = 0;
    for (ParticleSystemImpl* p : emitters) live += p->particleCount();
    state.counters["particles"] = live;
}
BENCHMARK(BM_ParticlesFrame);

// ---- ads ----

// An initialised SDK holding a ready advert of each kind, waiting to be asked.
void BM_AdsIdleFrame(benchmark::State& state) {
    bench::World w;
    Ads::SetSdkKey("bench-key");
    Ads::Initialize();
    Ads::LoadInterstitial("inter");
    Ads::LoadRewarded("rew");
    int ready = 0;
    bench::measureFrames(state, [&] {
        w.frame();
        ready += Ads::IsInterstitialReady("inter") && Ads::IsRewardedReady("rew");
    });
    state.counters["ready"] = ready > 0;
}
BENCHMARK(BM_AdsIdleFrame);

}  // namespace

BENCHMARK_MAIN();

// ---- add further service benchmarks below ----
