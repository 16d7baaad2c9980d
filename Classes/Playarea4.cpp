#include "Playarea4.h"

#include <algorithm>

#include "Layout.h"
#include "Playarea3.h"
#include "TovActions.h"
#include "TovImage.h"
#include "TovLayer.h"
#include "TovParticle.h"

using namespace sprig;
using namespace StageParts;

// --- the stage ---------------------------------------------------------------------------------

const StageLayout& Playarea4::stageLayout() const {
    // Stage 3's frame with stage 4's tools, and these differences: the kit button closes the kit
    // without a sound of its own (kit_close sounds 0.7 s later) and putting a tool away leaves the
    // kit panel as it is; sound back on gives the music half volume; the layers go on breathing
    // after a stroke; ear 2 rests where the high five keeps it; the right-eye look keeps the right
    // eyeball at u in its first variant.
    const StageLayout& three = Playarea3::layout();
    static const StageLayout row{
        .kit = three.kit,
        .toolCount = three.toolCount,
        .toolImages = {"iteam_btn_14.png", "iteam_btn_15.png", "iteam_btn_16.png", "iteam_btn_17.png"},
        .toolHints = {14, 15, 16, 17},
        // The soap on a dirty face, the shower on lather, the towel on a wet clean face, then the
        // steam's finish.
        .toolTreats = {Guide::DirtyFace, Guide::Lather, Guide::WetFace, Guide::Unsteamed},
        .kitOpenSound = three.kitOpenSound,
        .kitCloseAfterOpen = three.kitCloseAfterOpen,
        .kitCloseSound = three.kitCloseSound,
        .kitButtonCloseSound = false,
        .kitCloseAfterClose = 0.7f,
        .hideEnablesKit = false,
        .panel = three.panel,
        .soundSwitchOnMusic = 0.5f,
        .exits = three.exits,
        .food = three.food,
        .touchStopsBreathing = three.touchStopsBreathing,
        .returnBreath = 1.01f,
        .rig = {.earWidthScale = three.rig.earWidthScale, .ear2Rest = kEar2WipedAway},
        .expressions =
            [&three] {
                ExpressionStyle e = three.expressions;
                e.rightEyeRightBall[0] = {EyeballScale::Uniform, 1, 1};
                return e;
            }(),
        .follow = three.follow,
    };
    return row;
}

void Playarea4::buildStageContent() {
    wash.build(frontLayer, characterNumber());
    WashStage& washing = *this;
    addTool(std::make_unique<SoapTool>(this, washing));
    addTool(std::make_unique<ShowerTool>(this, washing));
    addTool(std::make_unique<TowelTool>(this, washing));
    addTool(std::make_unique<SteamTool>(this, washing));
}

void Playarea4::kitPressed() { quieten(); }

void Playarea4::touchEndedCleanup() {
    quieten();
    // A stroke of the steam over the clean face is the wash's last step.
    if (steamTouched && wash.mask && wash.mask->opacity() == 0) steamedClean = true;
    steamTouched = false;
}

void Playarea4::stageTouchBegan() { steamTouched = toolState == 4; }

void Playarea4::guideProblems(std::vector<Guide::Problem>& left) const {
    Node* lather = nullptr;
    for (TovImage* b : wash.bubble)
        if (!lather && Guide::showing(b)) lather = b;
    Node* drop = nullptr;
    for (TovImage* d : wash.drop)
        if (!drop && Guide::showing(d)) drop = d;
    if (wash.mask && wash.mask->opacity() > 0)
        left.push_back(lather ? Guide::Problem{Guide::Lather, lather}
                              : Guide::Problem{Guide::DirtyFace, rig.face});
    else if (lather || drop)
        left.push_back({Guide::WetFace, lather ? lather : drop});
    else if (!steamedClean)
        left.push_back({Guide::Unsteamed, rig.face});
}

void Playarea4::quieten() {
    for (int slot = 1; slot <= 4; ++slot)
        if (auto* tool = static_cast<WashTool*>(kitTool(slot))) tool->silence();
    if (auto* soap = static_cast<SoapTool*>(kitTool(1))) soap->parkFoam();
    if (auto* steam = static_cast<SteamTool*>(kitTool(4))) steam->parkVapour();
}
