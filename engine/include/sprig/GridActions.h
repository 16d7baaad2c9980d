// Grid effects: interval actions that warp the picture of their target node.
//
// While a grid action runs, its node (with its whole subtree) is drawn each frame into an
// offscreen picture, and that picture is drawn through a mesh of columns x rows cells instead of
// the node. The mesh covers the window, (0, 0)-(W, H) in the points of the space the node is drawn
// into, so centres and amplitudes are in window points, and cells are W / columns by
// H / rows points whatever the node's own size. The picture itself is the node as it would draw,
// so the node keeps moving, fading and animating under the effect.
//
// Two kinds of mesh:
//   - a bent grid shares each corner between its neighbouring cells, so the picture bends in one
//     piece (waves, ripples, twirls, lens, flips);
//   - a tiled grid gives each cell its own four corners, so tiles move apart (shaking, shuffling,
//     fading and jumping tiles, splits).
// Corners carry a depth z (toward the viewer); it is shown with a simple perspective from an eye
// in front of the window's centre, so raised parts grow and lowered parts shrink.
//
// The mesh at progress t is a pure function of t, the grid and the effect's parameters (the
// random kinds draw from their own generator, seeded once when they start), so it can be checked
// without graphics. When nothing draws (a headless run), the actions still take their duration
// and the mesh is kept up to date; the picture is the only thing they change. When the action
// ends or is stopped, the node draws as usual again.
//
// A node holds at most one grid effect: a grid action started on a node that already has one
// takes the slot over, and the earlier one leaves the slot alone when it ends.
//
// Grid sizes arrive as sizes of floats (the toolkit passes two integers); each side is rounded
// and kept within 1..kMaxGridSide. Not part of Sprig.h: include this header where grid effects are
// made. Main thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "sprig/Action.h"
#include "sprig/Ref.h"
#include "sprig/Types.h"

namespace sprig {

class Node;
class Renderer;

namespace grid {
class GridPicture;
}

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr bool operator==(const Vec3&) const = default;
};

// The four corners of one tile, in the renderer's quad order: bottom-left, bottom-right,
// top-left, top-right.
struct TileQuad {
    Vec3 corner[4];
    constexpr bool operator==(const TileQuad&) const = default;
};

// What Node::visit hands its drawing to while an effect is set on the node.
class GridEffect {
public:
    virtual ~GridEffect() = default;
    // Draws node (visible, about to be visited) in place of its usual visit and returns true.
    // false: the node draws itself as usual (no graphics for the effect, or the effect is
    // taking its picture of the node just now).
    virtual bool drawNode(Node& node, Renderer& r, const Affine& parentToWorld) = 0;
};

// The mesh of a grid effect over an area of (0, 0)-(width, height) points.
class GridMesh {
public:
    enum class Kind { Bent, Tiled };
    static constexpr int kMaxGridSide = 120;

    // Rounds each side of grid and keeps it within 1..kMaxGridSide.
    static void gridSides(Size grid, int& columns, int& rows);
    // The perspective the depth is shown with: z = 0 stays in place; a corner at depth z moves
    // away from (toward) the area's centre as z grows (falls). Depths near the eye are capped so
    // the picture never turns inside out.
    static Vec2 project(Vec3 p, Size area);
    // The eye's distance in front of the area: a 60-degree view of its height.
    static float eyeDistance(Size area);

    void reset(Kind kind, int columns, int rows, Size area);
    Kind kind() const { return m_kind; }
    int columns() const { return m_columns; }
    int rows() const { return m_rows; }
    Size area() const { return m_area; }
    // Size of one cell in points.
    Vec2 step() const { return m_step; }

    // Bent grids: corner (i, j), 0 <= i <= columns, 0 <= j <= rows; (0, 0) is bottom-left.
    Vec3 vertex(int i, int j) const;
    Vec3 originalVertex(int i, int j) const;
    void setVertex(int i, int j, Vec3 v);

