// Stand-ins for the capsule mover, audio sources and the joystick, so the controller's
// arithmetic can be checked exactly, frame by frame.
#pragma once

#include <vector>

#include "platform/audio.h"
#include "platform/components.h"
#include "platform/physics.h"
#include "tests/support/GameWorld.h"

// Moves its object by exactly what it is asked; grounded is whatever the test says.
class FakeMover : public pf::CharacterController {
  public:
    bool grounded = true;
    float h = 2;
    pf::Vec3 c{0};
    std::vector<pf::Vec3> moves;  // every Move, in order

    int Move(const pf::Vec3& motion) override {
        moves.push_back(motion);
        transform().setPosition(transform().position() + motion);
        return grounded ? pf::CollidedBelow : pf::CollidedNone;
    }
    bool isGrounded() const override { return grounded; }
    pf::Vec3 velocity() const override { return {}; }
    float height() const override { return h; }
    void setHeight(float v) override { h = v; }
    pf::Vec3 center() const override { return c; }
    void setCenter(const pf::Vec3& v) override { c = v; }
    float radius() const override { return 0.5f; }
    float stepOffset() const override { return 0.3f; }
    float slopeLimit() const override { return 45; }
    bool isTrigger() const override { return false; }
    void setTrigger(bool) override {}
    bool enabled() const override { return true; }
    void setEnabled(bool) override {}
};

// Counts plays and stops; "playing" until stopped, like a looping footstep clip.
class FakeAudio : public QuietAudioSource {
  public:
    bool playing = false;
    int plays = 0, stops = 0;

    void Play() override { playing = true, ++plays; }
    void Play(uint64_t) override { Play(); }
    void PlayDelayed(float) override { Play(); }
    void PlayOneShot(pf::AudioClip*, float) override { ++plays; }
    void Pause() override { playing = false; }
    void UnPause() override { playing = true; }
    void Stop() override { playing = false, ++stops; }
    bool isPlaying() const override { return playing; }
    bool loop() const override { return true; }
};

// Reports what the test sets; counts resets.
class FakeJoystick : public pf::Joystick {
  public:
    pf::Vec2 value{0};
    int resets = 0;

    float Horizontal() const override { return value.x; }
    float Vertical() const override { return value.y; }
    pf::Vec2 Direction() const override { return value; }
    void reset() override { value = {0, 0}, ++resets; }
};
