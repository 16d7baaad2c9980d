/*
 * Loads a particle system from a file and places it; the parent is optional, and with null the
 * system is returned unattached.
 */
#include "TovParticle.h"

#include "sprig/Log.h"

using namespace sprig;

TovParticle* TovParticle::particleAdd(Node* parent, const std::string& file, float x, float y) {
    auto* p = new TovParticle();
    p->initWithFile(file);
    p->autorelease();
    p->setPosition(x, y);
    if (parent) parent->addChild(p);
    return p;
}

void TovParticle::particleChange(const std::string& file) {
    (void)file;
    logLine("TovParticle: particle change not implemented.");
}
