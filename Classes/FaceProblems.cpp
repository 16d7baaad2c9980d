/*
 * Holds a table of where each facial problem sits for four characters, creates the sprites parked
 * out of view, and later moves them onto their spots. build has to run before place, because place
 * relies on the character that build stored and passes over sprites that are still null. Both
 * methods branch on the character in matching ways, so a change to which injury images one builds
 * must be mirrored in the other. left keeps no record of treatment; it works out what remains from
 * the current state of the sprites.
 */
#include "FaceProblems.h"

#include "Guide.h"
#include "Layout.h"
#include "StageParts.h"
#include "TovImage.h"
#include "TovLayer.h"

using namespace sprig;
using StageParts::named;
using StageParts::parkedSprite;

namespace {

using Spot = FaceProblems::Spot;
using Placement = FaceProblems::Placement;
// The default x of -1e9 makes placed() false, so applying this entry leaves a sprite wherever it
// already is.
constexpr Spot kNone{};

// Layout units and degrees, per character.
const Placement kPlacements[4] = {
    {.greenDust = {Spot{490, 508}, Spot{503, 372}, kNone},
     .ulcer = {Spot{426, 335}, kNone},
     .pimple = Spot{117, 586},
     .injury1 = Spot{231, 518, 30},
     .secondInjury = Spot{359, 313, 120},
     .bodyInjury3 = kNone,
     .injury4 = Spot{455, 435},
     .noseHair = {Spot{286, 689, 160}, Spot{279, 699, 230}},
     .noseHair2Flipped = false,
     .swelling = Spot{211, 685, 90},
     .greenSwelling = false},
    {.greenDust = {Spot{324, 391}, Spot{343, 717}, kNone},
     .ulcer = {Spot{494, 550}, kNone},
     .pimple = Spot{269, 489},
     .injury1 = Spot{414, 427, 30},
     .secondInjury = Spot{363, 512, 120},
     .bodyInjury3 = kNone,
     .injury4 = Spot{295, 613},
     .noseHair = {Spot{208, 544, 135}, Spot{283, 555, 110}},
     .noseHair2Flipped = true,
     .swelling = Spot{485, 436, 230},
     .greenSwelling = true},
    {.greenDust = {Spot{506, 455}, Spot{509, 333}, kNone},
     .ulcer = {Spot{360, 281}, Spot{453, 320}},
     .pimple = Spot{252, 508},
     .injury1 = Spot{344, 608, 30},
     .secondInjury = Spot{119, 578, 130},
     .bodyInjury3 = Spot{485, 389},
     .injury4 = Spot{321, 386},
     .noseHair = {Spot{298, 658, 135}, Spot{317, 653, 180}},
     .noseHair2Flipped = true,
     .swelling = Spot{93, 395, -30},
     .greenSwelling = false},
    {.greenDust = {Spot{368, 658}, Spot{430, 751}, Spot{173, 585}},
     .ulcer = {Spot{309, 558}, Spot{353, 376}},
     .pimple = Spot{238, 705},
     .injury1 = Spot{260, 489, 30},
     .secondInjury = Spot{475, 500, 130},
     .bodyInjury3 = kNone,
     .injury4 = Spot{446, 434},
     .noseHair = {Spot{171, 539, 135}, Spot{258, 526, 190}},
     .noseHair2Flipped = true,
     .swelling = Spot{136, 532, -10},
     .greenSwelling = true},
};

void placeSprite(TovImage* s, const Spot& at) { at.apply(s); }

}  // namespace

void FaceProblems::Spot::apply(TovImage* s) const {
    if (!s || !placed()) return;
    Vec2 p = Layout::point(x, y);
    s->applyPosition(p.x, p.y);
    // A rotation of 0 is still applied; only the kKeep default skips this, as in Spot{490, 508}.
    if (rotation != kKeep) s->applyRotation(rotation);
}

Placement FaceProblems::placement(int character) {
    // The range check comes before the subtraction, so 3 picks row 2, while 0 or 7 falls back to
    // row 0.
    return kPlacements[(character >= 1 && character <= 4 ? character : 1) - 1];
}

