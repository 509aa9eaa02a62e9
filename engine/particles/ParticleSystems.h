// The particle service: steps every emitter after the routines, in scaled game time.
#pragma once

#include <vector>

#include "engine/core/System.h"

namespace pf {

class ParticleSystemImpl;

class ParticleSystems final : public System {
  public:
    static ParticleSystems* current();  // the current engine's, or null
    void add(ParticleSystemImpl* emitter);
    void remove(ParticleSystemImpl* emitter);
    // Every attached emitter, for the renderer (skip those whose object is inactive).
    const std::vector<ParticleSystemImpl*>& emitters() const { return emitters_; }

    void afterRoutines() override;

  private:
    std::vector<ParticleSystemImpl*> emitters_;
};

}  // namespace pf
