// Stage 4: the face is washed. A dirt mask covers the face and only rinsing lather clears it:
// the soap brings up lather bubbles where it rubs, the shower rinses them off (each rinse step on
// a lathered bubble lightens the mask by one) and wets the face with running drops, the towel
// wipes bubbles and drops away, and the steam wipes every bubble when taken and ends each stroke
// with a cheer and a clean sparkle. Nothing of the earlier stages' problems is left on the face.
//
// The frame (kit, settings, food, touch pipeline, face) is StageFrame's; this class holds the
// washable face (FaceWash) and the four tools, and gives the frame its data row.
#pragma once
#include "SceneShell.h"
#include "StageFrame.h"

// What the washing acts on, all on the front layer: the dirt mask, the 21 lather bubbles and the
// 10 water drops. The washing state lives in their opacities (bubbles 0..255 built up by the
// soap; the mask 255 down to 0, lowered only by rinsing; drops shown by the shower).
struct FaceWash {
    static constexpr int kBubbles = 21;
    static constexpr int kDrops = 10;

    TovImage* mask = nullptr;
    TovImage* bubble[kBubbles] = {};
    TovImage* drop[kDrops] = {};
    sprig::Vec2 dropStart[kDrops];  // window points

    void build(TovLayer* front, int character);
    // Every bubble that tool overlaps and that is not fully lathered gains 5.
    void lather(const sprig::Node* tool);
    // For each lathered bubble under the water in turn: the mask loses 1 (down to 0), the bubble 5.
    void rinse(const sprig::Node* water);
    // Shows every drop; each gains 3 (8-bit, wrapping) until drop 1 is at 200 or more.
    void wet();
    // Every lathered bubble the towel overlaps loses 5; every drop it overlaps stops and is parked.
    void wipe(const sprig::Node* towel);
    void clearDrops();   // all drops transparent
    void clearLather();  // all bubbles transparent
    // Drops 1..8 back on their start points, each drop dripping anew with a travel time of
    // first + (random mod spread) seconds.
    void restartDrips(unsigned first, unsigned spread);
    void drip(int k, float travel);
};

class Playarea4 : public StageFrame, public SceneShell<Playarea4> {
public:
    using SceneShell<Playarea4>::scene;
    using SceneShell<Playarea4>::create;

    // Nothing of the earlier stages' problems is left to place.
    void setAlldustMethod() override {}

protected:
    const StageLayout& stageLayout() const override;
    sprig::Scene* nextStageScene() override;
    sprig::Scene* previousStageScene() override;
    void buildStageContent() override;
    void kitPressed() override;
    void touchEndedCleanup() override;

private:
    friend class WashTool;
    FaceWash wash;
    // What every kit press, stroke end and put-away does whichever tool is held: all four loop
    // sounds stop, and the soap's foam and the steam's vapour go off screen.
    void quieten();
};
