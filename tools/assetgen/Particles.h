// Particle descriptions in the particle-designer property-list format, with the texture embedded
// (gzip + base64) and also named as a file beside the description.
#pragma once

#include <string>
#include <vector>

#include "Asset.h"

namespace assetgen {

struct Emitter {
    int maxParticles = 50;
    double duration = -1;  // -1: endless
    double lifespan = 1, lifespanVar = 0.3;
    double angle = 90, angleVar = 20;
    double speed = 60, speedVar = 20;
    double gravityX = 0, gravityY = 0;
    double radialAccel = 0, radialAccelVar = 0, tangentialAccel = 0, tangentialAccelVar = 0;
    Rgb start = hex(0xffffff), startVar = Rgb{0, 0, 0, 0};
    Rgb finish = hex(0xffffff, 0), finishVar = Rgb{0, 0, 0, 0};
    double startSize = 32, startSizeVar = 8, finishSize = 8, finishSizeVar = 0;
    double rotationStart = 0, rotationStartVar = 0, rotationEnd = 0, rotationEndVar = 0;
    double sourceX = 0, sourceY = 0, sourceVarX = 0, sourceVarY = 0;
    int emitterType = 0;  // 0 gravity, 1 radius
    double maxRadius = 0, maxRadiusVar = 0, minRadius = 0, rotatePerSecond = 0, rotatePerSecondVar = 0;
    int blendSrc = 770, blendDst = 1;  // GL_SRC_ALPHA, GL_ONE: glowing additive particles
    std::string texture;               // file name of the texture image
};

struct ParticleRow {
    const char* name;
    void (*setup)(Emitter&);
    const char* texture;  // must also be a row of the image table
};

const std::vector<ParticleRow>& particleTable();

// Renders the property list; `texturePng` is the texture's PNG bytes to embed.
std::string particlePlist(const Emitter& e, const std::string& texturePng);

std::string gzipBytes(const std::string& data);
std::string base64(const std::string& data);

}  // namespace assetgen
