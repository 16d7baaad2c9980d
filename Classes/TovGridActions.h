// Grid-effect creators of the toolkit: a duration, a grid of gw x gh tiles and the effect's own
// parameters ((x, y) is the effect's centre, in window points). Each returns the engine's grid
// action of the same kind (sprig/GridActions.h), autoreleased; run it on a node to warp the
// node's picture for the duration.
#pragma once
#include "sprig/Action.h"

class TovShaky3D {
public:
    // range is a whole number, so a fractional argument is cut at the call: 4.7 arrives as 4.
    // shakeZ has no default and must be given.
    static sprig::ActionInterval* applyShaky3D(float d, int gw, int gh, int range, bool shakeZ);
};

class TovWaves3D {
public:
    // The count comes before the strength; waves is an integer and amplitude a float.
    static sprig::ActionInterval* applyWaves3D(float d, int gw, int gh, int waves, float amplitude);
};

class TovFlipX3D {
public:
    // The duration is the only choice a caller has here.
    static sprig::ActionInterval* applyFlipX3D(float d);
};

class TovFlipY3D {
public:
    static sprig::ActionInterval* applyFlipY3D(float d);
};

class TovRipple3D {
public:
    // Has the longest list of numbers here, so check the order at each call: grid, centre, radius,
    // waves, amplitude.
    static sprig::ActionInterval* applyRipple3D(float d, int gw, int gh, float x, float y, float radius,
                                                int waves, float amplitude);
};

class TovLiquid {
public:
    // Takes the same parameters in the same order as applyWaves3D and applyWavesTiles3D, so a call
    // can move between the three by changing the names.
    static sprig::ActionInterval* applyLiquid(float d, int gw, int gh, int waves, float amplitude);
};

class TovWaves {
public:
    // Extends the applyLiquid list with two independent flags; all four combinations are passed
    // on.
    static sprig::ActionInterval* applyWaves(float d, int gw, int gh, int waves, float amplitude,
                                             bool horizontal, bool vertical);
};

class TovTwirl {
public:
    // twirls is an integer, so part turns cannot be expressed: 1.5 arrives as 1.
    static sprig::ActionInterval* applyTwirl(float d, int gw, int gh, float x, float y, int twirls,
                                             float amplitude);
};

class TovShakyTiles3D {
public:
    // Matches the applyShaky3D list exactly; only the engine effect behind it differs.
    static sprig::ActionInterval* applyShakyTiles3D(float d, int gw, int gh, int range, bool shakeZ);
};

class TovShatteredTiles3D {
public:
    static sprig::ActionInterval* applyShatteredTiles3D(float d, int gw, int gh, int range, bool shatterZ);
};

class TovShuffleTiles {
public:
    // The same seed with the same grid gives the engine identical arguments; vary the seed to ask
    // for another shuffle.
    static sprig::ActionInterval* applyShuffleTiles(float d, int gw, int gh, int seed);
};

class TovFadeOutTRTiles {
public:
    static sprig::ActionInterval* applyFadeOutTRTiles(float d, int gw, int gh);
};

class TovFadeOutBLTiles {
public:
    static sprig::ActionInterval* applyFadeOutBLTiles(float d, int gw, int gh);
};

class TovFadeOutUpTiles {
public:
    static sprig::ActionInterval* applyFadeOutUpTiles(float d, int gw, int gh);
};

class TovFadeOutDownTiles {
public:
    static sprig::ActionInterval* applyFadeOutDownTiles(float d, int gw, int gh);
};

class TovTurnOffTiles {
public:
    static sprig::ActionInterval* applyTurnOffTiles(float d, int gw, int gh);
};

class TovWavesTiles3D {
public:
    static sprig::ActionInterval* applyWavesTiles3D(float d, int gw, int gh, int waves, float amplitude);
};

class TovJumpTiles3D {
public:
    // Shaped like the wave creators, with jumps in place of the wave count.
    static sprig::ActionInterval* applyJumpTiles3D(float d, int gw, int gh, int jumps, float amplitude);
};

class TovSplitRows {
public:
    // rows is the whole grid description; there is no column count to give.
    static sprig::ActionInterval* applySplitRows(float d, int rows);
};

class TovSplitCols {
public:
    // The counterpart of applySplitRows, counting columns.
    static sprig::ActionInterval* applySplitCols(float d, int columns);
};

class TovLens3D {
public:
    // The centre is in window points, so it does not follow the node when the node moves.
    static sprig::ActionInterval* applyLens3D(float d, int gw, int gh, float x, float y, float radius);
};