    // Tiled grids: tile (i, j), 0 <= i < columns, 0 <= j < rows.
    const TileQuad& tile(int i, int j) const;
    const TileQuad& originalTile(int i, int j) const;
    void setTile(int i, int j, const TileQuad& q);

    // Every corner back where it started.
    void restore();

    // Triangles to draw the mesh: positions (projected, in the area's points), the matching
    // points of the flat picture, and indices into them. Tiles squashed to nothing are left out.
    void triangles(std::vector<Vec2>& at, std::vector<Vec2>& from, std::vector<uint16_t>& indices) const;

private:
    size_t vertexIndex(int i, int j) const;
    size_t tileIndex(int i, int j) const;

    Kind m_kind = Kind::Bent;
    int m_columns = 1, m_rows = 1;
    Size m_area;
    Vec2 m_step;
    std::vector<Vec3> m_original, m_vertices;        // bent
    std::vector<TileQuad> m_originalTiles, m_tiles;  // tiled
};

// The base of every grid effect. The mesh lives with the action: it is set up flat when the
// action starts (over the director's window size at that moment) and re-warped from the flat
// mesh on every update.
class GridAction : public ActionInterval, public GridEffect {
public:
    ~GridAction() override;
    bool initWithGrid(float duration, Size grid);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

    // The grid as asked for, and its sides after rounding.
    Size gridSize() const { return m_gridSize; }
    int columns() const { return m_columns; }
    int rows() const { return m_rows; }
    const GridMesh& mesh() const { return m_mesh; }
    // Progress of the last update (0 before the first).
    float lastProgress() const { return m_lastT; }
    // The node whose slot holds this effect, null when it is not installed.
    Node* installedOn() const { return m_node.get(); }

    bool drawNode(Node& node, Renderer& r, const Affine& parentToWorld) override;

protected:
    GridAction();
    virtual GridMesh::Kind meshKind() const = 0;
    // Sets m_mesh for progress t, starting from the flat mesh (the base restores it first).
    virtual void warp(float t) = 0;
    // Called when the action starts, after the mesh is set up flat (seeds, one-off layouts).
    virtual void prepare() {}

    GridMesh m_mesh;

private:
    void uninstall();

    Size m_gridSize;
    int m_columns = 1, m_rows = 1;
    float m_lastT = 0;
    RefPtr<Node> m_node;  // retained while the slot holds us, so the slot can always be cleared
    std::unique_ptr<grid::GridPicture> m_picture;
    bool m_capturing = false;
};

class Grid3DAction : public GridAction {
protected:
    GridMesh::Kind meshKind() const override { return GridMesh::Kind::Bent; }
};

class TiledGrid3DAction : public GridAction {
protected:
    GridMesh::Kind meshKind() const override { return GridMesh::Kind::Tiled; }
};

// A small deterministic generator for the random kinds (xorshift32; never seeded with 0).
class GridRandom {
public:
    explicit GridRandom(uint32_t seed = 1) { reseed(seed); }
    void reseed(uint32_t seed) { m_state = seed ? seed : 0x9E3779B9u; }
    uint32_t next();
    // An integer in -range..range (0 when range <= 0).
    int spread(int range);
    // Fisher-Yates over 0..n-1.
    std::vector<int> shuffled(int n);

private:
    uint32_t m_state = 1;
};

// ============================================================================================
// Bent grids
// ============================================================================================

// Every corner jumps by up to range points each frame (in depth too when shakeZ).
class Shaky3D : public Grid3DAction {
public:
    static Shaky3D* create(float duration, Size grid, int range, bool shakeZ);
    bool init(float duration, Size grid, int range, bool shakeZ);

protected:
    void prepare() override;
    void warp(float t) override;
    int m_range = 0;
    bool m_shakeZ = false;
    GridRandom m_random;
};

