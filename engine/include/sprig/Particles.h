// Particle systems loaded from the common particle-designer property-list format: gravity and
// radius emitters, simulated in update() on the scheduler's simulated clock with the platform's
// seeded random source, so a run replays exactly.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "sprig/Node.h"
#include "sprig/Renderer.h"
#include "sprig/Texture.h"

namespace sprig {

enum class EmitterMode { Gravity = 0, Radius = 1 };

// Where live particles sit when the emitter moves after emitting them.
enum class ParticlePositionType {
    Free,      // stay where they were emitted in the world
    Relative,  // stay where they were emitted in the emitter's parent
    Grouped,   // move with the emitter
};

// Every setting of a system as the property list holds it. Angles in degrees (emission angle
// counter-clockwise from +x, particle rotation clockwise), times in seconds, lengths in points,
// colours 0..1 straight alpha. Each "...Var" widens the value by a uniform random in [-var, var].
struct ParticleConfig {
    static constexpr float kDurationInfinity = -1;
    static constexpr float kSizeSameAsStart = -1;

    int maxParticles = 0;
    float duration = kDurationInfinity;
    float emissionRate = 0;  // particles per second; 0 = maxParticles / particleLifespan
    float life = 0, lifeVar = 0;
    float angle = 0, angleVar = 0;
    // Where particles are born, in the system's own space (the node's position is the game's).
    Vec2 sourcePosition, sourcePositionVar;
    Color4F startColor, startColorVar, endColor, endColorVar;
    float startSize = 0, startSizeVar = 0;
    float endSize = kSizeSameAsStart, endSizeVar = 0;
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
    BlendFunc blend = BlendFunc::premultiplied();  // as stored in the file (straight-alpha factors)
    EmitterMode mode = EmitterMode::Gravity;
    // Gravity emitters.
    Vec2 gravity;
    float speed = 0, speedVar = 0;
    float radialAccel = 0, radialAccelVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;
    // Radius emitters: particles start at maxRadius and move to minRadius while they circle.
    float maxRadius = 0, maxRadiusVar = 0, minRadius = 0, minRadiusVar = 0;
    float rotatePerSecond = 0, rotatePerSecondVar = 0;
    std::string textureFileName;
    std::string textureImageData;  // base64 of a gzip-compressed (or plain) PNG, as in the file

    // Limits of what is handed to the property-list library, far beyond any real particle file
    // (a few kilobytes, three levels deep, under two hundred objects; an embedded texture adds
    // tens of kilobytes). The library recurses once per level of nesting, so a deeper file could
    // overflow the stack.
    static constexpr size_t kMaxFileBytes = 1u << 20;
    static constexpr int kMaxNesting = 16;         // XML elements inside one another
    static constexpr uint64_t kMaxObjects = 4096;  // binary files: objects in the file
    // Binary files: the nodes the objects expand to, each reference counted anew (an emitter's
    // dictionary is about 140).
    static constexpr uint64_t kMaxNodes = 65536;

    // Parses a property list (XML or binary) held in memory. False, out untouched, when it is not
    // a readable dictionary; why (when given) then says what is wrong, if more than that.
    static bool parse(const std::string& data, ParticleConfig& out, std::string* why = nullptr);
};

class ParticleSystem : public Node {
public:
    // Never null: a missing or broken file is logged once and yields an empty system that draws
    // nothing. Autoreleased.
    static ParticleSystem* create(const std::string& plistFile);
    // Loads a property list into this system (a missing or broken file gives an empty system,
    // reported once). For subclasses that are made with new.
    bool initWithFile(const std::string& plistFile);
    // A system from settings in code; tex null draws soft dots. Autoreleased.
    static ParticleSystem* createWithConfig(const ParticleConfig& config, Texture* tex = nullptr);
    ~ParticleSystem() override;

    const ParticleConfig& config() const { return m_config; }
    const std::string& fileName() const { return m_file; }

    // Seconds of emission counted from the last reset; kDurationInfinity emits without end. A
    // running system that is already past d stops emitting at its next update.
    void setDuration(float d) { m_config.duration = d; }
    float duration() const { return m_config.duration; }
    // Emitting (live particles may outlast it).
    bool isActive() const { return m_active; }
    // Stops emitting; live particles finish their lives.
    void stopSystem();
    // Drops every live particle and starts emitting from the beginning.
    void resetSystem();
    // Removes the system from its parent once it has stopped and its last particle died.
    void setAutoRemoveOnFinish(bool b) { m_autoRemove = b; }
    bool isAutoRemoveOnFinish() const { return m_autoRemove; }
    void setPositionType(ParticlePositionType t) { m_positionType = t; }
    ParticlePositionType positionType() const { return m_positionType; }
    // Applied as given: textures and particle colours are premultiplied, so a file's
    // (source alpha, x) has already become (one, x) here.
    void setBlendFunc(BlendFunc b) { m_blend = b; }
    BlendFunc blendFunc() const { return m_blend; }
    // Null shows soft dots.
    void setTexture(Texture* t);
    Texture* texture() const { return m_texture.get(); }
    bool drawsSoftDots() const { return !m_texture; }

    int particleCount() const { return int(m_particles.size()); }
    int totalParticles() const { return m_config.maxParticles; }
    // Live particles of every system in the process (soak checks sample it).
    static int liveParticleCount();
    // Forgets the parsed files and their embedded textures (the director's purge calls it).
    static void purgeCache();

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& r, const Affine& toWorld) override;
    const char* typeName() const override { return "ParticleSystem"; }
    void describe(NodeDescription& d) const override;

    ParticleSystem();

private:
    struct Particle {
        Vec2 pos;     // node space, from the source position
        Vec2 origin;  // emitter origin at emission: world (Free) or parent space (Relative)
        Color4F color, deltaColor;
        float size, deltaSize;
        float spin, deltaSpin;
        float timeToLive;
        // Gravity: velocity and accelerations. Radius: angle (rad), its speed, radius and its speed.
        Vec2 dir;
        float radialAccel, tangentialAccel;
        float angle, degreesPerSecond, radius, deltaRadius;
    };

    bool initWithConfig(const ParticleConfig& c, Texture* tex);
    void emit(const Affine& toWorld, const Affine& toParent);
    void removeParticle(size_t i);

    ParticleConfig m_config;
    std::string m_file;
    RefPtr<Texture> m_texture;
    BlendFunc m_blend;
    ParticlePositionType m_positionType = ParticlePositionType::Free;
    std::vector<Particle> m_particles;  // reserved to maxParticles once
    float m_emitCounter = 0;
    float m_elapsed = 0;
    bool m_active = false;
    bool m_autoRemove = false;
};

}  // namespace sprig
