// Particle systems of the toolkit: an engine particle system with the toolkit's vocabulary and no
// state of its own.
#pragma once
#include <string>

#include "TovNodeOps.h"
#include "sprig/Particles.h"

class TovParticle : public TovNodeOpsWith<sprig::ParticleSystem, TovPointFetchOps, TovRotationOps> {
public:
    // A system loaded from the property-list file, placed at (x, y) and added to parent. A missing
    // or broken file gives an empty system (the engine logs it).
    static TovParticle* particleAdd(sprig::Node* parent, const std::string& file, float x, float y);

    // Changing the file of a live system is not supported: this reports it and changes nothing.
    void particleChange(const std::string& file);

    // Unlike the other node kinds: true while the system is hidden.
    bool fetchHidden() const { return !isVisible(); }
};
