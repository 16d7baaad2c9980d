// The small parts every character scene builds with: the far point and parking, canvas-scaled
// sprites and invisible hit boxes, frame lists, numbered names, flights, the box tests the tools
// treat problems with, and the few layout tables more than one scene shares. The stage frame, the
// stage tools, the character rig, the face problems and the food popup use them; this header
// needs nothing of any of them.
#pragma once
#include <initializer_list>
#include <string>

#include "sprig/Sprig.h"

class TovImage;

namespace StageParts {

// Where an unused sprite waits, layout units: far outside any window. A parked sprite keeps its
// actions and its hit tests fail.
inline constexpr sprig::Vec2 kFarPoint{23424, 23424};

// The water drops that run down a wet face (stages 1 and 4), layout units: the first eight
// start here, the other two wait at the far point.
inline constexpr int kWaterDropCount = 10;
inline constexpr sprig::Vec2 kWaterDropAt[8] = {{244, 437}, {315, 437}, {495, 358}, {429, 561},
                                                {360, 476}, {437, 434}, {275, 693}, {324, 639}};
inline constexpr sprig::Vec2 waterDropStart(int k) { return k < 8 ? kWaterDropAt[k] : kFarPoint; }

sprig::SoundEngine& sound();
// The canvas scale (W/768 across, H/1024 up) on a node.
void canvasScale(sprig::Node* node);
// A sprite at a layout point on parent (z), canvas-scaled; by default at the far point.
TovImage* parkedSprite(sprig::Node* parent, const std::string& image, sprig::Vec2 layoutAt = kFarPoint,
                       int z = 0);
// An invisible box on parent (z) at the far point, scale times the canvas scale: it is never
// drawn, and its bounding box is what a tool's hit tests use.
TovImage* hitBox(sprig::Node* parent, int z = 0, float scale = 1);
// Moves nodes to a layout point, the far point unless told.
void park(std::initializer_list<sprig::Node*> nodes, sprig::Vec2 layoutAt = kFarPoint);
bool isParked(const sprig::Node* node);
// The listed images once, delay seconds each (a frame animation).
sprig::Animate* frames(float delay, std::initializer_list<std::string> images);
// "pattern" with first..last, delay seconds each, once.
sprig::Animate* numberedFrames(float delay, const char* pattern, int first, int last);
// A picture's name from a pattern with one or two numbers ("black_dust_%d.png").
std::string named(const char* pattern, int n);
std::string named(const char* pattern, int a, int b);
// A move of seconds to a layout point.
void flyTo(sprig::Node* node, float seconds, sprig::Vec2 layoutPoint);
// World boxes, so sprites on different layers compare as they are seen.
bool boxesOverlap(const sprig::Node* a, const sprig::Node* b);
bool boxContains(const sprig::Node* node, sprig::Vec2 world);
// True when a is drawn after b (so it covers b where they overlap).
bool drawnAbove(const sprig::Node* a, const sprig::Node* b);

}  // namespace StageParts
