#include "Playarea2.h"

#include "Playarea1.h"
#include "Playarea3.h"

using namespace sprig;

namespace {

// Stage 1's row with stage 2's differences.
StageLayout stageTwoRow() {
    StageLayout r;
    // Kit: four tools at full size, one step further right.
    r.kitButtonScale = 1.0f;
    r.kitButtonAt = {-260, -380};
    r.toolCount = 4;
    r.toolImages[0] = "iteam_btn_6.png";
    r.toolImages[1] = "iteam_btn_7.png";
    r.toolImages[2] = "iteam_btn_8.png";
    r.toolImages[3] = "iteam_btn_9.png";
    r.toolImages[4] = nullptr;
    for (int k = 0; k < 4; ++k) r.toolHints[k] = 6 + k;
    r.toolScale = 1.0f;
    r.toolsBuiltAt = {-260, -430};
    r.toolsOpenFrom = {-260, -430};
    r.toolsOpenX[0] = -130, r.toolsOpenX[1] = -10, r.toolsOpenX[2] = 110, r.toolsOpenX[3] = 230;
    r.toolsClosedAt = {-300, -430};
    // Settings: previous under next.
    r.nextAt = {250, 345};
    r.hasPrevious = true;
    r.previousAt = {250, 230};
    r.home = {.purgesCaches = true, .keepsBackKey = true, .hintHidden = 0};
    r.menu = {.keepsBackKey = true};
    r.next = {.stopsSounds = true, .pressSoundAgain = true};
    // Food and hunger.
    r.foodMenuFrom = {1000, 200};
    r.foodMenuAt = {645, 200};
    r.foodMenuBackAt = {645, 230};
    r.previousPausedAfterFood = 0.5f;
    r.hungerInterval = 15;
    // The face keeps breathing under the finger, and characters 1 and 3 glide less.
    r.touchStopsBreathing = false;
    r.follow.began[0].faceLayer = 0.005f;
    r.follow.began[0].hairLayer = 0.005f;
    r.follow.began[0].frontLayer = 0.003f;
    // The rig's ears are smaller.
    r.rig.earWidthScale = 0.7f;
    // Eyeball scales of a few expressions.
    r.expressions.happyRightBall = {EyeballScale::Canvas, 1, 1};
    r.expressions.droopRightBall = {EyeballScale::Uniform, 1, 1};
    r.expressions.leftEyeOneLeftBall = {EyeballScale::Uniform, 1.2f, 1.2f};
    r.expressions.leftEyeOneRightBall = {EyeballScale::Uniform, 1.02f, 1.02f};
    for (int v = 0; v < 3; ++v) {
        r.expressions.rightEyeLeftBall[v] = {EyeballScale::Uniform, 1.02f, 1.02f};
        r.expressions.rightEyeRightBall[v] = {EyeballScale::Uniform, 1.02f, 1.02f};
    }
    return r;
}

}  // namespace

const StageLayout& Playarea2::layout() {
    static const StageLayout row = stageTwoRow();
    return row;
}

Scene* Playarea2::nextStageScene() { return Playarea3::scene(); }
Scene* Playarea2::previousStageScene() { return Playarea1::scene(); }

void Playarea2::setAlldustMethod() {
    const int ch = characterNumber();
    FaceProblems::Placement p = FaceProblems::placement(ch);
    if (ch == 2) p.greenDust[0] = {287, 412};
    problems.place(p);
}

// buildStageContent and the four tools: Playarea2Tools.cpp.
