#include "Playarea1.h"

#include <cstdio>
#include <memory>

#include "Layout.h"
#include "Playarea2.h"
#include "TovImage.h"
#include "TovTimer.h"

using namespace sprig;

namespace {

// Where the lips dirt shows while the tooth brush is in use, per character.
constexpr Vec2 kLipsDirtAt[4] = {{281, 363}, {341, 467}, {300, 319}, {296, 456}};

}  // namespace

Scene* Playarea1::nextStageScene() { return Playarea2::scene(); }

// =================================================================================================
// Build step 8: problems, tools, insects
// =================================================================================================

void Playarea1::buildStageContent() {
    buildProblems();
    buildTools();
    buildInsects();
    registerTools();
    Germs_Move_Random();
    TovTimer::TovSchedule(this, schedSel(&Playarea1::Germs_Move_Random), 5.0f);
}

// buildProblems, buildTools, setAlldustMethod: Playarea1Tools.cpp; buildInsects,
// Germs_Move_Random, BlastAnimation: Playarea1PullOuts.cpp.

// =================================================================================================
// Frame hooks
// =================================================================================================

bool Playarea1::normalExpressionLips() {
    // While the tooth brush is in use the normal face shows the brushed lips and their dirt.
    if (toolState != 4) return false;
    const int n = characterNumber();
    if (lipsDirt) {
        Vec2 p = Layout::point(kLipsDirtAt[n - 1].x, kLipsDirtAt[n - 1].y);
        lipsDirt->applyHidden(false);
        lipsDirt->applyPosition(p.x, p.y);
    }
    rig.lips->stopAllActions();
    char image[32];
    std::snprintf(image, sizeof image, "brush%d_lips.png", n);
    rig.lips->imageChange(image);
    return true;
}

void Playarea1::kitPressed() {
    if (!lipsDirt) return;
    StageParts::park({lipsDirt});
}

void Playarea1::rewardPlayed() {
    if (spitState != 1) return;
    StageParts::sound().playEffect("Spitting.m4a");
    spitState = 2;
}

void Playarea1::registerTools() {
    using Tool = StepTool<Playarea1>;
    using P = Playarea1;
    auto add = [this](int slot, std::initializer_list<int> states, Tool::Steps steps) {
        addTool(std::make_unique<Tool>(this, slot, states, std::move(steps)));
    };
    // The spray waits at a germ (100) until it is tapped; the dropper squeezes at the ear (500)
    // and is done with the third drop (501). Releases in those states only restart the idle faces.
    add(1, {100}, {.take = &P::takeSpray, .began = {{100, &P::fireSpray}}, .move = {{1, &P::moveSpray}},
                   .release = {{1, &P::releaseSpray}}, .putBack = &P::returnSpray});
    add(2, {}, {.take = &P::takeShower, .move = {{2, &P::moveShower}}, .release = {{2, &P::releaseShower}},
                .putBack = &P::returnShower});
    add(3, {}, {.take = &P::takeDryer, .move = {{3, &P::moveDryer}}, .release = {{3, &P::releaseDryer}},
                .putBack = &P::returnDryer});
    add(4, {}, {.take = &P::takeBrush, .began = {{4, &P::pickUpGlassIfTouched}}, .move = {{4, &P::moveBrushOrGlass}},
                .release = {{4, &P::releaseBrush}}, .putBack = &P::returnBrush});
    add(5, {500, 501}, {.take = &P::takeDropper, .began = {{500, &P::squeezeDropper}},
                        .move = {{5, &P::moveDropper}}, .release = {{5, &P::releaseDropper}},
                        .putBack = &P::returnDropper});
    // The hand grabs are tools outside the kit: a touch on a free stage starts one.
    add(0, {6}, {.move = {{6, &P::pullFork}}, .release = {{6, &P::releaseFork}}});
    add(0, {7}, {.move = {{7, &P::pullBlueGerm}}, .release = {{7, &P::releaseBlueGerm}}});
    add(0, {8}, {.move = {{8, &P::pullTwig}}, .release = {{8, &P::releaseTwig}}});
}

void Playarea1::stageTouchBegan() {
    if (foodMenuOpen == 0) swatInsects();
}

void Playarea1::freeTouchBegan() {
    if (glassContainsTouch())
        pickUpGlass();
    else
        grabPullOut();
}

void Playarea1::touchEndedCleanup() { parkBrushFoam(); }

// The kit tools are in Playarea1Tools.cpp, the pull-outs and insects in Playarea1PullOuts.cpp.
