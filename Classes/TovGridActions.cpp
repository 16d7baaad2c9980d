/*
 * Puts the engine's grid effects behind functions that take plain numbers. Tile counts go through
 * grid() to become a Size, and a centre given as x and y becomes a Vec2; the other values are
 * forwarded as they are. Every creator returns the common ActionInterval type, so a result can go
 * straight into the easing and repeat wrappers, but its concrete class is no longer visible to the
 * caller.
 */
#include "TovGridActions.h"

#include "sprig/GridActions.h"

using sprig::ActionInterval;
using sprig::Size;
using sprig::Vec2;

namespace {
// The toolkit takes the grid as two integers; the engine as a size.
Size grid(int gw, int gh) { return {float(gw), float(gh)}; }
}  // namespace

// The tile counts become floats on the way, which is exact for whole numbers up to 16777216.
ActionInterval* TovShaky3D::applyShaky3D(float d, int gw, int gh, int range, bool shakeZ) {
    return sprig::Shaky3D::create(d, grid(gw, gh), range, shakeZ);
}

ActionInterval* TovWaves3D::applyWaves3D(float d, int gw, int gh, int waves, float amplitude) {
    return sprig::Waves3D::create(d, grid(gw, gh), waves, amplitude);
}

// Passes no grid size, so the grid is left to the engine.
ActionInterval* TovFlipX3D::applyFlipX3D(float d) { return sprig::FlipX3D::create(d); }

ActionInterval* TovFlipY3D::applyFlipY3D(float d) { return sprig::FlipY3D::create(d); }

// The centre sits between the grid and the radius. Numeric types convert silently, so swapped
// arguments still compile: a radius of 2.5 put in the waves place becomes 2.
ActionInterval* TovRipple3D::applyRipple3D(float d, int gw, int gh, float x, float y, float radius, int waves,
                                           float amplitude) {
    return sprig::Ripple3D::create(d, grid(gw, gh), Vec2{x, y}, radius, waves, amplitude);
}

ActionInterval* TovLiquid::applyLiquid(float d, int gw, int gh, int waves, float amplitude) {
    return sprig::Liquid::create(d, grid(gw, gh), waves, amplitude);
}

// The two flags are neighbours of the same type, so exchanging them compiles without a warning;
// keep the order horizontal, vertical.
ActionInterval* TovWaves::applyWaves(float d, int gw, int gh, int waves, float amplitude, bool horizontal,
                                     bool vertical) {
    return sprig::Waves::create(d, grid(gw, gh), waves, amplitude, horizontal, vertical);
}

ActionInterval* TovTwirl::applyTwirl(float d, int gw, int gh, float x, float y, int twirls, float amplitude) {
    return sprig::Twirl::create(d, grid(gw, gh), Vec2{x, y}, twirls, amplitude);
}

ActionInterval* TovShakyTiles3D::applyShakyTiles3D(float d, int gw, int gh, int range, bool shakeZ) {
    return sprig::ShakyTiles3D::create(d, grid(gw, gh), range, shakeZ);
}

ActionInterval* TovShatteredTiles3D::applyShatteredTiles3D(float d, int gw, int gh, int range,
                                                           bool shatterZ) {
    return sprig::ShatteredTiles3D::create(d, grid(gw, gh), range, shatterZ);
}

// The conversion is modulo 2 to the 32nd, so -1 becomes 4294967295 and different seeds stay
// different.
ActionInterval* TovShuffleTiles::applyShuffleTiles(float d, int gw, int gh, int seed) {
    // The seed's bits as they are: a negative seed is as good a shuffle as any.
    return sprig::ShuffleTiles::create(d, grid(gw, gh), static_cast<uint32_t>(seed));
}

// This and the next three creators differ only in the engine class they call, so a change to one
// usually belongs in all four.
ActionInterval* TovFadeOutTRTiles::applyFadeOutTRTiles(float d, int gw, int gh) {
    return sprig::FadeOutTRTiles::create(d, grid(gw, gh));
}

ActionInterval* TovFadeOutBLTiles::applyFadeOutBLTiles(float d, int gw, int gh) {
    return sprig::FadeOutBLTiles::create(d, grid(gw, gh));
}

ActionInterval* TovFadeOutUpTiles::applyFadeOutUpTiles(float d, int gw, int gh) {
    return sprig::FadeOutUpTiles::create(d, grid(gw, gh));
}

ActionInterval* TovFadeOutDownTiles::applyFadeOutDownTiles(float d, int gw, int gh) {
    return sprig::FadeOutDownTiles::create(d, grid(gw, gh));
}

ActionInterval* TovTurnOffTiles::applyTurnOffTiles(float d, int gw, int gh) {
    return sprig::TurnOffTiles::create(d, grid(gw, gh));
}

ActionInterval* TovWavesTiles3D::applyWavesTiles3D(float d, int gw, int gh, int waves, float amplitude) {
    return sprig::WavesTiles3D::create(d, grid(gw, gh), waves, amplitude);
}

ActionInterval* TovJumpTiles3D::applyJumpTiles3D(float d, int gw, int gh, int jumps, float amplitude) {
    return sprig::JumpTiles3D::create(d, grid(gw, gh), jumps, amplitude);
}

// A single count replaces the tile pair, so grid() is not involved and the integer goes to the
// engine directly.
ActionInterval* TovSplitRows::applySplitRows(float d, int rows) { return sprig::SplitRows::create(d, rows); }

ActionInterval* TovSplitCols::applySplitCols(float d, int columns) {
    return sprig::SplitCols::create(d, columns);
}

// Takes a centre and radius like applyRipple3D, but no wave count or amplitude.
ActionInterval* TovLens3D::applyLens3D(float d, int gw, int gh, float x, float y, float radius) {
    return sprig::Lens3D::create(d, grid(gw, gh), Vec2{x, y}, radius);
}
