// Animation state machines driven by named bool flags; clips may fire events that call a
// public step of a behaviour on the same object by name.
#pragma once

#include <string_view>

#include "platform/engine.h"

namespace pf {

class Animator : public Component {
  public:
    virtual void SetBool(std::string_view flag, bool value) = 0;
    virtual bool GetBool(std::string_view flag) const = 0;
    virtual void SetTrigger(std::string_view flag) = 0;  // a bool cleared when a transition uses it
    virtual void Play(std::string_view state) = 0;       // jump to a state from its start
    virtual std::string_view currentState() const = 0;
    virtual float normalizedTime() const = 0;  // of the current state's clip, 0..1 per pass
    virtual bool enabled() const = 0;
    virtual void setEnabled(bool on) = 0;  // a disabled animator holds its pose
    virtual float speed() const = 0;
    virtual void setSpeed(float s) = 0;
};

// Keeps the object turned toward a source object, blended by weight 0..1.
class AimConstraint : public Component {
  public:
    virtual float weight() const = 0;
    virtual void setWeight(float w) = 0;
    virtual Transform* source() const = 0;
    virtual void setSource(Transform* t) = 0;
    virtual bool constraintActive() const = 0;
    virtual void setConstraintActive(bool on) = 0;
};

}  // namespace pf
