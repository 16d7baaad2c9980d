/*
 * Washes the face with soap, shower, towel and steam, which work on one shared FaceWash: the
 * lather the soap leaves is what the shower rinses, and the towel and steam clear what remains.
 * Sprites and emitters are built once at a far point and then only moved in and out. A move
 * carries the tool and matches its looping sound to contact with the face; a release stops the
 * sound and sends the tool back. Putting away starts with the shared putAwayFirst, after which
 * each tool applies its own rule for the reward.
 */
#include "Playarea4Tools.h"

#include "CharacterLayer.h"
#include "CharacterRig.h"
#include "FaceWash.h"
#include "Layout.h"
#include "TovActions.h"
#include "TovImage.h"
#include "TovParticle.h"
#include "TovTimer.h"

using namespace sprig;
using namespace StageParts;

namespace {

constexpr Vec2 kSoapReady{200, 148};
// Seven layout units below the ready point (148 - 141), so the soap visibly drops a little on
// release.
constexpr Vec2 kSoapRest{200, 141};  // where a released soap settles before it is put away
constexpr Vec2 kShowerReady{332, 131};
constexpr Vec2 kTowelReady{445, 173};
constexpr Vec2 kSteamReady{561, 161};
// The shower's water falls from here, relative to the finger; it only works below this height.
constexpr Vec2 kJetOffset{80, 270};
// In layout units; Layout::y converts it before it is compared with the touch.
constexpr float kShowerTop = 750;
constexpr Vec2 kVapourOffset{-120, 100};
constexpr Vec2 kSparkleAt{325, 548};

// The emitter becomes a child of the parent, and the returned pointer serves to move it about.
TovParticle* parkedParticle(Node* parent, const char* file, int z) {
    Vec2 far = Layout::point(kFarPoint.x, kFarPoint.y);
    TovParticle* p = TovParticle::particleAdd(nullptr, file, far.x, far.y);
    canvasScale(p);
    parent->addChild(p, z);
    return p;
}

}  // namespace

// --- shared ------------------------------------------------------------------------------------

WashTool::WashTool(ToolStage* stage, WashStage& washing, int slot) : StageToolOf(stage, washing, slot) {}

bool WashTool::touchesFace(const Node* node) const { return boxesOverlap(node, rig().face); }

// Called on every move, so the sound stops as soon as a stroke slides off the face, without
// waiting for the finger to lift.
void WashTool::loopWhile(bool onFace, const char* clip) {
    if (onFace)
        startLoop(clip);
    else
        stopLoop();
}

// The stage's quieten reaches all four tools, not just this one, so no loop or stray effect
// outlives the put-away.
void WashTool::putAwayFirst() const {
    stage().quieten();
    showPanel();
    restoreButton();
}

// --- soap --------------------------------------------------------------------------------------

SoapTool::SoapTool(ToolStage* stage, WashStage& washing) : WashTool(stage, washing, 1) {
    soap = parkedSprite(&layer(), "soap.png", kFarPoint, 100);
    foam = parkedParticle(&layer(), "spongeBubbles.plist", 98);
}

void SoapTool::take() {
    wash().clearDrops();
    expression(&CharacterLayer::happyExpression, 0.5f);
    // The soap comes out without the wobble the other tools make.
    Vec2 p = Layout::point(kSoapReady.x, kSoapReady.y);
    soap->applyPosition(p.x, p.y);
}

void SoapTool::move() {
    carry(soap);
    // Read after the soap was carried; set earlier, the foam would trail one move behind.
    foam->setPosition(soap->position());
    loopWhile(touchesFace(soap), "Soap.m4a");
    wash().lather(soap);
}

void SoapTool::release() {
    showPanel();
    stopLoop();
    flyTo(soap, 0.1f, kSoapRest);
    parkFoam();
    idleAgain();
    // The delay equals the 0.1 s flight above: change both together, or the soap is put away in
    // mid-flight or lingers.
    putBackAfter(0.1f);
}

void SoapTool::putBack() {
    putAwayFirst();
    stopAndPark({soap});
    reward();  // every time, lather or not
}

void SoapTool::parkFoam() const { park({foam}); }

// --- shower ------------------------------------------------------------------------------------

