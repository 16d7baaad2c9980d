#include "Playarea2.h"

#include "TovImage.h"

using namespace sprig;

const StageLayout& Playarea2::layout() {
    // Stage 1's row with stage 2's differences; every field not named here is stage 1's.
    static const StageLayout row{
        // Kit: four tools at full size, one step further right.
        .kit = {.buttonScale = 1.0f,
                .buttonAt = {-260, -380},
                .toolScale = 1.0f,
                .toolsBuiltAt = {-260, -430},
                .toolsOpenFrom = {-260, -430},
                .toolsOpenX = {-130, -10, 110, 230},
                .toolsClosedAt = {-300, -430}},
        .toolCount = 4,
        .toolImages = {"iteam_btn_6.png", "iteam_btn_7.png", "iteam_btn_8.png", "iteam_btn_9.png"},
        .toolHints = {6, 7, 8, 9},
        .toolTreats = {FaceProblems::SprayedInjury, FaceProblems::Pimple, FaceProblems::Ulcers,
                       Guide::DirtyEar},
        // Settings: previous under next.
        .panel = {.nextAt = {250, 345}, .hasPrevious = true, .previousAt = {250, 230}},
        .exits = {.home = {.purgesCaches = true, .keepsBackKey = true, .hintHidden = 0},
                  .menu = {.keepsBackKey = true},
                  .next = {.stopsSounds = true, .pressSoundAgain = true}},
        // Food and hunger.
        .food = {.menuFrom = {1000, 200},
                 .menuAt = {645, 200},
                 .menuBackAt = {645, 230},
                 .previousPausedAfterFood = 0.5f,
                 .hungerInterval = 15},
        // The face keeps breathing under the finger.
        .touchStopsBreathing = false,
        // Smaller ears, and the eyeball scales of a few expressions.
        .rig = {.earWidthScale = 0.7f},
        .expressions = {.happyRightBall = {EyeballScale::Canvas, 1, 1},
                        .droopRightBall = {EyeballScale::Uniform, 1, 1},
                        .leftEyeOneLeftBall = {EyeballScale::Uniform, 1.2f, 1.2f},
                        .leftEyeOneRightBall = {EyeballScale::Uniform, 1.02f, 1.02f},
                        .rightEyeLeftBall = {{EyeballScale::Uniform, 1.02f, 1.02f},
                                             {EyeballScale::Uniform, 1.02f, 1.02f},
                                             {EyeballScale::Uniform, 1.02f, 1.02f}},
                        .rightEyeRightBall = {{EyeballScale::Uniform, 1.02f, 1.02f},
                                              {EyeballScale::Uniform, 1.02f, 1.02f},
                                              {EyeballScale::Uniform, 1.02f, 1.02f}}},
        // Characters 1 and 3 glide less when a touch begins.
        .follow =
            [] {
                FollowStyle f = FollowStyle::stageOne();
                f.began[0].faceLayer = 0.005f;
                f.began[0].hairLayer = 0.005f;
                f.began[0].frontLayer = 0.003f;
                return f;
            }(),
    };
    return row;
}

void Playarea2::setAlldustMethod() {
    const int ch = characterNumber();
    FaceProblems::Placement p = FaceProblems::placement(ch);
    // Stage 1's face, but character 2's first green dust sits a little higher and further left.
    if (ch == 2) p.greenDust[0] = {287, 412};
    problems.place(p);
}

void Playarea2::guideProblems(std::vector<Guide::Problem>& left) const {
    for (const FaceProblems::Left& p : problems.left()) left.push_back({p.kind, p.sprite});
    // The cotton wipes ear 2 away (opacity 1 marks it done).
    if (rig.ear2 && rig.ear2->opacity() >= 10 && !StageParts::isParked(rig.ear2))
        left.push_back({Guide::DirtyEar, rig.ear2});
}

// buildStageContent and the four tools: Playarea2Tools.cpp.
