// Stage 4's four tools. Each is taken out to its ready point, carried under the finger by a
// stroke, sent back when the finger lifts and put away by hideButtonMethod 0.1 s later. A tool
// touches the face when its box meets the face sprite's; each has its own looping sound, which
// plays only while it touches the face.
#pragma once
#include "StageTool.h"

struct FaceWash;
class TovImage;
class TovParticle;

// What stage 4's tools need of their stage; Playarea4 gives it.
class WashStage {
public:
    virtual FaceWash& faceWash() = 0;
    // All four loop sounds stop, and the soap's foam and the steam's vapour go off screen.
    virtual void quieten() = 0;

protected:
    ~WashStage() = default;
};

class WashTool : public StageToolOf<WashStage> {
public:
    WashTool(ToolStage* stage, WashStage& washing, int slot);
    // The tool's loop sound stops (and the next contact may start it again).
    void silence() { stopLoop(); }

protected:
    FaceWash& wash() const { return stage().faceWash(); }
    bool touchesFace(const sprig::Node* node) const;
    // Starts the loop on contact with the face, stops it off the face.
    void loopWhile(bool onFace, const char* clip);
    // The start of every put-away: the loops stop, the particles go off screen, the settings
    // panel and the food button come back, and the tool's button shows the tool again.
    void putAwayFirst() const;
};

// Brings up the lather bubbles it rubs over, on the face or not.
class SoapTool : public WashTool {
public:
    SoapTool(ToolStage* stage, WashStage& washing);
    void take() override;
    void move() override;
    void release() override;
    void putBack() override;
    void parkFoam() const;

private:
    TovImage* soap = nullptr;
    TovParticle* foam = nullptr;
};

// Rinses lather off, each rinse step lightening the dirt mask; wets the face with drops.
class ShowerTool : public WashTool {
public:
    ShowerTool(ToolStage* stage, WashStage& washing);
    void take() override;
    void move() override;
    void release() override;
    void putBack() override;

private:
    TovImage* shower = nullptr;
    TovImage* jet = nullptr;
};

// Wipes lather and drops away.
class TowelTool : public WashTool {
public:
    TowelTool(ToolStage* stage, WashStage& washing);
    void take() override;
    void move() override;
    void release() override;
    void putBack() override;

private:
    TovImage* towel = nullptr;
    TovImage* hitBox = nullptr;  // never shown; its box is what touches
};

// Taking it wipes all lather; every stroke ends with a cheer and the clean sparkle.
class SteamTool : public WashTool {
public:
    SteamTool(ToolStage* stage, WashStage& washing);
    void take() override;
    void move() override;
    void release() override;
    void putBack() override;
    void parkVapour() const;

private:
    TovImage* steam = nullptr;
    TovParticle* vapour = nullptr;
    // The latest sparkle; earlier ones remove themselves once played out.
    sprig::RefPtr<TovParticle> sparkle;
};
