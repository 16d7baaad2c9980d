// Grid effects without graphics: the mesh each kind makes at known progress, the grid sizes, the
// perspective, and the triangles the mesh is drawn with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "actions_test_util.h"
#include "sprig/Director.h"
#include "sprig/GridActions.h"
#include "sprig/Platform.h"

using namespace sprig;
using sprig::test::ActionFixture;

namespace {

constexpr float kPi = 3.14159265358979f;

// Asked of the director on each call, so expectations built on it follow the window. The tests
// that write the centre as (160, 240) do depend on a 320 by 480 window.
Size area() { return Director::instance().winSize(); }

::testing::AssertionResult near3(Vec3 got, Vec3 want, float tol = 1e-3f) {
    // The tolerance applies to each axis on its own. A NaN coordinate makes its comparison false,
    // so it ends in the failure below rather than passing.
    if (std::fabs(got.x - want.x) <= tol && std::fabs(got.y - want.y) <= tol &&
        std::fabs(got.z - want.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << got.x << ", " << got.y << ", " << got.z << ") is not ("
                                         << want.x << ", " << want.y << ", " << want.z << ")";
}

// Every corner of a bent mesh, i outer.
template <class F>
void eachVertex(const GridMesh& m, F f) {
    // The bounds are inclusive because n cells have n + 1 corners: a 2 x 3 grid gives 3 * 4 = 12
    // calls.
    for (int i = 0; i <= m.columns(); ++i)
        for (int j = 0; j <= m.rows(); ++j) f(i, j);
}

// Visits cells rather than corners, so the bounds are exclusive: a 4 x 4 grid gives 16 calls.
// Meant for the tiled kinds, where each cell owns its four corners.
template <class F>
void eachTile(const GridMesh& m, F f) {
    for (int i = 0; i < m.columns(); ++i)
        for (int j = 0; j < m.rows(); ++j) f(i, j);
}

bool collapsed(const TileQuad& q) {
    // Exact equality, no tolerance: a tile that is gone must have its four corners on one
    // identical point. Where that point lies is not checked.
    return q.corner[0] == q.corner[1] && q.corner[0] == q.corner[2] && q.corner[0] == q.corner[3];
}

class GridMeshes : public ActionFixture {};

// --- sizes, perspective, triangles ------------------------------------------------------------

TEST(GridSides, RoundedAndKeptInRange) {
    struct Case {
        Size grid;
        int columns, rows;
    };
    // Sides are rounded, then held to 1..120: 2.6 becomes 3, 0 and -4 become 1, 500 becomes 120.
    // NaN counts as 1 and infinity as 120, so no input yields an empty or unbounded grid.
    for (Case c : {Case{{10, 15}, 10, 15}, Case{{2.6f, 0}, 3, 1}, Case{{-4, NAN}, 1, 1},
                   Case{{500, 7}, 120, 7}, Case{{1, INFINITY}, 1, 120}}) {
        // Zero is not a valid side, so a side that gridSides() left unwritten would fail the
        // checks.
        int cols = 0, rows = 0;
        GridMesh::gridSides(c.grid, cols, rows);
        EXPECT_EQ(cols, c.columns) << c.grid.width;
        EXPECT_EQ(rows, c.rows) << c.grid.height;
    }
}

TEST(GridPerspective, FlatStaysRaisedGrowsLoweredShrinksNeverFlips) {
    const Size a{320, 480};
    const Vec2 c{160, 240};
    // Compared exactly: a point at depth 0 must come through unchanged, or an unbent mesh would
    // not match the flat picture.
    EXPECT_EQ(GridMesh::project({30, 40, 0}, a), Vec2(30, 40));
    EXPECT_EQ(GridMesh::project({160, 240, 90}, a), c) << "the centre stays whatever its depth";
    // Both points start 100 to the right of the centre, one 50 towards the eye and one 50 away
    // from it.
    const Vec2 up = GridMesh::project({260, 240, 50}, a), down = GridMesh::project({260, 240, -50}, a);
    EXPECT_GT(up.x, 260);
    EXPECT_LT(down.x, 260);
    // Lowering pulls the point towards the centre but must not carry it across.
    EXPECT_GT(down.x, 160);
    // At and past the eye the corner stays on its side of the centre, at a finite place.
    for (float z : {GridMesh::eyeDistance(a), 1e6f}) {
        // At the eye distance a plain perspective divide has a zero divisor, and beyond it the
        // sign would flip and mirror the corner.
        const Vec2 p = GridMesh::project({260, 240, z}, a);
        EXPECT_TRUE(std::isfinite(p.x)) << z;
        EXPECT_GT(p.x, 260) << z;
        // The offset from the centre may grow at most tenfold: 100 becomes 1000, so x stops at
        // 1160. The small extra term allows for float rounding.
        EXPECT_LE(p.x, 160 + 100 * 10.0f + 1e-3f) << z;
    }
}

TEST_F(GridMeshes, TrianglesCoverBentCellsAndSkipTilesThatAreGone) {
    Waves3D* w = start(Waves3D::create(1, {2, 3}, 1, 10));
    w->update(0.3f);
    std::vector<Vec2> at, from;
    std::vector<uint16_t> idx;
    w->mesh().triangles(at, from, idx);
    // Bent cells share corners: 2 x 3 cells have 3 * 4 = 12 points, and 6 cells of two triangles
    // take 6 * 6 = 36 indices.
    ASSERT_EQ(at.size(), 12u);
    ASSERT_EQ(idx.size(), 36u);
    for (uint16_t k : idx) EXPECT_LT(k, at.size());
    // The flat picture's points are the flat corners, the drawn ones the projected bent corners.
    EXPECT_EQ(from.front(), Vec2(0, 0));
    EXPECT_EQ(from.back(), Vec2(area().width, area().height));
    // The far corner (2, 3) is the last point in both lists, so entry k of one list belongs to
    // entry k of the other.
    const Vec3 last = w->mesh().vertex(2, 3);
    EXPECT_EQ(at.back(), GridMesh::project(last, area()));

    TurnOffTiles* off = start(TurnOffTiles::create(1, {4, 2}, 99u));
    off->update(0.5f);  // 4 of 8 tiles out
    // The vectors still hold the 12 points and 36 indices of the first mesh, so the exact sizes
    // below need triangles() to replace their contents, not append.
    off->mesh().triangles(at, from, idx);
    // Tiles share no corners, since neighbours can move apart: the 4 tiles left give 4 * 4 = 16
    // points and 4 * 6 = 24 indices.
    EXPECT_EQ(at.size(), 16u);
    EXPECT_EQ(idx.size(), 24u);
}

// --- bent kinds ------------------------------------------------------------------------------

TEST_F(GridMeshes, Waves3DRaisesCornersAlongTheDiagonal) {
    Waves3D* w = start(Waves3D::create(2, {8, 12}, 3, 25));
    for (float t : {0.0f, 0.125f, 0.3f, 0.77f}) {
        w->update(t);
        eachVertex(w->mesh(), [&](int i, int j) {
            const Vec3 o = w->mesh().originalVertex(i, j);
            // Only x + y enters the phase, so corners on one diagonal share a depth. At corner (0,
            // 0) and t = 0.125 the angle is 0.75 pi, giving 0.707 * 25 = 17.7.
            const float z = std::sin(t * kPi * 3 * 2 + (o.x + o.y) * 0.01f) * 25;
            // A fatal assertion inside a lambda returns from that call only, so the remaining
            // corners are still visited after a failure.
            ASSERT_TRUE(near3(w->mesh().vertex(i, j), {o.x, o.y, z})) << "t " << t << " at " << i << "," << j;
        });
    }
    EXPECT_EQ(w->mesh().originalVertex(8, 12), Vec3(area().width, area().height, 0));
    // Corner (2, 3) of 8 x 12 cells lies a quarter of the way along both axes.
    EXPECT_EQ(w->mesh().originalVertex(2, 3), Vec3(area().width / 4, area().height / 4, 0));
}

TEST_F(GridMeshes, FlatWavesMoveOnlyTheAxesAskedFor) {
    struct Case {
        bool horizontal, vertical;
    };
    // The last case asks for neither axis and must leave the mesh flat.
    for (Case c : {Case{true, false}, Case{false, true}, Case{true, true}, Case{false, false}}) {
        Waves* w = start(Waves::create(1, {10, 10}, 2, 12, c.horizontal, c.vertical));
        const float t = 0.2f, p = t * kPi * 2 * 2;
        w->update(t);
        eachVertex(w->mesh(), [&](int i, int j) {
            const Vec3 o = w->mesh().originalVertex(i, j);
            // The axes are crossed: the vertical flag moves x by a sine of y, the horizontal flag
            // moves y by a sine of x. Both sines read the original corner, so with both flags set
            // neither shift feeds into the other.
            const Vec3 want{c.vertical ? o.x + std::sin(p + o.y * 0.01f) * 12 : o.x,
                            c.horizontal ? o.y + std::sin(p + o.x * 0.01f) * 12 : o.y, 0};
            ASSERT_TRUE(near3(w->mesh().vertex(i, j), want))
                << c.horizontal << c.vertical << " " << i << "," << j;
        });
    }
}

TEST_F(GridMeshes, LiquidSwaysTheInsideAndKeepsTheBorder) {
    Liquid* l = start(Liquid::create(1, {6, 9}, 2, 15));
    const float t = 0.35f, p = t * kPi * 2 * 2;
    l->update(t);
    int moved = 0;
    eachVertex(l->mesh(), [&](int i, int j) {
        const Vec3 o = l->mesh().originalVertex(i, j), v = l->mesh().vertex(i, j);
        if (i == 0 || j == 0 || i == 6 || j == 9) {
            EXPECT_EQ(v, o) << "border " << i << "," << j;
        } else {
            // Unlike the flat waves above, each axis here sways by its own coordinate: x by a sine
            // of x, y by a sine of y.
            EXPECT_TRUE(
                near3(v, {o.x + std::sin(p + o.x * 0.01f) * 15, o.y + std::sin(p + o.y * 0.01f) * 15, 0}));
            // The comparison adds 1 or 0.
            moved += v != o;
        }
    });
    // A 6 x 9 grid has 7 * 10 corners; without the border 5 * 8 are left, and each of them must
    // have moved at this t.
    EXPECT_EQ(moved, 5 * 8);
}

TEST_F(GridMeshes, Ripple3DRingsFadeOutAtTheRadius) {
    const Vec2 c{100, 300};
    const float radius = 120;
    Ripple3D* r = start(Ripple3D::create(1, {16, 24}, c, radius, 4, 30));
    const float t = 0.4f;
    r->update(t);
    int inside = 0;
    eachVertex(r->mesh(), [&](int i, int j) {
        const Vec3 o = r->mesh().originalVertex(i, j), v = r->mesh().vertex(i, j);
        const float d = Vec2{o.x, o.y}.distance(c);
        float z = 0;
        // Corners at or beyond the radius keep depth 0.
        if (d < radius) {
            const float in = radius - d;
            // The height fades with the square of the way in from the rim: halfway in, 60 of 120,
            // leaves a quarter of the amplitude, at most 7.5.
            z = std::sin(t * kPi * 4 * 2 + in * 0.1f) * 30 * (in / radius) * (in / radius);
            ++inside;
        }
        ASSERT_TRUE(near3(v, {o.x, o.y, z})) << i << "," << j;
    });
    // Guards against an empty test: if no corner fell inside the radius, every expected depth
    // would be 0 and a flat mesh would pass.
    EXPECT_GT(inside, 20);
}

TEST_F(GridMeshes, TwirlTurnsCornersAboutTheCentreByTheirDistanceInCells) {
    const Vec2 c{160, 240};
    Twirl* tw = start(Twirl::create(1, {8, 12}, c, 1, 2));
    // The swing starts at cos(pi/2) = 0, so no corner has turned yet.
    tw->update(0);
    eachVertex(tw->mesh(), [&](int i, int j) {
        ASSERT_TRUE(near3(tw->mesh().vertex(i, j), tw->mesh().originalVertex(i, j)));
    });

    const float t = 0.25f;  // the swing is at its widest: cos(pi/2 + pi/2) = -1
    tw->update(t);
    eachVertex(tw->mesh(), [&](int i, int j) {
        const Vec3 o = tw->mesh().originalVertex(i, j), v = tw->mesh().vertex(i, j);
        // A turn about the centre keeps each corner's distance from it, whatever its angle. The
        // tolerance is wider because distances reach 288, where float rounding weighs more.
        EXPECT_NEAR(Vec2(v.x, v.y).distance(c), Vec2(o.x, o.y).distance(c), 1e-2f) << i << "," << j;
    });
    EXPECT_TRUE(near3(tw->mesh().vertex(4, 6), {160, 240, 0})) << "the middle corner turns by nothing";
    // The corner at (0, 0): 7.21 cells from the middle, a = -0.2 * 7.21 rad, i.e. anticlockwise.
    const float a = -std::sqrt(16.0f + 36.0f) * 0.2f;
    const Vec2 d{-160, -240};
    // A rotation in which positive a turns clockwise. With a = -1.44 the corner (0, 0) lands near
    // (377.5, 50.5).
    const Vec3 want{c.x + std::cos(a) * d.x + std::sin(a) * d.y, c.y + std::cos(a) * d.y - std::sin(a) * d.x,
                    0};
    EXPECT_TRUE(near3(tw->mesh().vertex(0, 0), want, 1e-2f));
}

TEST_F(GridMeshes, Lens3DIsADomeOverTheCentreThatStaysPut) {
    const Vec2 c{160, 240};
    const float radius = 100;
    Lens3D* l = start(Lens3D::create(1, {32, 48}, c, radius));
    l->update(0.1f);
    // Taken by value, because the next update works on the action's own mesh and a reference would
    // compare that mesh with itself.
    const GridMesh early = l->mesh();
    l->update(0.9f);
    float previous = -1;
    // Along the row through the centre, from the rim inward, the dome rises to 0.7 of the radius.
    for (int i = 0; i <= 16; ++i) {
        // With 32 columns over 320 points, column i lies at x = 10 * i and row 24 at y = 240.
        // Columns 0 to 6 are 100 or more from the centre and stay flat; 7 to 16 climb to the
        // middle.
        const Vec3 v = l->mesh().vertex(i, 24), o = l->mesh().originalVertex(i, 24);
        EXPECT_EQ(v.z, early.vertex(i, 24).z) << "the same at every t";
        EXPECT_EQ(v.x, o.x);
        if (std::fabs(o.x - c.x) >= radius) {
            EXPECT_EQ(v.z, 0) << i;
        } else {
            EXPECT_GT(v.z, previous) << i;
            previous = v.z;
        }
    }
    EXPECT_NEAR(l->mesh().vertex(16, 24).z, radius * Lens3D::kLensEffect, 1e-3f);
}

TEST_F(GridMeshes, FlipsTurnEdgeOnAtHalfwayAndMirroredAtTheEnd) {
    const float W = area().width, H = area().height;
    FlipX3D* fx = start(FlipX3D::create(1));
    FlipY3D* fy = start(FlipY3D::create(1));
    // A flip uses a single cell, so its four corners are the whole picture.
    EXPECT_EQ(fx->columns(), 1);
    EXPECT_EQ(fx->rows(), 1);
    fx->update(0.5f);
    fy->update(0.5f);
    for (int i = 0; i <= 1; ++i)
        for (int j = 0; j <= 1; ++j) {
            // Halfway through, all corners share one x, or one y for the other flip: the picture
            // is edge-on and has no extent along that axis.
            EXPECT_NEAR(fx->mesh().vertex(i, j).x, W / 2, 1e-3f);
            EXPECT_NEAR(fy->mesh().vertex(i, j).y, H / 2, 1e-3f);
        }
    EXPECT_NEAR(fx->mesh().vertex(0, 0).z, W / 2, 1e-3f) << "the left edge comes forward";
    fx->update(1);
    fy->update(1);
    for (int i = 0; i <= 1; ++i)
        for (int j = 0; j <= 1; ++j) {
            // One original serves both checks, since both meshes are a single cell over the same
            // window and have the same flat corners.
            const Vec3 o = fx->mesh().originalVertex(i, j);
            EXPECT_TRUE(near3(fx->mesh().vertex(i, j), {W - o.x, o.y, 0}));
            EXPECT_TRUE(near3(fy->mesh().vertex(i, j), {o.x, H - o.y, 0}));
        }
}

TEST_F(GridMeshes, ShakingStaysWithinRangeAndChangesEveryFrame) {
    // A fixed seed makes the random offsets, and so the counts checked at the end, repeatable.
    Platform::instance().seedRandom(5);
    Shaky3D* flat = start(Shaky3D::create(1, {5, 5}, 4, false));
    Shaky3D* deep = start(Shaky3D::create(1, {5, 5}, 4, true));
    flat->update(0.1f);
    const GridMesh first = flat->mesh();
    flat->update(0.2f);
    deep->update(0.2f);
    int changed = 0, deepened = 0;
    eachVertex(flat->mesh(), [&](int i, int j) {
        const Vec3 o = flat->mesh().originalVertex(i, j), v = flat->mesh().vertex(i, j),
                   d = deep->mesh().vertex(i, j);
        // The bound is measured from the original corner, so shakes must not add up from frame to
        // frame.
        EXPECT_LE(std::fabs(v.x - o.x), 4);
        EXPECT_LE(std::fabs(v.y - o.y), 4);
        EXPECT_EQ(v.z, 0);
        EXPECT_LE(std::fabs(d.z), 4);
        changed += v != first.vertex(i, j);
        deepened += d.z != 0;
    });
    // A 5 x 5 grid has 36 corners. More than half must differ, not all, because a random draw may
    // repeat or come out as 0.
    EXPECT_GT(changed, 18);
    EXPECT_GT(deepened, 18);
}

// --- tiled kinds -----------------------------------------------------------------------------

TEST_F(GridMeshes, SplitsSlideAlternateStripsOutByAWindow) {
    const float W = area().width, H = area().height;
    SplitRows* rows = start(SplitRows::create(1, 3));
    SplitCols* cols = start(SplitCols::create(1, 4));
    EXPECT_EQ(rows->columns(), 1);
    EXPECT_EQ(rows->rows(), 3);
    EXPECT_EQ(cols->columns(), 4);
    EXPECT_EQ(cols->rows(), 1);
    for (float t : {0.5f, 1.0f}) {
        rows->update(t);
        cols->update(t);
        for (int j = 0; j < 3; ++j) {
            // Even rows slide left and odd rows right. At t = 1 the shift is a full window width,
            // which takes every strip out of view.
            const float dx = (j % 2 == 0 ? -1 : 1) * W * t;
            for (int k = 0; k < 4; ++k) {
                const Vec3 o = rows->mesh().originalTile(0, j).corner[k];
                EXPECT_TRUE(near3(rows->mesh().tile(0, j).corner[k], {o.x + dx, o.y, 0}))
                    << t << " row " << j;
            }
        }
        for (int i = 0; i < 4; ++i) {
            // Even columns slide towards lower y and odd ones towards higher y, by a full window
            // height at t = 1.
            const float dy = (i % 2 == 0 ? -1 : 1) * H * t;
            for (int k = 0; k < 4; ++k) {
                const Vec3 o = cols->mesh().originalTile(i, 0).corner[k];
                EXPECT_TRUE(near3(cols->mesh().tile(i, 0).corner[k], {o.x, o.y + dy, 0}))
                    << t << " column " << i;
            }
        }
    }
}

struct FadeCase {
    const char* name;
    // The other fade kinds convert to FadeOutTRTiles, so one table and one loop serve all four.
    std::function<FadeOutTRTiles*()> make;  // 4 x 4 tiles
    float t;
    int i, j;
    // The part of its size the tile keeps: 1 is whole, 0 is gone.
    float share;
    // Set for the up and down fades, which squash a tile's height and keep its width.
    bool rowsOnly;
};

TEST_F(GridMeshes, FadingTilesShrinkAboutTheirCentresAsTheWavePasses) {
    const std::vector<FadeCase> cases = {
        // front = (4 + 4) * t; share = ((i + j) / front)^6
        {"tr_first_tile_gone",
         [] {
             return FadeOutTRTiles::create(1, {4, 4});
         },
         0.5f, 0, 0, 0, false},
        {"tr_on_the_front",
         [] {
             // The front is at 8 * 0.5 = 4 and i + j = 2, so the share is (2 / 4)^6 = 1/64.
             return FadeOutTRTiles::create(1, {4, 4});
         },
         0.5f, 1, 1, 1.0f / 64, false},
        {"tr_ahead_whole",
         [] {
             // i + j = 6 is beyond the front at 4. The ratio passes 1, but the share stops at
             // whole size.
             return FadeOutTRTiles::create(1, {4, 4});
         },
         0.5f, 3, 3, 1, false},
        {"tr_nothing_at_start",
         [] {
             // At t = 0 the front is 0 and so is i + j; the tile must be whole even though the
             // ratio would be 0 / 0.
             return FadeOutTRTiles::create(1, {4, 4});
         },
         0, 0, 0, 1, false},
        // front = 8 (1 - t); share = (front / (i + j))^6, the first tile never goes
        {"bl_far_tile",
         [] {
             return FadeOutBLTiles::create(1, {4, 4});
         },
         0.5f, 3, 1, 1, false},
        {"bl_last_corner",
         [] {
             return FadeOutBLTiles::create(1, {4, 4});
         },
         0.5f, 3, 3, static_cast<float>(std::pow(4.0f / 6, 6)), false},
        {"bl_origin_stays",
         [] {
             // Here i + j = 0 would be the divisor, so this tile counts as whole even when the
             // front has reached 0.
             return FadeOutBLTiles::create(1, {4, 4});
         },
         1, 0, 0, 1, false},
        // rows: front = 4 t; share = (j / front)^6
        {"up_bottom_row_gone",
         [] {
             return FadeOutUpTiles::create(1, {4, 4});
         },
         0.25f, 2, 0, 0, true},
        {"up_second_row",
         [] {
             return FadeOutUpTiles::create(1, {4, 4});
         },
         0.5f, 1, 1, 1.0f / 64, true},
        {"down_top_row",
         [] {
             // This front runs downwards: 4 * (1 - 0.5) = 2, and row 3 keeps (2 / 3)^6, about
             // 0.088.
             return FadeOutDownTiles::create(1, {4, 4});
         },
         0.5f, 0, 3, static_cast<float>(std::pow(2.0f / 3, 6)), true},
        {"down_bottom_row_stays",
         [] {
             return FadeOutDownTiles::create(1, {4, 4});
         },
         0.9f, 1, 0, 1, true},
    };
    for (const FadeCase& c : cases) {
        FadeOutTRTiles* f = start(c.make());
        f->update(c.t);
        // Checks the share formula by itself; the corner checks below then show that the mesh was
        // built with it.
        EXPECT_NEAR(f->tileShare(c.i, c.j, c.t), c.share, 1e-5f) << c.name;
        const TileQuad& o = f->mesh().originalTile(c.i, c.j);
        const TileQuad& q = f->mesh().tile(c.i, c.j);
        if (c.share == 0) {
            EXPECT_TRUE(collapsed(q)) << c.name;
            continue;
        }
        // Corners 0 and 3 are diagonal opposites, so their midpoint is the tile's centre, which
        // must stay put while the tile shrinks.
        const float mx = (o.corner[0].x + o.corner[3].x) / 2, my = (o.corner[0].y + o.corner[3].y) / 2;
        const float sx = c.rowsOnly ? 1 : c.share;
        for (int k = 0; k < 4; ++k) {
            const Vec3 want{mx + (o.corner[k].x - mx) * sx, my + (o.corner[k].y - my) * c.share, 0};
            EXPECT_TRUE(near3(q.corner[k], want, 1e-3f)) << c.name << " corner " << k;
        }
    }
}

TEST_F(GridMeshes, TurnOffTilesGoesOutOneByOneInAFixedOrder) {
    // Collects the tiles that are out into an ordered set, the sorted form std::includes needs
    // further down.
    auto offSet = [](TurnOffTiles* a) {
        std::set<std::pair<int, int>> s;
        eachTile(a->mesh(), [&](int i, int j) {
            if (a->isOff(i, j)) s.insert({i, j});
        });
        return s;
    };
    TurnOffTiles* a = start(TurnOffTiles::create(1, {6, 5}, 1234u));
    TurnOffTiles* b = start(TurnOffTiles::create(1, {6, 5}, 1234u));
    TurnOffTiles* other = start(TurnOffTiles::create(1, {6, 5}, 77u));
    std::set<std::pair<int, int>> before;
    for (float t : {0.0f, 0.1f, 0.5f, 0.9f, 1.0f}) {
        a->update(t);
        b->update(t);
        const auto off = offSet(a);
        // With 30 tiles the count is 30 * t rounded down: 0, 3, 15, 27 and 30 for these times.
        EXPECT_EQ(int(off.size()), int(std::floor(t * 30))) << t;
        EXPECT_EQ(off, offSet(b)) << "the same seed, the same order";
        EXPECT_TRUE(std::includes(off.begin(), off.end(), before.begin(), before.end())) << "out stays out";
        before = off;
    }
    // The two seeds are compared halfway, because at t = 0 and t = 1 every order gives the same
    // set.
    a->update(0.5f);
    other->update(0.5f);
    EXPECT_NE(offSet(a), offSet(other));

    // Without a seed the platform's random source picks the order: reproducible when seeded.
    Platform::instance().seedRandom(42);
    TurnOffTiles* p1 = start(TurnOffTiles::create(1, {6, 5}));
    // Seeded again so the second action draws from the same point of the random sequence as the
    // first.
    Platform::instance().seedRandom(42);
    TurnOffTiles* p2 = start(TurnOffTiles::create(1, {6, 5}));
    p1->update(0.4f);
    p2->update(0.4f);
    EXPECT_EQ(offSet(p1), offSet(p2));
}

TEST_F(GridMeshes, ShuffleTilesSlidesIntoAPermutation) {
    ShuffleTiles* s = start(ShuffleTiles::create(1, {5, 4}, 3u));
    ShuffleTiles* same = start(ShuffleTiles::create(1, {5, 4}, 3u));
    s->update(0);
    eachTile(s->mesh(), [&](int i, int j) { EXPECT_EQ(s->mesh().tile(i, j), s->mesh().originalTile(i, j)); });

    s->update(1);
    same->update(1);
    std::set<std::pair<float, float>> places, home;
    int moved = 0;
    eachTile(s->mesh(), [&](int i, int j) {
        const TileQuad& q = s->mesh().tile(i, j);
        const TileQuad& o = s->mesh().originalTile(i, j);
        EXPECT_EQ(q, same->mesh().tile(i, j));
        EXPECT_NEAR(q.corner[3].x - q.corner[0].x, o.corner[3].x - o.corner[0].x, 1e-3f)
            << "tiles keep their size";
        // Rounded so that a place reached by moving and the same place computed directly compare
        // equal despite float error. Tiles are 64 x 120 here, so distinct places stay distinct.
        places.insert({std::round(q.corner[0].x), std::round(q.corner[0].y)});
        home.insert({std::round(o.corner[0].x), std::round(o.corner[0].y)});
        moved += q != o;
    });
    // If two tiles shared a place, the set would hold fewer than the 20 home places.
    EXPECT_EQ(places, home) << "every place is taken once";
    // A shuffle may leave some tiles at home, so only more than half of the 20 must move.
    EXPECT_GT(moved, 10);

    s->update(0.5f);
    // This action has the same seed and still stands at t = 1, so it supplies the end places while
    // the first one is set back to halfway.
    ShuffleTiles* full = same;
    eachTile(s->mesh(), [&](int i, int j) {
        const Vec3 o = s->mesh().originalTile(i, j).corner[0], end = full->mesh().tile(i, j).corner[0];
        EXPECT_TRUE(near3(s->mesh().tile(i, j).corner[0], {(o.x + end.x) / 2, (o.y + end.y) / 2, 0}))
            << "halfway";
    });
}

TEST_F(GridMeshes, JumpAndWaveTilesMoveWholeTilesInDepth) {
    JumpTiles3D* j = start(JumpTiles3D::create(1, {4, 4}, 1, 20));
    j->update(0.25f);  // sin(pi / 2): one set of tiles up by the amplitude, the other down
    eachTile(j->mesh(), [&](int i, int k) {
        // The two sets form a checkerboard by the parity of column plus row.
        const float z = (i + k) % 2 == 0 ? 20.0f : -20.0f;
        for (int c = 0; c < 4; ++c) {
            const Vec3 o = j->mesh().originalTile(i, k).corner[c];
            EXPECT_TRUE(near3(j->mesh().tile(i, k).corner[c], {o.x, o.y, z})) << i << "," << k;
        }
    });

    WavesTiles3D* w = start(WavesTiles3D::create(1, {6, 6}, 2, 15));
    const float t = 0.3f;
    w->update(t);
    eachTile(w->mesh(), [&](int i, int k) {
        const TileQuad& o = w->mesh().originalTile(i, k);
        // The phase comes from corner 0 alone and the depth is used for all four corners, so a
        // tile rises as a flat piece instead of bending.
        const float z = std::sin(t * kPi * 2 * 2 + (o.corner[0].x + o.corner[0].y) * 0.01f) * 15;
        for (int c = 0; c < 4; ++c)
            EXPECT_TRUE(near3(w->mesh().tile(i, k).corner[c], {o.corner[c].x, o.corner[c].y, z}))
                << i << "," << k;
    });
}

TEST_F(GridMeshes, ShakyTilesJitterEachFrameShatteredBreakOnce) {
    Platform::instance().seedRandom(9);
    ShakyTiles3D* shaky = start(ShakyTiles3D::create(1, {4, 4}, 3, false));
    // The last argument lets the offsets reach into depth; the shaky action has it off, so its z
    // must stay exactly 0.
    ShatteredTiles3D* shattered = start(ShatteredTiles3D::create(1, {4, 4}, 3, true));
    shaky->update(0.1f);
    shattered->update(0.1f);
    // Both copies hold the state after the first update, to be compared with the state after the
    // second.
    const GridMesh shaky1 = shaky->mesh(), broken = shattered->mesh();
    shaky->update(0.6f);
    shattered->update(0.6f);
    int jittered = 0, brokenCorners = 0;
    eachTile(shaky->mesh(), [&](int i, int j) {
        for (int c = 0; c < 4; ++c) {
            const Vec3 o = shaky->mesh().originalTile(i, j).corner[c], v = shaky->mesh().tile(i, j).corner[c];
            EXPECT_LE(std::fabs(v.x - o.x), 3);
            EXPECT_LE(std::fabs(v.y - o.y), 3);
            EXPECT_EQ(v.z, 0);
            jittered += v != shaky1.tile(i, j).corner[c];
            const Vec3 s = shattered->mesh().tile(i, j).corner[c];
            EXPECT_EQ(s, broken.tile(i, j).corner[c]) << "shattered tiles stay as they broke";
            EXPECT_LE(std::fabs(s.z), 3);
            // The original corner was read from the shaky mesh, which suits both: the two grids
            // are 4 x 4 over the same window.
            brokenCorners += s != o;
        }
    });
    // There are 16 * 4 = 64 corners. The limit leaves room for draws that repeat or do not move a
    // corner.
    EXPECT_GT(jittered, 40);
    EXPECT_GT(brokenCorners, 40);
}

}  // namespace
