// The mesh of a grid effect: flat corners, warped corners, perspective and triangles.
#include <algorithm>
#include <cmath>

#include "sprig/Assert.h"
#include "sprig/GridActions.h"

namespace sprig {

// Rounds each side to a whole number in 1..kMaxGridSide: 7.6 becomes 8, 0.4 and NaN become 1. The
// limits are tested before lround, so infinite or huge values do not reach the integer conversion.
void GridMesh::gridSides(Size grid, int& columns, int& rows) {
    auto side = [](float v) {
        if (std::isnan(v) || v < 1) return 1;
        if (v > float(kMaxGridSide)) return kMaxGridSide;
        return std::max(1, int(std::lround(v)));
    };
    columns = side(grid.width);
    rows = side(grid.height);
}

// A height of 320 gives 160 / 0.577, about 277. The fallback of 1 keeps project() from dividing by
// zero on an empty area.
float GridMesh::eyeDistance(Size area) {
    // tan(30 degrees) of half the height: the whole height fills a 60-degree view.
    return area.height > 0 ? area.height * 0.5f / 0.57735027f : 1.0f;
}

// Scales a corner about the centre of the area by eye / (eye - z): positive z enlarges, negative z
// shrinks. At half the eye distance the factor is 2, so a point 10 right of the centre lands 20
// right of it. The limit on the distance caps the factor at 10.
Vec2 GridMesh::project(Vec3 p, Size area) {
    // Flat corners come back untouched, free of rounding, so an unwarped mesh lies exactly over
    // the plain picture.
    if (p.z == 0) return {p.x, p.y};
    const float eye = eyeDistance(area);
    // A corner at or past the eye would flip through it; a tenth of the way is as near as it gets.
    const float distance = std::max(eye - p.z, eye * 0.1f);
    const float f = eye / distance;
    const Vec2 c{area.width * 0.5f, area.height * 0.5f};
    return {c.x + (p.x - c.x) * f, c.y + (p.y - c.y) * f};
}

// Fills one pair of arrays and leaves the other empty: shared vertices for Bent, separate quads
// for Tiled. The accessors assert on the kind for that reason.
void GridMesh::reset(Kind kind, int columns, int rows, Size area) {
    m_kind = kind;
    m_columns = std::clamp(columns, 1, kMaxGridSide);
    m_rows = std::clamp(rows, 1, kMaxGridSide);
    m_area = area;
    m_step = {area.width / float(m_columns), area.height / float(m_rows)};
    m_original.clear();
    m_vertices.clear();
    m_originalTiles.clear();
    m_tiles.clear();
    if (kind == Kind::Bent) {
        // Neighbours share corners, so each side has one more vertex than tiles: 4 x 3 tiles need
        // 20 vertices.
        m_original.resize(size_t(m_columns + 1) * size_t(m_rows + 1));
        for (int i = 0; i <= m_columns; ++i)
            for (int j = 0; j <= m_rows; ++j)
                m_original[vertexIndex(i, j)] = {float(i) * m_step.x, float(j) * m_step.y, 0};
        m_vertices = m_original;
    } else {
        m_originalTiles.resize(size_t(m_columns) * size_t(m_rows));
        for (int i = 0; i < m_columns; ++i)
            for (int j = 0; j < m_rows; ++j) {
                const float x0 = float(i) * m_step.x, y0 = float(j) * m_step.y;
                const float x1 = float(i + 1) * m_step.x, y1 = float(j + 1) * m_step.y;
                // Each tile owns its four corners, which lets tiles move apart. The order (x0,y0),
                // (x1,y0), (x0,y1), (x1,y1) is what triangles() relies on.
                m_originalTiles[tileIndex(i, j)] = {{{x0, y0, 0}, {x1, y0, 0}, {x0, y1, 0}, {x1, y1, 0}}};
            }
        m_tiles = m_originalTiles;
    }
}

// Columns are stored one after another: with 3 rows, vertex (2, 1) is at 2 * 4 + 1 = 9. Tiles use
// the same order without the extra one, so tile (2, 1) is at 7.
size_t GridMesh::vertexIndex(int i, int j) const {
    SPRIG_ASSERT(m_kind == Kind::Bent && i >= 0 && i <= m_columns && j >= 0 && j <= m_rows,
                 "vertex: not a vertex of this bent grid");
    return size_t(i) * size_t(m_rows + 1) + size_t(j);
}

size_t GridMesh::tileIndex(int i, int j) const {
    SPRIG_ASSERT(m_kind == Kind::Tiled && i >= 0 && i < m_columns && j >= 0 && j < m_rows,
                 "tile: not a tile of this tiled grid");
    return size_t(i) * size_t(m_rows) + size_t(j);
}

Vec3 GridMesh::vertex(int i, int j) const { return m_vertices[vertexIndex(i, j)]; }
Vec3 GridMesh::originalVertex(int i, int j) const { return m_original[vertexIndex(i, j)]; }
void GridMesh::setVertex(int i, int j, Vec3 v) { m_vertices[vertexIndex(i, j)] = v; }

// The reference points into m_tiles: setTile() and restore() change what it shows, and reset() can
// leave it dangling.
const TileQuad& GridMesh::tile(int i, int j) const { return m_tiles[tileIndex(i, j)]; }
const TileQuad& GridMesh::originalTile(int i, int j) const { return m_originalTiles[tileIndex(i, j)]; }
void GridMesh::setTile(int i, int j, const TileQuad& q) { m_tiles[tileIndex(i, j)] = q; }

// GridAction::update() calls this before each warp, so a warp starts from the flat grid and does
// not add to the previous one.
void GridMesh::restore() {
    m_vertices = m_original;
    m_tiles = m_originalTiles;
}

// at and from run in parallel: where a corner is drawn, and the flat point of the picture it
// shows. Indices are 16-bit, so kMaxGridSide must keep the corner count of either kind within
// 65536.
void GridMesh::triangles(std::vector<Vec2>& at, std::vector<Vec2>& from,
                         std::vector<uint16_t>& indices) const {
    at.clear();
    from.clear();
    indices.clear();
    if (m_kind == Kind::Bent) {
        at.reserve(m_vertices.size());
        from.reserve(m_vertices.size());
        for (size_t k = 0; k < m_vertices.size(); ++k) {
            at.push_back(project(m_vertices[k], m_area));
            from.push_back({m_original[k].x, m_original[k].y});
        }
        indices.reserve(size_t(m_columns) * size_t(m_rows) * 6);
        for (int i = 0; i < m_columns; ++i)
            for (int j = 0; j < m_rows; ++j) {
                const auto bl = uint16_t(vertexIndex(i, j)), br = uint16_t(vertexIndex(i + 1, j));
                const auto tl = uint16_t(vertexIndex(i, j + 1)), tr = uint16_t(vertexIndex(i + 1, j + 1));
                indices.insert(indices.end(), {bl, br, tl, br, tr, tl});
            }
        return;
    }
    at.reserve(m_tiles.size() * 4);
    from.reserve(m_tiles.size() * 4);
    indices.reserve(m_tiles.size() * 6);
    for (size_t k = 0; k < m_tiles.size(); ++k) {
        const TileQuad& q = m_tiles[k];
        Vec2 p[4];
        for (int c = 0; c < 4; ++c) p[c] = project(q.corner[c], m_area);
        // Twice the signed areas of the two triangles: both zero means nothing shows.
        auto cross = [](Vec2 a, Vec2 b, Vec2 c) {
            return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        };
        if (cross(p[0], p[1], p[2]) == 0 && cross(p[1], p[3], p[2]) == 0) continue;
        // Taken from the output size rather than 4 * k, because skipped tiles leave no corners
        // behind.
        const auto base = uint16_t(at.size());
        for (int c = 0; c < 4; ++c) {
            at.push_back(p[c]);
            const Vec3& o = m_originalTiles[k].corner[c];
            from.push_back({o.x, o.y});
        }
        indices.insert(indices.end(), {base, uint16_t(base + 1), uint16_t(base + 2), uint16_t(base + 1),
                                       uint16_t(base + 3), uint16_t(base + 2)});
    }
}

// An xorshift step. The state must not be 0, since 0 would yield 0 for ever; a non-zero state
// cannot turn into 0.
uint32_t GridRandom::next() {
    uint32_t x = m_state;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    m_state = x;
    return x;
}

// Gives a whole number from -range to range, both included: for 3 the span is 7, and 0..6 shifts
// to -3..3. A range of 0 or less returns without advancing the sequence.
int GridRandom::spread(int range) {
    if (range <= 0) return 0;
    range = std::min(range, 1 << 20);  // far beyond any window, and no overflow below
    const auto span = uint32_t(range) * 2 + 1;
    return int(next() % span) - range;
}

std::vector<int> GridRandom::shuffled(int n) {
    std::vector<int> v(size_t(std::max(0, n)));
    for (int i = 0; i < n; ++i) v[size_t(i)] = i;
    // A Fisher-Yates shuffle from the back, one draw per step, so equal states give equal orders.
    for (int i = n - 1; i > 0; --i) std::swap(v[size_t(i)], v[next() % uint32_t(i + 1)]);
    return v;
}

}  // namespace sprig
