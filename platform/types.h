// Value types every platform header and every game script shares.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

namespace pf {

// glm's vectors and quaternion; world axes as Transform gives them (+Y up, +Z forward).
using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;  // (w, x, y, z); identity is {1, 0, 0, 0}

// Red, green, blue and opacity, each 0..1; opaque white unless set.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

// A set of the 32 object layers, one bit per layer.
struct LayerMask {
    uint32_t bits = 0;                                // bit n: layer n; none by default
    static LayerMask all() { return {0xffffffffu}; }  // every layer
    // Just `layer`; empty when it is not a layer (outside 0..31).
    static LayerMask of(int layer) { return {layer >= 0 && layer < 32 ? 1u << layer : 0u}; }
    // Holds `layer`; false outside 0..31.
    bool has(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
    bool operator==(const LayerMask&) const = default;
};

// Shared between an object and every weak reference to it; flips once when the object dies.
struct Life {
    bool alive = true;
};

// A reference that may outlive its target (statics, routine owners across a scene load).
// get() is null once the target is destroyed, and never touches freed memory.
template <class T>
class Weak {
  public:
    Weak() = default;                    // empty
    Weak(T* target) { *this = target; }  // null gives an empty reference
    // Now refers to `target` (an object or component with a life), or to nothing when null.
    Weak& operator=(T* target) {
        ptr_ = target;
        life_ = target ? target->life() : nullptr;
        return *this;
    }
    bool alive() const { return life_ && life_->alive; }  // set and not yet destroyed
    T* get() const { return alive() ? ptr_ : nullptr; }   // the target, or null once it died
    T* operator->() const { return get(); }               // null once it died: test first
    explicit operator bool() const { return alive(); }
    bool is(const T* other) const { return alive() && ptr_ == other; }  // false once it died

  private:
    T* ptr_ = nullptr;
    std::shared_ptr<const Life> life_;
};

}  // namespace pf
