#include "Playarea4.h"

#include <algorithm>

#include "Layout.h"
#include "Playarea3.h"
#include "TovActions.h"
#include "TovImage.h"
#include "TovLayer.h"
#include "TovParticle.h"
#include "give_me_high_five.h"

using namespace sprig;
using namespace StageParts;

namespace {

const char* const kToolImages[4] = {"iteam_btn_14.png", "iteam_btn_15.png", "iteam_btn_16.png", "iteam_btn_17.png"};

}  // namespace

// --- the stage ---------------------------------------------------------------------------------

const StageLayout& Playarea4::stageLayout() const {
    // Stage 3's frame with stage 4's tools, and these differences: the kit button closes the kit
    // without a sound of its own (kit_close sounds 0.7 s later) and putting a tool away leaves the
    // kit panel as it is; sound back on gives the music half volume; the layers go on breathing
    // after a stroke; the right-eye look keeps the right eyeball at u in its first variant.
    static const StageLayout row = [] {
        StageLayout r = Playarea3::stageRow();
        for (int k = 0; k < 4; ++k) {
            r.toolImages[k] = kToolImages[k];
            r.toolHints[k] = 14 + k;
        }
        r.kitButtonCloseSound = false;
        r.kitCloseAfterClose = 0.7f;
        r.hideEnablesKit = false;
        r.soundSwitchOnMusic = 0.5f;
        r.returnBreath = 1.01f;
        r.rig.ear2Rest = kEar2WipedAway;
        r.expressions.rightEyeRightBall[0] = {EyeballScale::Uniform, 1, 1};
        return r;
    }();
    return row;
}

Scene* Playarea4::nextStageScene() { return give_me_high_five::scene(); }

Scene* Playarea4::previousStageScene() { return Playarea3::scene(); }

void Playarea4::buildStageContent() {
    wash.build(frontLayer, characterNumber());
    WashStage& washing = *this;
    addTool(std::make_unique<SoapTool>(this, washing));
    addTool(std::make_unique<ShowerTool>(this, washing));
    addTool(std::make_unique<TowelTool>(this, washing));
    addTool(std::make_unique<SteamTool>(this, washing));
}

void Playarea4::kitPressed() { quieten(); }

void Playarea4::touchEndedCleanup() { quieten(); }

void Playarea4::quieten() {
    for (int slot = 1; slot <= 4; ++slot)
        if (auto* tool = static_cast<WashTool*>(kitTool(slot))) tool->silence();
    if (auto* soap = static_cast<SoapTool*>(kitTool(1))) soap->parkFoam();
    if (auto* steam = static_cast<SteamTool*>(kitTool(4))) steam->parkVapour();
}
