// The engine-side base of an engine component (collider, audio source, widget...): the steps by
// which it joins and leaves its system. Scripts neither see nor override them; the scene calls
// them, through the pointer it keeps when the component is added.
#pragma once

namespace pf {

class EngineComponent {
  public:
    virtual ~EngineComponent() = default;
    virtual void onAttached() {}                              // after fields are set, before Awake
    virtual void onActivation(bool /*activeInHierarchy*/) {}  // its object went (in)active
    virtual void onDetached() {}                              // destroyed or its scene unloading
    virtual void onMoved() {}  // its transform or one above it moved since the last frame
};

}  // namespace pf
