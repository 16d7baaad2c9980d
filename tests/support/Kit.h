// The stages' kit in scenario scripts: the tool buttons along the bottom of stages 1-4 and taking
// a tool from them.
#pragma once
#include <string>
#include <vector>

#include "Screen.h"

namespace scenario {

// The tool buttons' x offsets from the window centre (layout units) on stage 1..4; every button
// sits 430 units below the centre.
inline const std::vector<double>& kitToolOffsets(int stage) {
    static const std::vector<double> kStage1{-170, -70, 30, 150, 265}, kLater{-130, -10, 110, 230};
    return stage == 1 ? kStage1 : kLater;
}
// Tool k's button (1-based) on the stage's kit, in world points.
inline Point kitToolButton(int stage, int k) { return offset(kitToolOffsets(stage).at(size_t(k - 1)), -430); }
// A tap on tool k's button and the half second the tool takes to come out.
inline std::string takeKitTool(int stage, int k) { return tapAt(kitToolButton(stage, k)) + "wait 0.5\n"; }

}  // namespace scenario
