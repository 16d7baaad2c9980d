// Stage 4's four tools. Each is taken out to its ready point, carried under the finger by a
// stroke, sent back when the finger lifts and put away by hideButtonMethod 0.1 s later. A tool
// touches the face when its box meets the face sprite's; each has its own looping sound, which
// plays only while it touches the face.
#pragma once
#include "StageTool.h"

class Playarea4;
struct FaceWash;
class TovImage;
class TovParticle;

class WashTool : public StageTool {
public:
    WashTool(Playarea4* stage, int slot);
    // The tool's loop sound stops (and the next contact may start it again).
    void silence() { stopLoop(); }

protected:
    Playarea4& stage4() const { return *m_stage4; }
    FaceWash& wash() const;
    bool touchesFace(const sprig::Node* node) const;
    // Starts the loop on contact with the face, stops it off the face.
    void loopWhile(bool onFace, const char* clip);
    // The reward particle 0.3 s from now.
    void rewardSoon() const;
    // The start of every put-away: the loops stop, the particles go off screen, the settings
    // panel and the food button come back, and the tool's button shows the tool again.
    void putAwayFirst() const;

private:
    Playarea4* m_stage4;
};

// Brings up the lather bubbles it rubs over, on the face or not.
class SoapTool : public WashTool {
public:
    explicit SoapTool(Playarea4* stage);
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
    explicit ShowerTool(Playarea4* stage);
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
    explicit TowelTool(Playarea4* stage);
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
    explicit SteamTool(Playarea4* stage);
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
