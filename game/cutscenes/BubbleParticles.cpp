#include "game/cutscenes/BubbleParticles.h"

#include <cstdint>
#include <string>

#include "platform/registry.h"

using namespace pf;

void BubbleParticles::Awake() {
    particleSystem = GetComponent<ParticleSystem>();
    // Nothing bubbles until someone fires the burst.
    if (particleSystem) particleSystem->Stop();
}

void BubbleParticles::TriggerBubbles() {
    // Fired before this object was ever active: take the emitter now rather than fail.
    if (!particleSystem) particleSystem = GetComponent<ParticleSystem>();
    if (!particleSystem) {
        Debug::LogError("BubbleParticles on \"" + gameObject().path() + "\" has no ParticleSystem");
        return;
    }
    particleSystem->Stop();
    ParticleSystem::MainModule& main = particleSystem->main();
    main.loop = false;
    main.duration = duration;
    main.startSpeed = speed;
    main.startSpeedMax = 0;
    // Each bubble gets its own size between the two.
    main.startSize = minSize;
    main.startSizeMax = maxSize;
    particleSystem->emission().rateOverTime = rate;
    particleSystem->Play();
    if (!bubbleAudioSource) return;
    // The delay is counted in samples of the clip, cut to whole samples.
    AudioClip* clip = bubbleAudioSource->clip();
    double samples = double(audioDelaySeconds) * (clip ? clip->frequency() : 0);
    bubbleAudioSource->Play(samples > 0 ? uint64_t(samples) : 0);
}

PF_REGISTER(BubbleParticles, [](ClassBuilder<BubbleParticles>& c) {
    c.group("Burst");
    c.field(PF_MEMBER(BubbleParticles::duration)).range(0.01f, 600);
    c.field(PF_MEMBER(BubbleParticles::rate)).range(0, 100000);
    c.field(PF_MEMBER(BubbleParticles::speed));
    c.field(PF_MEMBER(BubbleParticles::minSize)).range(0, 1000);
    c.field(PF_MEMBER(BubbleParticles::maxSize)).range(0, 1000);
    c.group("Sound");
    c.field(PF_MEMBER(BubbleParticles::bubbleAudioSource)).optional();
    c.field(PF_MEMBER(BubbleParticles::audioDelaySeconds)).range(0, 60);
    c.group("");
    // Always the emitter on this object (taken at Awake); a stored value is replaced.
    c.field(PF_MEMBER(BubbleParticles::particleSystem)).optional();
    c.step(PF_MEMBER(BubbleParticles::TriggerBubbles));
    c.check([](BubbleParticles& b) -> std::string {
        if (!b.GetComponent<ParticleSystem>())
            return "BubbleParticles needs a ParticleSystem on its object";
        return "";
    });
});
