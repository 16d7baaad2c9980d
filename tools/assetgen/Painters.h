// Every painter the asset table refers to. Painters draw in image pixels (y down) unless the row
// has a placer, in which case they draw in layout units (see Characters.h).
#pragma once

#include "Asset.h"

namespace assetgen {

// Title screen and front screens (Ui.cpp).
void paintTitle(ImageCtx& c);          // param: language (0 en, 2 fr, 5 es, 6 ru, 8 ja, 10 ar)
void paintHangingButton(ImageCtx& c);  // text, color
void paintPill(ImageCtx& c);           // text, color
void paintSoundButton(ImageCtx& c);    // param: 1 on, 0 off; color
void paintIconButton(ImageCtx& c);     // param: Icon, color
void paintKitButton(ImageCtx& c);      // param: 1 open
void paintToolButton(ImageCtx& c);     // ctx.i: tool number 1..17
void paintBlankButton(ImageCtx& c);
void paintHint(ImageCtx& c);    // ctx.i: tool number 1..17
void paintBanner(ImageCtx& c);  // text, color
void paintFoodButton(ImageCtx& c);
void paintFood(ImageCtx& c);  // ctx.i: food 1..9; param 1: thumbnail card
void paintPopup(ImageCtx& c);
void paintDim(ImageCtx& c);  // color (with alpha) over the whole image
void paintBandaidBoard(ImageCtx& c);
void paintBandaid(ImageCtx& c);       // ctx.i: design 1..10
void paintBandaidThumb(ImageCtx& c);  // ctx.i: design 1..10
void paintHighFiveHand(ImageCtx& c);  // text (empty: no words)
void paintPaintPanel(ImageCtx& c);    // param 0 tab bar backdrop, 1 strip backdrop
void paintPaintTab(ImageCtx& c);      // ctx.i: tab 1..5
void paintBrushStamp(ImageCtx& c);    // ctx.i: brush 1..12
void paintPencil(ImageCtx& c);        // param 1: colour body (white, tinted by the game), 2: overlay
void paintEraser(ImageCtx& c);
void paintRainbowPencil(ImageCtx& c);
void paintClipArt(ImageCtx& c);  // param: set 1 or 2; ctx.i: 1..10
void drawBandaidShape(cairo_t* cr, int design, double cx, double cy, double w, double h);

// The guide's pointing hand (GuideHand.cpp).
void paintGuideHand(ImageCtx& c);

enum Icon { IconHome, IconMenu, IconGear, IconNext, IconPrev, IconBack, IconClose };

// Tools and problems (Props.cpp).
void paintTool(ImageCtx& c);     // param: Tool
void paintProblem(ImageCtx& c);  // param: Problem; ctx.i numbered variant
void drawToolIcon(cairo_t* cr, int toolNumber, double x, double y, double w, double h);

enum Tool {
    ToolSprayCan,
    ToolAimMark,
    ToolSprayDrops,
    ToolShower,
    ToolWaterJet,
    ToolWaterDrop,
    ToolDryer,
    ToolDropper,
    ToolDropperSqueezed,
    ToolDropperGhost,
    ToolDrop,
    ToolToothBrush,
    ToolSpit,
    ToolGlass,
    ToolGlassSip,
    ToolTeethBubble,
    ToolDrugBottle,
    ToolDrugNozzle,
    ToolPimpleRemover,
    ToolLaser,
    ToolLaserBeam,
    ToolCottonWhite,
    ToolCottonBlack,
    ToolVacuum,
    ToolPluckerOpen,
    ToolPluckerClosed,
    ToolIce,
    ToolSoap,
    ToolSoapBubble,
    ToolTowel,
    ToolSteam,
};
enum Problem {
    ProbTwig,
    ProbSmallGerm,
    ProbSmallGermAlt,
    ProbBlast,
    ProbGreenDust,
    ProbBlackDust,
    ProbUlcer,
    ProbPimple,
    ProbFork,
    ProbForkSkin,
    ProbInjury,
    ProbNoseHair,
    ProbStraightHair,
    ProbSwelling,
    ProbSwellingGreen,
    ProbBlueGerm,
    ProbBlueGermBlink,
    ProbFly,
    ProbBee,
};

// Full-window pictures (Scenes.cpp).
void paintTitleBackground(ImageCtx& c);
void paintClinicBackground(ImageCtx& c);
void paintStory(ImageCtx& c);  // param: character
void paintDrawingBackground(ImageCtx& c);

// Particle textures (Particles.cpp).
void paintParticleTexture(ImageCtx& c);  // param: ParticleTex
enum ParticleTex { TexStar, TexDot, TexBubble, TexHeart, TexPuff };

}  // namespace assetgen