ShowerTool::ShowerTool(ToolStage* stage, WashStage& washing) : WashTool(stage, washing, 2) {
    shower = parkedSprite(&layer(), "shower_obj.png", kFarPoint, 100);
    shower->applyAnchorPoint(0.8f, 0.8f);
    jet = parkedSprite(&layer(), "WaterDrop1_Animation.png", kFarPoint, 99);
    // Started only here, so stopping the jet's actions would leave the water frozen on later uses.
    jet->applyAction(
        TovRepeatForever::applyRepeatForever(numberedFrames(0.01f, "WaterDrop%d_Animation.png", 1, 12)));
}

void ShowerTool::take() {
    wash().clearDrops();
    wash().restartDrips(2, 3);
    expression(&CharacterLayer::sadExpression, 0.5f);
    present(shower, kShowerReady);
}

void ShowerTool::move() {
    // Too high a finger skips the whole move: shower, water and sound all stay as the previous
    // move left them.
    if (touch().y > Layout::y(kShowerTop)) return;
    jet->applyRotation(-70);
    carry(shower);
    carry(jet, kJetOffset);
    // The water decides contact, not the shower head, which may itself be clear of the face.
    const bool onFace = touchesFace(jet);
    loopWhile(onFace, "Water.m4a");
    if (!onFace) return;
    wash().rinse(jet);
    wash().wet();
}

void ShowerTool::release() {
    showPanel();
    stopLoop();
    idleAgain();
    // The water stays where it fell until the shower is put away.
    sendHome(shower, kShowerReady);
}

void ShowerTool::putBack() {
    putAwayFirst();
    stopAndPark({shower});
    park({jet});  // the water keeps its running frames
    // No flag records the reward, so every put-away that finds the mask at 0 earns it again.
    if (wash().mask->opacity() == 0) {
        sound().playEffect("I look awesome.m4a");
        reward();
    }
}

// --- towel -------------------------------------------------------------------------------------

TowelTool::TowelTool(ToolStage* stage, WashStage& washing) : WashTool(stage, washing, 3) {
    towel = parkedSprite(&layer(), "towel.png", kFarPoint, 100);
    // Qualified because the member of the same name hides the helper here.
    hitBox = StageParts::hitBox(&layer(), 100);
}

void TowelTool::take() {
    expression(&CharacterLayer::blinkingEyeExpression, 0.5f);
    present(towel, kTowelReady);
}

void TowelTool::move() {
    carry(towel);
    carry(hitBox);
    loopWhile(touchesFace(hitBox), "Cotton.m4a");
    wash().wipe(hitBox);
}

void TowelTool::release() {
    showPanel();
    stopLoop();
    park({hitBox});
    idleAgain();
    sendHome(towel, kTowelReady);
}

void TowelTool::putBack() {
    putAwayFirst();
    stopAndPark({towel});
    reward();  // every time
}

// --- steam -------------------------------------------------------------------------------------

SteamTool::SteamTool(ToolStage* stage, WashStage& washing) : WashTool(stage, washing, 4) {
    steam = parkedSprite(&layer(), "steam.png", kFarPoint, 60);
    vapour = parkedParticle(&layer(), "steam_particale.plist", 100);
}

void SteamTool::take() {
    wash().clearDrops();
    wash().clearLather();  // the steam wipes all lather at once
    expression(&CharacterLayer::tiredExpression, 0.5f);
    present(steam, kSteamReady);
}

void SteamTool::move() {
    // The contact is judged where the previous move left the steam.
    loopWhile(touchesFace(steam), "Steam.m4a");
    carry(steam);
    carry(vapour, kVapourOffset);
}

void SteamTool::release() {
    showPanel();
    stopLoop();
    // Every steam stroke ends with the cheer, on the face or not.
    look(&CharacterLayer::happyExpression);
    sound().playEffect("I look awesome.m4a");
    Vec2 at = Layout::point(kSparkleAt.x, kSparkleAt.y);
    TovParticle* p = TovParticle::particleAdd(nullptr, "clean.plist", at.x, at.y);
    canvasScale(p);
    // Every release adds a new sparkle; without this, finished ones would pile up on the layer.
    p->setAutoRemoveOnFinish(true);
    layer().addChild(p, 100);
    sparkle = p;
    parkVapour();
    sendHome(steam, kSteamReady);
    idleAgain();
}

void SteamTool::putBack() {
    putAwayFirst();
    stopAndPark({steam});  // no reward: the steam cheers at every stroke's end instead
}

// Moves the emitter away but keeps it, since the next stroke carries the same one back.
void SteamTool::parkVapour() const { park({vapour}); }
