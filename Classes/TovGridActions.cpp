#include "TovGridActions.h"

using sprig::ActionInterval;

namespace {
// Until the engine warps grids: the effect's time passes, the picture stays.
ActionInterval* standIn(float d) { return ActionInterval::create(d); }
}  // namespace

ActionInterval* TovShaky3D::applyShaky3D(float d, int, int, int, bool) { return standIn(d); }
ActionInterval* TovWaves3D::applyWaves3D(float d, int, int, int, float) { return standIn(d); }
ActionInterval* TovFlipX3D::applyFlipX3D(float d) { return standIn(d); }
ActionInterval* TovFlipY3D::applyFlipY3D(float d) { return standIn(d); }
ActionInterval* TovRipple3D::applyRipple3D(float d, int, int, float, float, float, int, float) { return standIn(d); }
ActionInterval* TovLiquid::applyLiquid(float d, int, int, int, float) { return standIn(d); }
ActionInterval* TovWaves::applyWaves(float d, int, int, int, float, bool, bool) { return standIn(d); }
ActionInterval* TovTwirl::applyTwirl(float d, int, int, float, float, int, float) { return standIn(d); }
ActionInterval* TovShakyTiles3D::applyShakyTiles3D(float d, int, int, int, bool) { return standIn(d); }
ActionInterval* TovShatteredTiles3D::applyShatteredTiles3D(float d, int, int, int, bool) { return standIn(d); }
ActionInterval* TovShuffleTiles::applyShuffleTiles(float d, int, int, int) { return standIn(d); }
ActionInterval* TovFadeOutTRTiles::applyFadeOutTRTiles(float d, int, int) { return standIn(d); }
ActionInterval* TovFadeOutBLTiles::applyFadeOutBLTiles(float d, int, int) { return standIn(d); }
ActionInterval* TovFadeOutUpTiles::applyFadeOutUpTiles(float d, int, int) { return standIn(d); }
ActionInterval* TovFadeOutDownTiles::applyFadeOutDownTiles(float d, int, int) { return standIn(d); }
ActionInterval* TovTurnOffTiles::applyTurnOffTiles(float d, int, int) { return standIn(d); }
ActionInterval* TovWavesTiles3D::applyWavesTiles3D(float d, int, int, int, float) { return standIn(d); }
ActionInterval* TovJumpTiles3D::applyJumpTiles3D(float d, int, int, int, float) { return standIn(d); }
ActionInterval* TovSplitRows::applySplitRows(float d, int) { return standIn(d); }
ActionInterval* TovSplitCols::applySplitCols(float d, int) { return standIn(d); }
ActionInterval* TovLens3D::applyLens3D(float d, int, int, float, float, float) { return standIn(d); }
