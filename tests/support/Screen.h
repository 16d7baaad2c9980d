// Points and taps for scenario scripts: the 320 x 480 window, the 768 x 1024 layout canvas, menu
// offsets from the window centre, and the title's play button as the game places it.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "GameRun.h"

namespace scenario {

inline constexpr double kW = 320, kH = 480;
inline const double kU = (kW / 768 + kH / 1024) / 2;  // the uniform sprite scale

using Point = std::pair<double, double>;

inline Point canvas(double x, double y) { return {x * kW / 768, y * kH / 1024}; }
inline Point canvas(Point p) { return canvas(p.first, p.second); }
// Menu items are placed as offsets from the window centre.
inline Point offset(double dx, double dy) { return {kW / 2 + dx * kW / 768, kH / 2 + dy * kH / 1024}; }

inline std::string at(Point p) { return std::to_string(p.first) + " " + std::to_string(p.second); }
inline std::string tapAt(Point p) { return "tap " + at(p) + "\n"; }

// A finger put down at from, moved through path one frame a move, and lifted at the last point.
inline std::string pressAlong(Point from, const std::vector<Point>& path) {
    std::string s = "down 0 " + at(from) + "\nframes 1\n";
    for (const Point& p : path) s += "move 0 " + at(p) + "\nframes 1\n";
    s += "up 0 " + at(path.empty() ? from : path.back()) + "\nframes 1\n";
    return s;
}
// The same point, times times: a finger held still over something for that many move events.
inline std::vector<Point> repeatedPoint(Point p, int times) { return std::vector<Point>(size_t(times), p); }

// The settled title's play button, found once by a first run.
inline Point playButtonCentre() {
    static Point c = [] {
        GameRun r = play("wait 2\ndump d\n");
        Json w = r.dump("d").findImage("PLAY.png")["world"];
        return Point{w[0].number() + w[2].number() / 2, w[1].number() + w[3].number() / 2};
    }();
    return c;
}

}  // namespace scenario