// Depth waves along the diagonal: z = sin(2 pi waves t + (x + y) / 100) * amplitude.
class Waves3D : public Grid3DAction {
public:
    static Waves3D* create(float duration, Size grid, int waves, float amplitude);
    bool init(float duration, Size grid, int waves, float amplitude);
    int waves() const { return m_waves; }
    float amplitude() const { return m_amplitude; }

protected:
    void warp(float t) override;
    int m_waves = 0;
    float m_amplitude = 0;
};

// The picture turns half a turn about its vertical (FlipX3D) or horizontal (FlipY3D) centre
// line: edge-on at halfway, seen from behind (mirrored) at the end. One cell.
class FlipX3D : public Grid3DAction {
public:
    static FlipX3D* create(float duration);
    bool init(float duration);

protected:
    void warp(float t) override;
};

class FlipY3D : public Grid3DAction {
public:
    static FlipY3D* create(float duration);
    bool init(float duration);

protected:
    void warp(float t) override;
};

// Rings of depth running out from centre, strongest there and gone at radius.
class Ripple3D : public Grid3DAction {
public:
    static Ripple3D* create(float duration, Size grid, Vec2 centre, float radius, int waves, float amplitude);
    bool init(float duration, Size grid, Vec2 centre, float radius, int waves, float amplitude);

protected:
    void warp(float t) override;
    Vec2 m_centre;
    float m_radius = 0;
    int m_waves = 0;
    float m_amplitude = 0;
};

// The inner corners sway in x and y like something seen through water; the border stays.
class Liquid : public Grid3DAction {
public:
    static Liquid* create(float duration, Size grid, int waves, float amplitude);
    bool init(float duration, Size grid, int waves, float amplitude);

protected:
    void warp(float t) override;
    int m_waves = 0;
    float m_amplitude = 0;
};

// Flat waves: horizontal ones move corners up and down along x, vertical ones left and right
// along y.
class Waves : public Grid3DAction {
public:
    static Waves* create(float duration, Size grid, int waves, float amplitude, bool horizontal,
                         bool vertical);
    bool init(float duration, Size grid, int waves, float amplitude, bool horizontal, bool vertical);

protected:
    void warp(float t) override;
    int m_waves = 0;
    float m_amplitude = 0;
    bool m_horizontal = false, m_vertical = false;
};

// Corners turn about centre by an angle that grows with their distance (in cells) from the
// grid's middle and swings back and forth twirls times.
class Twirl : public Grid3DAction {
public:
    static Twirl* create(float duration, Size grid, Vec2 centre, int twirls, float amplitude);
    bool init(float duration, Size grid, Vec2 centre, int twirls, float amplitude);

protected:
    void warp(float t) override;
    Vec2 m_centre;
    int m_twirls = 0;
    float m_amplitude = 0;
};

// A magnifying dome of the given radius over centre; the same for the whole duration.
class Lens3D : public Grid3DAction {
public:
    static constexpr float kLensEffect = 0.7f;
    static Lens3D* create(float duration, Size grid, Vec2 centre, float radius);
    bool init(float duration, Size grid, Vec2 centre, float radius);

protected:
    void warp(float t) override;
    Vec2 m_centre;
    float m_radius = 0;
};

// ============================================================================================
// Tiled grids
// ============================================================================================

// Each tile's corners jump by up to range points each frame.
class ShakyTiles3D : public TiledGrid3DAction {
public:
    static ShakyTiles3D* create(float duration, Size grid, int range, bool shakeZ);
    bool init(float duration, Size grid, int range, bool shakeZ);

protected:
    void prepare() override;
    void warp(float t) override;
    int m_range = 0;
    bool m_shakeZ = false;
    GridRandom m_random;
};

// Like ShakyTiles3D, but the tiles break once, on the first update, and stay that way.
class ShatteredTiles3D : public TiledGrid3DAction {
public:
    static ShatteredTiles3D* create(float duration, Size grid, int range, bool shatterZ);
    bool init(float duration, Size grid, int range, bool shatterZ);

protected:
    void prepare() override;
    void warp(float t) override;
    int m_range = 0;
    bool m_shatterZ = false;
    bool m_shattered = false;
    std::vector<TileQuad> m_broken;
    GridRandom m_random;
};