void FaceProblems::build(const CharacterLayers& layers, int character, unsigned kinds) {
    // Overwritten on every call, even when no new kind is built, so repeated calls must pass the
    // same character or place will follow the wrong layout.
    m_character = character >= 1 && character <= 4 ? character : 1;
    // Drops kinds built earlier: after GreenDust, a call with All leaves 0x7f & ~0x01 = 0x7e.
    // Without this, new sprites would replace the stored pointers while the old ones stayed on
    // their layers.
    kinds &= ~m_built;
    m_built |= kinds;
    const int ch = m_character;
    // Characters 1 and 3 carry their green dust and ulcers on the body layer, under the face.
    const bool underFace = ch == 1 || ch == 3;
    TovLayer* lowLayer = underFace ? layers.body : layers.front;

    // Character 2 gets three dusts but its row has only two spots, so the third stays parked
    // unless a stage fills in its spot.
    if (kinds & GreenDust)
        for (int k = 0; k < greenDustCount(ch); ++k)
            greenDust[k] = parkedSprite(lowLayer, named("green_dust_%d.png", k + 1));
    if (kinds & Ulcers) {
        // Both ulcers are made for every character; for 1 and 2 the second has no spot in the
        // table and stays parked.
        for (TovImage*& u : ulcer) u = parkedSprite(lowLayer, "alser.png");
        ulcer[1]->applyScale(1.4f * Layout::uniformScale());
    }
    if (kinds & Pimple) pimple = parkedSprite(layers.front, "pimple.png");

    // Injuries, by image number: character 1 wears image 1 on the face layer and 2 and 4 on the
    // body layer; character 3 images 1, 2 and 4 in front and 3 on the body layer; characters 2
    // and 4 images 1, 3 and 4 in front. Built in that order.
    struct Wound {
        int image;
        TovLayer* layer;
    };
    const Wound none{0, nullptr};
    Wound wounds[4] = {none, none, none, none};
    switch (ch) {
        case 1:
            wounds[0] = {1, layers.face}, wounds[1] = {2, layers.body}, wounds[2] = {4, layers.body};
            break;
        case 3:
            wounds[0] = {1, layers.front}, wounds[1] = {2, layers.front}, wounds[2] = {4, layers.front};
            wounds[3] = {3, layers.body};
            break;
        default:
            wounds[0] = {1, layers.front}, wounds[1] = {3, layers.front}, wounds[2] = {4, layers.front};
            break;
    }
    for (const Wound& w : wounds) {
        // Characters 2 and 4 fill only three of the four slots, and so does character 1; image 0
        // marks the spare.
        if (w.image == 0) continue;
        // Image 4 has its own kind, so AfterStage2, which has Injuries but not SprayedInjury,
        // builds the others without it.
        if (!(kinds & (w.image == 4 ? SprayedInjury : Injuries))) continue;
        injury[w.image - 1] = parkedSprite(w.layer, named("red_injury_%d.png", w.image));
    }

    if (kinds & NoseHairs)
        for (int k = 0; k < 2; ++k) {
            noseHair[k] =
                parkedSprite(layers.front, named("nose_hair_%d.png", k + 1), StageParts::kFarPoint, 11);
            // The spot and the rotation then both refer to the middle of the sprite's top edge, so
            // the hair turns about that end.
            noseHair[k]->applyAnchorPoint(0.5f, 1);
        }
    if (kinds & Swelling) swelling = parkedSprite(layers.front, "swelling.png");
}

std::vector<FaceProblems::Left> FaceProblems::left() const {
    std::vector<Left> out;
    const sprig::Size win = Layout::windowSize();
    auto add = [&](Kind kind, TovImage* s) {
        // Pointers of unbuilt kinds arrive here as null, so this test must come before the box is
        // read.
        if (!Guide::showing(s)) return;
        // A dust blown to the window's edge has left the face.
        const sprig::Rect box = s->worldBoundingBox();
        // The whole box must fit: touching an edge still counts, but a box with minX of -1 is left
        // out.
        if (box.minX() >= 0 && box.maxX() <= win.width && box.minY() >= 0 && box.maxY() <= win.height)
            out.push_back({kind, s});
    };
    for (TovImage* s : greenDust) add(GreenDust, s);
    for (TovImage* s : ulcer) add(Ulcers, s);
    add(Pimple, pimple);
    for (int k = 0; k < 3; ++k) add(Injuries, injury[k]);
    add(SprayedInjury, injury[3]);
    for (TovImage* s : noseHair) add(NoseHairs, s);
    add(Swelling, swelling);
    return out;
}

void FaceProblems::place(const Placement& p) {
    const int ch = m_character;
    for (int k = 0; k < 3; ++k) placeSprite(greenDust[k], p.greenDust[k]);
    placeSprite(ulcer[0], p.ulcer[0]);
    placeSprite(ulcer[1], p.ulcer[1]);
    placeSprite(pimple, p.pimple);
    placeSprite(injury[0], p.injury1);
    // The second injury is image 2 (index 1) for characters 1 and 3, and image 3 (index 2) for 2
    // and 4, matching what build created.
    placeSprite(injury[(ch == 1 || ch == 3) ? 1 : 2], p.secondInjury);
    // For characters 2 and 4 injury[2] already took secondInjury, so this guard stops a filled
    // bodyInjury3 from moving it again.
    if (ch == 3) placeSprite(injury[2], p.bodyInjury3);
    placeSprite(injury[3], p.injury4);
    placeSprite(noseHair[0], p.noseHair[0]);
    placeSprite(noseHair[1], p.noseHair[1]);
    // The flip, like the green image below, is only ever switched on; placing a later row with
    // false does not undo it.
    if (p.noseHair2Flipped && noseHair[1]) noseHair[1]->applyFlipX(true);
    if (p.greenSwelling && swelling) swelling->imageChange("greenswelling.png");
    placeSprite(swelling, p.swelling);
}
