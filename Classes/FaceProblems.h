// The problems that stay on the face from one stage to the next - green dust, ulcers, the pimple,
// the red injuries, two nose hairs and the swelling - with the layer each sits on and where it
// sits for each character. A stage builds the kinds it shows and places them; a treated problem
// is parked, never removed, so the rest of the face keeps its drawing order.
//
// How a stage uses it:
//
//   FaceProblems problems;                       // a member of the stage
//   problems.build(layers, FaceProblems::All);   // build step 8 (stage 3: FaceProblems::AfterStage2)
//   problems.place(FaceProblems::placement(n));  // setAlldustMethod; a stage whose face differs
//                                                // changes a copy of the row first:
//   FaceProblems::Placement p = FaceProblems::placement(n);
//   if (n == 2) p.greenDust[0] = {287, 412};
//   problems.place(p);
//
// build() may be called more than once with disjoint kinds, so a stage that builds other sprites
// between them (stage 1's black dust and forks) keeps its own drawing order.
#pragma once
#include <vector>

#include "CharacterRig.h"
#include "sprig/Types.h"

class TovImage;

class FaceProblems {
public:
    enum Kind : unsigned {
        GreenDust = 1u << 0,
        Ulcers = 1u << 1,
        Pimple = 1u << 2,
        Injuries = 1u << 3,       // every red injury but image 4
        SprayedInjury = 1u << 4,  // red injury image 4
        NoseHairs = 1u << 5,
        Swelling = 1u << 6,
        All = 0x7fu,
        // What the second stage leaves for the third to treat.
        AfterStage2 = GreenDust | Injuries | NoseHairs | Swelling,
        None = 0,
    };

    // A point in layout units with an optional rotation (degrees); an unplaced spot leaves the
    // sprite at the far point.
    struct Spot {
        static constexpr float kKeep = 1e9f;
        float x = -1e9f, y = -1e9f, rotation = kKeep;
        bool placed() const { return x > -1e8f; }
        // Puts s on the spot (a null sprite or an unplaced spot changes nothing).
        void apply(TovImage* s) const;
    };
    struct Placement {
        Spot greenDust[3];
        Spot ulcer[2];
        Spot pimple;
        Spot injury1;
        Spot secondInjury;  // image 2 (characters 1 and 3) or image 3 (characters 2 and 4)
        Spot bodyInjury3;   // character 3's image 3, on the body layer
        Spot injury4;
        Spot noseHair[2];
        bool noseHair2Flipped = false;
        Spot swelling;
        bool greenSwelling = false;  // characters 2 and 4 wear "greenswelling.png"
    };
    // The first stage's placement for character 1..4 (others read as 1).
    static Placement placement(int character);

    // Builds the sprites of the given kinds for character at the far point, with canvas scale,
    // on their layers. Kinds already built are left alone.
    void build(const CharacterLayers& layers, int character, unsigned kinds);
    void place(const Placement& p);

    // The problems still on the face: built, not parked, shown, not faded out and inside the
    // window (a blown-away dust or a falling hair has left it), in kind order.
    struct Left {
        Kind kind;
        TovImage* sprite;
    };
    std::vector<Left> left() const;

    // Number of ulcers the character's face carries (1 or 2).
    static int ulcerCount(int character) { return character >= 3 ? 2 : 1; }
    // Number of green dusts built for the character (2 or 3).
    static int greenDustCount(int character) { return character == 1 || character == 3 ? 2 : 3; }

    // The sprites; null for what was not built or what the character does not have.
    TovImage* greenDust[3] = {};
    TovImage* ulcer[2] = {};
    TovImage* pimple = nullptr;
    TovImage* injury[4] = {};  // by image number 1..4
    TovImage* noseHair[2] = {};
    TovImage* swelling = nullptr;

private:
    int m_character = 1;
    unsigned m_built = 0;
};