// The tiles slide to the places of a shuffle made from seed, arriving at the end.
class ShuffleTiles : public TiledGrid3DAction {
public:
    static ShuffleTiles* create(float duration, Size grid, uint32_t seed);
    bool init(float duration, Size grid, uint32_t seed);

protected:
    void prepare() override;
    void warp(float t) override;
    uint32_t m_seed = 0;
    std::vector<int> m_places;  // tile k (i * rows + j) goes to m_places[k]
};

// Tiles shrink to nothing in a wave: toward the top-right (it starts bottom-left), toward the
// bottom-left, upward (rows, from the bottom) or downward (rows, from the top).
class FadeOutTRTiles : public TiledGrid3DAction {
public:
    static FadeOutTRTiles* create(float duration, Size grid);
    bool init(float duration, Size grid) { return initWithGrid(duration, grid); }
    // How much of tile (i, j) is left at t: 0 gone, 1 whole.
    virtual float tileShare(int i, int j, float t) const;

protected:
    void warp(float t) override;
    // Shrinks the tile about its centre to share of its size.
    virtual void shrinkTile(int i, int j, float share);
};

class FadeOutBLTiles : public FadeOutTRTiles {
public:
    static FadeOutBLTiles* create(float duration, Size grid);
    float tileShare(int i, int j, float t) const override;
};

// Rows only shrink in height.
class FadeOutUpTiles : public FadeOutTRTiles {
public:
    static FadeOutUpTiles* create(float duration, Size grid);
    float tileShare(int i, int j, float t) const override;

protected:
    void shrinkTile(int i, int j, float share) override;
};

class FadeOutDownTiles : public FadeOutUpTiles {
public:
    static FadeOutDownTiles* create(float duration, Size grid);
    float tileShare(int i, int j, float t) const override;
};

// Tiles go out one by one in a random order (the platform's random source when no seed is
// given), floor(t * count) of them at t.
class TurnOffTiles : public TiledGrid3DAction {
public:
    static TurnOffTiles* create(float duration, Size grid);
    static TurnOffTiles* create(float duration, Size grid, uint32_t seed);
    bool init(float duration, Size grid, bool seeded, uint32_t seed);
    // Whether tile (i, j) is out in the current mesh.
    bool isOff(int i, int j) const;

protected:
    void prepare() override;
    void warp(float t) override;
    bool m_seeded = false;
    uint32_t m_seed = 0;
    std::vector<int> m_order;  // tiles in the order they go out
};

// Each tile rises and falls whole: z = sin(2 pi waves t + (x + y) / 100) * amplitude, (x, y) its
// bottom-left corner.
class WavesTiles3D : public TiledGrid3DAction {
public:
    static WavesTiles3D* create(float duration, Size grid, int waves, float amplitude);
    bool init(float duration, Size grid, int waves, float amplitude);

protected:
    void warp(float t) override;
    int m_waves = 0;
    float m_amplitude = 0;
};

// Tiles jump toward and away from the viewer, neighbours in opposite phase, jumps times.
class JumpTiles3D : public TiledGrid3DAction {
public:
    static JumpTiles3D* create(float duration, Size grid, int jumps, float amplitude);
    bool init(float duration, Size grid, int jumps, float amplitude);

protected:
    void warp(float t) override;
    int m_jumps = 0;
    float m_amplitude = 0;
};

// The picture cut into rows that slide out sideways, alternately left and right, one window
// width by the end.
class SplitRows : public TiledGrid3DAction {
public:
    static SplitRows* create(float duration, int rows);
    bool init(float duration, int rows);

protected:
    void warp(float t) override;
};

// Columns that slide out up and down, one window height by the end.
class SplitCols : public TiledGrid3DAction {
public:
    static SplitCols* create(float duration, int columns);
    bool init(float duration, int columns);

protected:
    void warp(float t) override;
};

}  // namespace sprig
