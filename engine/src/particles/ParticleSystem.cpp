// Particle emission, simulation and drawing.
#include <algorithm>
#include <cmath>
#include <map>

#include "particles/ParticleTexture.h"
#include "sprig/FileUtils.h"
#include "sprig/Log.h"
#include "sprig/Particles.h"
#include "sprig/Platform.h"
#include "sprig/Scheduler.h"
#include "sprig/Sprite.h"

namespace sprig {

namespace {

constexpr float kPi = 3.14159265358979f;
int s_liveParticles = 0;  // main thread only, like every node

// What a file yields: its settings and, when it embeds one, its decoded texture. Textures named
// by file stay in the texture cache, so "remove unused textures" still sees them.
struct CachedFile {
    bool ok = false;
    ParticleConfig config;
    bool textureFileFound = false;  // textureFileName names an asset that exists
    RefPtr<Texture> embedded;
};
std::map<std::string, CachedFile>& fileCache() {
    static std::map<std::string, CachedFile> cache;
    return cache;
}

RefPtr<Texture>& softDotSlot() {
    static RefPtr<Texture> dot;
    return dot;
}

// A white disc with a smooth falloff, premultiplied: what particles look like without a texture.
Texture* softDot() {
    RefPtr<Texture>& dot = softDotSlot();
    if (!dot) {
        constexpr int kSide = 32;
        Image img;
        img.width = img.height = kSide;
        img.premultiplied = true;
        img.rgba.resize(size_t(kSide) * kSide * 4);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                float dx = (x + 0.5f) / kSide * 2 - 1, dy = (y + 0.5f) / kSide * 2 - 1;
                float t = std::clamp(1 - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                auto v = uint8_t(std::lround(t * t * (3 - 2 * t) * 255));
                uint8_t* p = &img.rgba[(size_t(y) * kSide + x) * 4];
                p[0] = p[1] = p[2] = p[3] = v;
            }
        }
        dot = Texture::create(std::move(img), "<soft-dot>");
    }
    return dot.get();
}

// Uniform in [-1, 1] from the platform's seeded source.
float random11() { return float(double(Platform::instance().random32()) / 4294967295.0 * 2.0 - 1.0); }

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

Color4F varied(const Color4F& base, const Color4F& var) {
    // One draw per channel, in r, g, b, a order, so runs replay exactly.
    float r = clamp01(base.r + var.r * random11());
    float g = clamp01(base.g + var.g * random11());
    float b = clamp01(base.b + var.b * random11());
    float a = clamp01(base.a + var.a * random11());
    return {r, g, b, a};
}

// Files state their factors for straight-alpha pixels; here textures and particle colours are
// premultiplied, where "source alpha" as the source factor would apply alpha twice.
BlendFunc forPremultiplied(BlendFunc b) {
    if (b.src == BlendFunc::SRC_ALPHA) b.src = BlendFunc::ONE;
    return b;
}

const CachedFile* loadFile(const std::string& name) {
    std::string path = FileUtils::instance().fullPath(name);
    if (path.empty()) {
        EventLog::instance().assetMissing(name);
        return nullptr;
    }
    auto& cache = fileCache();
    auto it = cache.find(path);
    if (it != cache.end()) return it->second.ok ? &it->second : nullptr;

    CachedFile& f = cache[path];
    std::string data, why;
    // A file far larger than any particle file is not read in at all.
    const FileUtils::Read read = FileUtils::instance().readFile(path, data, ParticleConfig::kMaxFileBytes);
    if (read == FileUtils::Read::TooLarge)
        why = "larger than " + std::to_string(ParticleConfig::kMaxFileBytes) + " bytes";
    else if (read != FileUtils::Read::Ok)
        why = describe(read);
    if (read != FileUtils::Read::Ok || !ParticleConfig::parse(data, f.config, &why)) {
        if (EventLog::instance().assetMissing(name))
            logLine("ASSET: %s is not a readable particle file%s", name.c_str(),
                    why.empty() ? "" : (" (" + why + ")").c_str());
        return nullptr;
    }
    f.ok = true;
    const ParticleConfig& c = f.config;
    const bool fileExists =
        !c.textureFileName.empty() && !FileUtils::instance().fullPath(c.textureFileName).empty();
    f.textureFileFound = fileExists;
    if (!fileExists && !c.textureImageData.empty()) {
        Image img;
        if (decodeTextureImageData(c.textureImageData, img))
            f.embedded = Texture::create(std::move(img), path + "#textureImageData");
        else if (EventLog::instance().assetMissing(name + "#textureImageData"))
            logLine("ASSET: %s embeds a texture that cannot be decoded", name.c_str());
    } else if (!fileExists && !c.textureFileName.empty()) {
        EventLog::instance().assetMissing(c.textureFileName);
    }
    return &f;
}

}  // namespace

