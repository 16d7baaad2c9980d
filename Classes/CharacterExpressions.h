// The character's faces: each expression is a short burst of actions on the rig - the face and
// front layers squash or stretch, the hair layer bobs, the ears move, the lips switch drawings and
// hop, the eyelids run a few frames and the eyeballs shift - with its own voice clip. An
// expression does not end by itself; the scene schedules the normal face afterwards. This unit
// does the node work; CharacterLayer owns the face-follows-finger state and the timing around it.
#pragma once
#include "CharacterRig.h"

// How an eyeball is scaled: k x the uniform scale u, the canvas scale (kx W/768, ky H/1024), or
// k x W/768 on both axes.
struct EyeballScale {
    enum Kind { Uniform, Canvas, CanvasWidth };
    Kind kind = Uniform;
    float kx = 1, ky = 1;
};

// Where a scene's expressions differ from stage 1's: the eyeball scales of a few expressions,
// and two steps the high-five scene leaves out. The defaults are stage 1's.
struct ExpressionStyle {
    EyeballScale happyRightBall{EyeballScale::Uniform, 1, 1};
    EyeballScale droopRightBall{EyeballScale::Canvas, 1, 1};  // sad, tired, hit, left eye 2 and 3
    EyeballScale confusedRightBall{EyeballScale::CanvasWidth, 1, 1};
    EyeballScale leftEyeOneLeftBall{EyeballScale::Uniform, 1.02f, 1.02f};
    EyeballScale leftEyeOneRightBall{EyeballScale::Canvas, 0.9f, 1.05f};
    EyeballScale rightEyeLeftBall[3] = {{EyeballScale::Uniform, 0.9f, 0.9f},
                                        {EyeballScale::Uniform, 0.9f, 0.9f},
                                        {EyeballScale::Uniform, 0.9f, 0.9f}};
    EyeballScale rightEyeRightBall[3] = {{EyeballScale::Uniform, 0.9f, 0.9f},
                                         {EyeballScale::Uniform, 0.9f, 0.9f},
                                         {EyeballScale::Uniform, 0.9f, 0.9f}};
    // The normal face first sets the eye whites to u at once, then eases them to u.
    bool normalSetsWhitesAtOnce = true;
    // The happy face shows all four eye parts and resets the whites' scale.
    bool happyShowsEyes = true;
};

class CharacterExpressions {
public:
    void bind(CharacterRig* rig, const CharacterLayers& layers, const ExpressionStyle& style);

    // lipsFrame false: the scene has put other lips on (stage 1's tooth brush), so the lip
    // drawing and hop are left out.
    void normal(bool lipsFrame = true);
    void happy();
    void sad();
    void tired();
    void hit();
    void leftEye();
    void rightEye();
    void blinkingEye();
    void confused();
    void leftEyeClose();
    void rightEyeClose();

    // The variants the last left-eye and right-eye expressions drew (1..3).
    int leftEyeVariant = 0;
    int rightEyeVariant = 0;

private:
    enum class Ease { BackInOut, BackOut };
    enum class Flip { Keep, Off, On };
    // Face/front squash, hair bob and ears of one expression.
    struct Head {
        const char* clip;
        float faceSeconds, frontSeconds, scaleY;
        Ease faceEase;
        float hairSeconds, hairDy;
        bool hairToRest;
        float earSeconds, earDy;
        bool ear1Only;
    };
    struct Lips {
        Flip flip;
        float scale;  // multiple of u
        float dy;     // placed at rest + (0, dy) before the hop
        const int* frames;
        int frameCount;
        float frameDelay;
        float hopHeight;
        int hops;
    };

    void playHead(const Head& h);
    void playLips(const Lips& l);
    // Eyelid frames on the right lid and, for characters 2 and 4, the left one.
    void lids(const int* left, int leftCount, const int* right, int rightCount, float delay);
    void scaleBall(TovImage* ball, const EyeballScale& s) const;
    // Rest point of a slot moved by a layout-unit offset, in points.
    sprig::Vec2 restPlus(CharacterRig::Slot slot, float dx, float dy) const;
    void placeAt(TovImage* part, CharacterRig::Slot slot, float dx = 0, float dy = 0) const;
    void moveTo(TovImage* part, float seconds, CharacterRig::Slot slot, float dx = 0, float dy = 0) const;
    // Whites and lids back on their rest points.
    void whitesAndLidsAtRest() const;
    void showEyes() const;
    bool left() const { return m_rig->showsLeftEye(); }

    CharacterRig* m_rig = nullptr;
    CharacterLayers m_layers;
    ExpressionStyle m_style;
};
