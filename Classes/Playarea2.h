// Stage 2 (placeholder until its treatments land): a bare scene that stage 1's next button opens.
#pragma once
#include "sprig/Sprig.h"

class Playarea2 : public sprig::Layer {
public:
    static sprig::Scene* scene();
    static Playarea2* create();
    bool init() override;
};
