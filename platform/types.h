// Value types every platform header and every game script shares.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

namespace pf {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

// A set of the 32 object layers, one bit per layer.
struct LayerMask {
    uint32_t bits = 0;
    static LayerMask all() { return {0xffffffffu}; }
    static LayerMask of(int layer) { return {1u << layer}; }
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
    Weak() = default;
    Weak(T* target) { *this = target; }
    Weak& operator=(T* target) {
        ptr_ = target;
        life_ = target ? target->life() : nullptr;
        return *this;
    }
    bool alive() const { return life_ && life_->alive; }
    T* get() const { return alive() ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return alive(); }
    bool is(const T* other) const { return alive() && ptr_ == other; }

  private:
    T* ptr_ = nullptr;
    std::shared_ptr<const Life> life_;
};

}  // namespace pf
