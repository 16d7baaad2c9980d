#include "Playarea1.h"

#include <cstdio>

#include "Layout.h"
#include "Playarea2.h"
#include "TovImage.h"
#include "TovTimer.h"

using namespace sprig;

namespace {

// Where the lips dirt shows while the tooth brush is in use, per character.
constexpr Vec2 kLipsDirtAt[4] = {{281, 363}, {341, 467}, {300, 319}, {296, 456}};

// Far off screen; a parked sprite keeps its actions.
constexpr Vec2 kFarAway{23424, 23424};

}  // namespace

Scene* Playarea1::scene() {
    Scene* s = Scene::create();
    if (Playarea1* layer = create()) s->addChild(layer);
    return s;
}

Playarea1* Playarea1::create() { return createAutoreleased<Playarea1>(); }

Scene* Playarea1::nextStageScene() { return Playarea2::scene(); }

// =================================================================================================
// Build step 8: problems, tools, insects
// =================================================================================================

void Playarea1::buildStageContent() {
    buildProblems();
    buildTools();
    buildInsects();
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
    Vec2 far = Layout::point(kFarAway.x, kFarAway.y);
    lipsDirt->applyPosition(far.x, far.y);
}

void Playarea1::rewardPlayed() {
    if (spitState != 1) return;
    SoundEngine::instance().playEffect("Spitting.m4a");
    spitState = 2;
}

void Playarea1::takeKitTool(int tool) {
    switch (tool) {
        case 1: takeSpray(); break;
        case 2: takeShower(); break;
        case 3: takeDryer(); break;
        case 4: takeBrush(); break;
        case 5: takeDropper(); break;
        default: break;
    }
}

void Playarea1::returnKitTool() {
    switch (toolState) {
        case 1:
        case 100: returnSpray(); break;
        case 2: returnShower(); break;
        case 3: returnDryer(); break;
        case 4: returnBrush(); break;
        case 5:
        case 501: returnDropper(); break;
        default: break;
    }
}

void Playarea1::stageTouchBegan() {
    if (foodMenuOpen == 0) swatInsects();
}

void Playarea1::toolTouchBegan() {
    switch (toolState) {
        case 100: fireSpray(); break;
        case 500: squeezeDropper(); break;
        default:
            if (glassContainsTouch())
                pickUpGlass();
            else if (toolState != 5 && toolState != 501)
                grabPullOut();
            break;
    }
}

void Playarea1::toolTouchMoved() {
    switch (toolState) {
        case 1: moveSpray(); break;
        case 2: moveShower(); break;
        case 3: moveDryer(); break;
        case 4: moveBrushOrGlass(); break;
        case 5: moveDropper(); break;
        case 6: pullFork(); break;
        case 7: pullBlueGerm(); break;
        case 8: pullTwig(); break;
        default: break;
    }
}

void Playarea1::touchEndedCleanup() { parkBrushFoam(); }

bool Playarea1::toolTouchEnded() {
    switch (toolState) {
        case 1: releaseSpray(); return true;
        case 2: releaseShower(); return true;
        case 3: releaseDryer(); return true;
        case 4: releaseBrush(); return true;
        case 5: releaseDropper(); return true;
        case 6:
        case 7:
        case 8: releasePullOut(); return true;
        default: return false;
    }
}

// The kit tools are in Playarea1Tools.cpp, the pull-outs and insects in Playarea1PullOuts.cpp.
