// Particle property lists, XML or binary, straight from an asset pack: any bytes must yield a
// system that simulates within its limits (or an empty one), whatever numbers, colours, modes,
// embedded textures or texture names the file holds. Each input is written as an asset and
// loaded the way the game loads one, then simulated for a few frames.
#include <cmath>
#include <string>

#include "FuzzSupport.h"
#include "sprig/FileUtils.h"
#include "sprig/Particles.h"
#include "sprig/Sprite.h"

namespace {

constexpr int kFrames = 8;

// A texture the files may name, so the named-file road is open as well as the embedded one.
void writeDotTexture(const std::string& dir) {
    sprig::Image img;
    img.width = img.height = 4;
    img.rgba.assign(4 * 4 * 4, 255);
    FUZZ_CHECK(img.savePng(dir + "/dot.png", true));
}

void simulate(sprig::ParticleSystem* ps) {
    fuzz::runningScene()->addChild(ps);
    for (int i = 0; i < kFrames; ++i) {
        fuzz::frame();
        FUZZ_CHECK(ps->particleCount() >= 0 && ps->particleCount() <= ps->totalParticles());
    }
    ps->removeFromParent();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    writeDotTexture(fuzz::scratchDir());
    sprig::FileUtils::instance().setAssetRoot(fuzz::scratchDir());
    fuzz::runningScene();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    sprig::ParticleConfig parsed;
    if (sprig::ParticleConfig::parse(bytes, parsed)) {
        FUZZ_CHECK(parsed.maxParticles >= 0);
        simulate(sprig::ParticleSystem::createWithConfig(parsed));
    }

    // The same bytes as a file the game names; the cache is keyed by path, so forget it first.
    sprig::ParticleSystem::purgeCache();
    sprig::EventLog::instance().resetAssetReports();
    FUZZ_CHECK(fuzz::writeFile(fuzz::scratchDir() + "/fuzz.plist", data, size));
    sprig::ParticleSystem* ps = sprig::ParticleSystem::create("fuzz.plist");
    FUZZ_CHECK(ps != nullptr);
    simulate(ps);

    // Nothing outlives its system.
    sprig::AutoreleasePool::instance().drain();
    FUZZ_CHECK(sprig::ParticleSystem::liveParticleCount() == 0);
    sprig::TextureCache::instance().removeUnusedTextures();
    return 0;
}