// --- creation ---------------------------------------------------------------------------------

ParticleSystem::ParticleSystem() = default;

ParticleSystem::~ParticleSystem() { s_liveParticles -= int(m_particles.size()); }

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    auto* ps = new ParticleSystem();
    ps->initWithFile(plistFile);
    ps->autorelease();
    return ps;
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    m_file = plistFile;
    const CachedFile* f = loadFile(plistFile);
    if (!f) return initWithConfig(ParticleConfig{}, nullptr);  // an empty system that draws nothing
    Texture* tex = f->embedded.get();
    if (f->textureFileFound) {
        // An unreadable image is reported by the cache; its embedded copy, if any, stands in.
        if (Texture* fromFile = TextureCache::instance().addImage(f->config.textureFileName)) tex = fromFile;
    }
    return initWithConfig(f->config, tex);
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config, Texture* tex) {
    auto* ps = new ParticleSystem();
    ps->initWithConfig(config, tex);
    ps->autorelease();
    return ps;
}

bool ParticleSystem::initWithConfig(const ParticleConfig& c, Texture* tex) {
    m_config = c;
    m_config.maxParticles = std::max(0, c.maxParticles);
    s_liveParticles -= int(m_particles.size());
    m_particles.clear();
    m_particles.reserve(size_t(m_config.maxParticles));
    m_texture = tex;
    m_blend = forPremultiplied(c.blend);
    m_active = m_config.maxParticles > 0;
    m_elapsed = 0;
    m_emitCounter = 0;
    return true;
}

int ParticleSystem::liveParticleCount() { return s_liveParticles; }

void ParticleSystem::purgeCache() {
    fileCache().clear();
    softDotSlot().reset();
}

void ParticleSystem::setTexture(Texture* t) { m_texture = t; }

void ParticleSystem::describe(NodeDescription& d) const { d.image = m_file; }

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

// --- life cycle -------------------------------------------------------------------------------

void ParticleSystem::stopSystem() {
    m_active = false;
    m_elapsed = m_config.duration;
    m_emitCounter = 0;
}

void ParticleSystem::resetSystem() {
    s_liveParticles -= int(m_particles.size());
    m_particles.clear();
    m_active = m_config.maxParticles > 0;
    m_elapsed = 0;
    m_emitCounter = 0;
}

void ParticleSystem::removeParticle(size_t i) {
    // Order among particles carries no meaning, so the last one fills the gap.
    if (i + 1 != m_particles.size()) m_particles[i] = m_particles.back();
    m_particles.pop_back();
    --s_liveParticles;
}

