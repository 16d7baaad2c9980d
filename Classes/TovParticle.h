// Particle systems of the toolkit: an engine particle system with the toolkit's vocabulary and no
// state of its own.
#pragma once
#include <string>

#include "sprig/Particles.h"

class TovParticle : public sprig::ParticleSystem {
public:
    // A system loaded from the property-list file, placed at (x, y) and added to parent. A missing
    // or broken file gives an empty system (the engine logs it).
    static TovParticle* particleAdd(sprig::Node* parent, const std::string& file, float x, float y);

    // Changing the file of a live system is not supported: this reports it and changes nothing.
    void particleChange(const std::string& file);

    void applyPosition(float x, float y) { setPosition(x, y); }
    void applyPositionX(float x) { setPositionX(x); }
    void applyPositionY(float y) { setPositionY(y); }
    void applyRotation(float degrees) { setRotation(degrees); }
    void applyScale(float s) { setScale(s); }
    void applyScaleX(float s) { setScaleX(s); }
    void applyScaleY(float s) { setScaleY(s); }
    void applyHidden(bool b) { setVisible(!b); }

    sprig::Vec2 fetchPosition() const { return position(); }
    float fetchPositionX() const { return position().x; }
    float fetchPositionY() const { return position().y; }
    float fetchScale() const { return scale(); }
    float fetchScaleX() const { return scaleX(); }
    float fetchScaleY() const { return scaleY(); }
    float fetchRotation() const { return rotation(); }
    // Unlike the other node kinds: true while the system is hidden.
    bool fetchHidden() const { return !isVisible(); }
};
