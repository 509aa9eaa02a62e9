// Animation state machines driven by named bool flags; clips may fire events that call a
// public step of a behaviour on the same object by name.
#pragma once

#include <string_view>

#include "platform/engine.h"

namespace pf {

// Plays the states of its controller file, moving between them as its flags allow.
class Animator : public Component {
  public:
    // Sets a flag of the controller; an unknown flag is a warning (once per name), no change.
    virtual void SetBool(std::string_view flag, bool value) = 0;
    virtual bool GetBool(std::string_view flag) const = 0;  // false for an unknown flag
    virtual void SetTrigger(std::string_view flag) = 0;  // a bool cleared when a transition uses it
    // Jumps to a state from its start; an unknown state is an error and nothing changes.
    virtual void Play(std::string_view state) = 0;
    // The state playing (or asked for by Play), "" when the controller failed to load.
    virtual std::string_view currentState() const = 0;
    virtual float normalizedTime() const = 0;  // of the current state's clip, 0..1 per pass
    virtual bool enabled() const = 0;          // switched on (as scene files store it)
    virtual void setEnabled(bool on) = 0;      // a disabled animator holds its pose
    virtual float speed() const = 0;           // playback rate; 1 is as authored
    virtual void setSpeed(float s) = 0;        // 0 or less stands its clip still
};

// Keeps the object turned toward a source object, blended by weight 0..1.
class AimConstraint : public Component {
  public:
    virtual float weight() const = 0;  // 0 leaves its own turn, 1 aims fully; clamped to 0..1
    virtual void setWeight(float w) = 0;
    virtual Transform* source() const = 0;          // what it aims at; null aims at nothing
    virtual void setSource(Transform* t) = 0;       // a destroyed source aims at nothing
    virtual bool constraintActive() const = 0;      // aiming now
    virtual void setConstraintActive(bool on) = 0;  // off: back to its own turn
};

}  // namespace pf
