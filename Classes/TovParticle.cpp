#include "TovParticle.h"

#include <concepts>

#include "sprig/Log.h"

using namespace sprig;

namespace {
// The engine loads a file into a system it allocates itself; a subclass needs the same loading as
// an init step. Until the engine offers it, the toolkit's systems stay empty and say so once.
template <class P>
concept InitsFromFile = requires(P& p, const std::string& f) {
    { p.initWithFile(f) } -> std::convertible_to<bool>;
};

template <class P>
void load(P& p, const std::string& file) {
    if constexpr (InitsFromFile<P>) {
        p.initWithFile(file);
    } else {
        static bool reported = false;
        if (!reported) logLine("TovParticle: engine cannot load %s into a toolkit system", file.c_str());
        reported = true;
    }
}
}  // namespace

TovParticle* TovParticle::particleAdd(Node* parent, const std::string& file, float x, float y) {
    auto* p = new TovParticle();
    load<ParticleSystem>(*p, file);
    p->autorelease();
    p->setPosition(x, y);
    if (parent) parent->addChild(p);
    return p;
}

void TovParticle::particleChange(const std::string& file) {
    (void)file;
    logLine("TovParticle: particle change not implemented.");
}
