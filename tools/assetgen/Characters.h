// The four patients, built from parts that line up on the rest points the stages use. Every part
// is drawn in layout units (768 x 1024 canvas, y up); a part image is that drawing cropped around
// the part's rest point, and a whole character (selection turntable, story card) is the same
// drawing of all parts at once.
#pragma once

#include "Asset.h"

namespace assetgen {

enum class Part {
    Body,
    Ear1,
    Face,
    FaceOverlay,
    Hair,
    WhiteL,
    WhiteR,
    BallL,
    BallR,
    LidL,
    LidR,
    Gear1,
    Gear2,
    Cap,
    Lips,
    BrushLips,
    LipsDirt,
    DirtMask,
};

// Placement of character part `part` for character ctx.i (frame numbers in ctx.j where used).
Placement partPlacement(int ch, Part part);
// Draws the part in layout units (the caller sets up the y-up canvas transform).
void paintPart(cairo_t* cr, int ch, Part part, int frame);

struct CharacterPose {
    int lidFrame = 5;
    int lipFrame = 14;
    bool withEar2Dirt = false;
};
// The whole character in layout units, layered as the stages stack their four layers.
void paintCharacter(cairo_t* cr, int ch, const CharacterPose& pose);
// Bounding box of the whole character in layout units.
void characterExtents(int ch, double& x0, double& y0, double& x1, double& y1);

// Painters for the table.
void paintPartImage(ImageCtx& c);  // param = Part, ctx.i = character, ctx.j = frame
Placement placePartImage(const ImageCtx& c);
void paintEar2Dirt(ImageCtx& c);         // "character1_right_ear3.png", shared by all characters
void paintCharacterSprite(ImageCtx& c);  // whole character fitted into the image (param: lips frame)

}  // namespace assetgen
