// Stage 1 (placeholder until the stage frame lands).
#pragma once
#include "sprig/Sprig.h"

class Playarea1 : public sprig::Layer {
public:
    static sprig::Scene* scene();
    static Playarea1* create();
    bool init() override;
};
