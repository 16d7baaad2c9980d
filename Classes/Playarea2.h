// Stage 2 (placeholder until its treatments land): stage 1's next button opens it. It shows the
// stage background and keeps the way back working: the back key reaches the host, and the host's
// "ChangeLabelSelector" returns to character selection, as on every stage.
#pragma once
#include "sprig/Sprig.h"

class Playarea2 : public sprig::Layer {
public:
    static sprig::Scene* scene();
    static Playarea2* create();
    bool init() override;
    void keyBackClicked() override;
    void ChangeLabelSelector(sprig::Node* node, void* data);
};