void ParticleSystem::emit(const Affine& toWorld, const Affine& toParent) {
    const ParticleConfig& c = m_config;
    Particle p{};
    p.timeToLive = std::max(0.0f, c.life + c.lifeVar * random11());
    p.pos = {c.sourcePositionVar.x * random11(), c.sourcePositionVar.y * random11()};
    switch (m_positionType) {
        case ParticlePositionType::Free:
            p.origin = toWorld.apply({0, 0});
            break;
        case ParticlePositionType::Relative:
            p.origin = toParent.apply({0, 0});
            break;
        case ParticlePositionType::Grouped:
            break;
    }
    const float life =
        p.timeToLive > 0 ? p.timeToLive : 1;  // rates of a particle that dies at once do not matter
    p.color = varied(c.startColor, c.startColorVar);
    Color4F end = varied(c.endColor, c.endColorVar);
    p.deltaColor = {(end.r - p.color.r) / life, (end.g - p.color.g) / life, (end.b - p.color.b) / life,
                    (end.a - p.color.a) / life};
    p.size = std::max(0.0f, c.startSize + c.startSizeVar * random11());
    if (c.endSize == ParticleConfig::kSizeSameAsStart) {
        p.deltaSize = 0;
    } else {
        float endSize = std::max(0.0f, c.endSize + c.endSizeVar * random11());
        p.deltaSize = (endSize - p.size) / life;
    }
    p.spin = c.startSpin + c.startSpinVar * random11();
    float endSpin = c.endSpin + c.endSpinVar * random11();
    p.deltaSpin = (endSpin - p.spin) / life;
    float angle = (c.angle + c.angleVar * random11()) * kPi / 180;

    if (c.mode == EmitterMode::Gravity) {
        float speed = c.speed + c.speedVar * random11();
        p.dir = Vec2{std::cos(angle), std::sin(angle)} * speed;
        p.radialAccel = c.radialAccel + c.radialAccelVar * random11();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * random11();
    } else {
        p.radius = c.maxRadius + c.maxRadiusVar * random11();
        float endRadius = c.minRadius + c.minRadiusVar * random11();
        p.deltaRadius = (endRadius - p.radius) / life;
        p.angle = angle;
        p.degreesPerSecond = (c.rotatePerSecond + c.rotatePerSecondVar * random11()) * kPi / 180;
        p.dir = p.pos;  // radius emitters keep the emission offset here and circle around it
        p.pos = p.dir + Vec2{-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
    }
    m_particles.push_back(p);
    ++s_liveParticles;
}

void ParticleSystem::update(float dt) {
    if (!(dt >= 0) || !std::isfinite(dt)) return;
    const ParticleConfig& c = m_config;

    if (m_active) {
        const int room = c.maxParticles - int(m_particles.size());
        if (room > 0) {
            float perSecond =
                c.emissionRate > 0 ? c.emissionRate : (c.life > 0 ? float(c.maxParticles) / c.life : 0);
            m_emitCounter += dt;
            int n = 0;
            float rate = 0;
            if (perSecond > 0) {
                rate = 1 / perSecond;
                n = int(std::min<double>(room, std::floor(m_emitCounter / rate)));
            } else {
                n = room;  // particles without a lifespan: the whole system at once
            }
            if (n > 0) {
                const Affine toWorld = nodeToWorldTransform();
                const Affine toParent = nodeToParentTransform();
                for (int i = 0; i < n; ++i) emit(toWorld, toParent);
                m_emitCounter -= rate * float(n);
            }
            if (perSecond <= 0) m_emitCounter = 0;
        }
        m_elapsed += dt;
        // Within the scheduler's margin counts as reached, so 30 frames of 1/60 s make 0.5 s.
        if (c.duration != ParticleConfig::kDurationInfinity && m_elapsed + Scheduler::kEpsilon >= c.duration)
            stopSystem();
    }

    for (size_t i = 0; i < m_particles.size();) {
        Particle& p = m_particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            removeParticle(i);
            continue;
        }
        if (c.mode == EmitterMode::Gravity) {
            Vec2 radial;
            float len = p.pos.length();
            if (len > 0) radial = p.pos * (1 / len);
            Vec2 tangential{-radial.y, radial.x};
            Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + c.gravity;
            p.dir += accel * dt;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            p.pos = p.dir + Vec2{-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.spin += p.deltaSpin * dt;
        ++i;
    }

    if (m_autoRemove && !m_active && m_particles.empty() && m_parent) {
        // The scheduler is still inside this call: the pool keeps the system alive until the
        // frame ends.
        retain();
        autorelease();
        unscheduleUpdate();
        removeFromParent(true);
    }
}

// --- drawing ----------------------------------------------------------------------------------

void ParticleSystem::draw(Renderer& r, const Affine& toWorld) {
    if (m_particles.empty()) return;
    Texture* tex = m_texture ? m_texture.get() : softDot();
    Affine linear = toWorld;
    linear.tx = linear.ty = 0;
    // Maps where a particle was emitted (in world or parent space) into today's node space, so it
    // lands in the same place whatever target the system is being drawn into.
    Affine originToNode;
    if (m_positionType == ParticlePositionType::Free)
        originToNode = worldToNodeTransform();
    else if (m_positionType == ParticlePositionType::Relative)
        originToNode = nodeToParentTransform().inverse();
    const float opacity = m_opacity / 255.0f;

    for (const Particle& p : m_particles) {
        if (p.size <= 0) continue;
        Vec2 local = m_config.sourcePosition + p.pos;
        if (m_positionType != ParticlePositionType::Grouped) local += originToNode.apply(p.origin);
        const Vec2 centre = toWorld.apply(local);
        const float h = p.size * 0.5f;
        const float rad = p.spin * kPi / 180;
        const float cs = std::cos(rad), sn = std::sin(rad);
        // Clockwise spin in a y-up space.
        auto corner = [&](float x, float y) {
            return centre + linear.apply({x * cs + y * sn, -x * sn + y * cs});
        };
        const float a = clamp01(p.color.a) * opacity;
        auto ch = [&](float v) { return uint8_t(std::lround(clamp01(v) * a * 255)); };
        const uint8_t cr = ch(p.color.r), cg = ch(p.color.g), cb = ch(p.color.b),
                      ca = uint8_t(std::lround(a * 255));
        const Vec2 bl = corner(-h, -h), br = corner(h, -h), tl = corner(-h, h), tr = corner(h, h);
        const Vertex q[4] = {{bl.x, bl.y, 0, 1, cr, cg, cb, ca},
                             {br.x, br.y, 1, 1, cr, cg, cb, ca},
                             {tl.x, tl.y, 0, 0, cr, cg, cb, ca},
                             {tr.x, tr.y, 1, 0, cr, cg, cb, ca}};
        r.drawQuad(tex, m_blend, q);
    }
}

}  // namespace sprig
