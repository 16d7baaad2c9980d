// The grid effect kinds: how each one bends or moves the mesh at progress t.
#include <algorithm>
#include <cmath>

#include "sprig/GridActions.h"
#include "sprig/Platform.h"

namespace sprig {

namespace {

constexpr float kPi = 3.14159265358979f;

// The phase of a wave that runs n times over the duration.
float phase(float t, int n) { return t * kPi * float(n) * 2; }

// All corners move by the same vector, so the tile keeps its shape and size.
TileQuad offset(const TileQuad& q, Vec3 d) {
    TileQuad out = q;
    for (Vec3& c : out.corner) c = {c.x + d.x, c.y + d.y, c.z + d.z};
    return out;
}

// Corners 0 and 3 are used as opposite ends of a diagonal, so their midpoint is the tile's centre.
// Giving all four corners that one point leaves no area to draw, and TurnOffTiles::isOff
// recognises exactly this state.
TileQuad collapsed(const TileQuad& q) {
    const Vec3 mid{(q.corner[0].x + q.corner[3].x) / 2, (q.corner[0].y + q.corner[3].y) / 2, 0};
    return {{mid, mid, mid, mid}};
}

// The tile scaled about its centre by sx and sy.
TileQuad scaled(const TileQuad& q, float sx, float sy) {
    const float mx = (q.corner[0].x + q.corner[3].x) / 2, my = (q.corner[0].y + q.corner[3].y) / 2;
    TileQuad out = q;
    // Each corner keeps its own z. With a factor of 0.5, a corner 10 units from the centre ends 5
    // units from it.
    for (Vec3& c : out.corner) c = {mx + (c.x - mx) * sx, my + (c.y - my) * sy, c.z};
    return out;
}

}  // namespace

// --- bent grids ------------------------------------------------------------------------------

Shaky3D* Shaky3D::create(float duration, Size grid, int range, bool shakeZ) {
    return createAutoreleased<Shaky3D>(duration, grid, range, shakeZ);
}

bool Shaky3D::init(float duration, Size grid, int range, bool shakeZ) {
    m_range = range;
    m_shakeZ = shakeZ;
    return initWithGrid(duration, grid);
}

// Runs at every start, after the mesh has been reset and before the first warp, so each run gets
// its own seed.
void Shaky3D::prepare() { m_random.reseed(Platform::instance().random32()); }

// The noise is added to the original vertex and not to the last result, so the mesh trembles
// around its flat shape without drifting away. Progress is ignored: the shaking is as strong at
// the end as at the beginning. A side of n tiles has n + 1 vertices, hence the inclusive loops.
void Shaky3D::warp(float) {
    for (int i = 0; i <= m_mesh.columns(); ++i)
        for (int j = 0; j <= m_mesh.rows(); ++j) {
            Vec3 v = m_mesh.originalVertex(i, j);
            v.x += float(m_random.spread(m_range));
            v.y += float(m_random.spread(m_range));
            if (m_shakeZ) v.z += float(m_random.spread(m_range));
            m_mesh.setVertex(i, j, v);
        }
}

Waves3D* Waves3D::create(float duration, Size grid, int waves, float amplitude) {
    return createAutoreleased<Waves3D>(duration, grid, waves, amplitude);
}

bool Waves3D::init(float duration, Size grid, int waves, float amplitude) {
    m_waves = waves;
    m_amplitude = amplitude;
    return initWithGrid(duration, grid);
}

void Waves3D::warp(float t) {
    const float p = phase(t, m_waves);
    for (int i = 0; i <= m_mesh.columns(); ++i)
        for (int j = 0; j <= m_mesh.rows(); ++j) {
            Vec3 v = m_mesh.originalVertex(i, j);
            // The phase moves the wave with time and x + y shifts it with place, so the crests lie
            // diagonally across the picture. Along one axis a full wave spans about 628 units,
            // because the factor is 0.01.
            v.z += std::sin(p + (v.x + v.y) * 0.01f) * m_amplitude;
            m_mesh.setVertex(i, j, v);
        }
}

FlipX3D* FlipX3D::create(float duration) { return createAutoreleased<FlipX3D>(duration); }
// A single tile keeps the picture a flat card, and its four vertices are all that warp has to
// move.
bool FlipX3D::init(float duration) { return initWithGrid(duration, {1, 1}); }

// Turns the card half a turn about its vertical centre line. With a width of 400 the left edge
// starts at x = 0, stands at x = 200 and z = 200 when t = 0.5, and ends at x = 400, which mirrors
// the picture.
void FlipX3D::warp(float t) {
    const float a = kPi * t, cx = m_mesh.area().width / 2;
    for (int i = 0; i <= 1; ++i)
        for (int j = 0; j <= 1; ++j) {
            const Vec3 o = m_mesh.originalVertex(i, j);
            const float dx = o.x - cx;
            // The left edge swings toward the viewer.
            m_mesh.setVertex(i, j, {cx + dx * std::cos(a), o.y, -dx * std::sin(a)});
        }
}

FlipY3D* FlipY3D::create(float duration) { return createAutoreleased<FlipY3D>(duration); }
bool FlipY3D::init(float duration) { return initWithGrid(duration, {1, 1}); }

// The same half turn about the horizontal centre line. With a height of 300 the bottom edge passes
// y = 150 and z = 150 at t = 0.5 and ends at y = 300.
void FlipY3D::warp(float t) {
    const float a = kPi * t, cy = m_mesh.area().height / 2;
    for (int i = 0; i <= 1; ++i)
        for (int j = 0; j <= 1; ++j) {
            const Vec3 o = m_mesh.originalVertex(i, j);
            const float dy = o.y - cy;
            // The bottom edge swings toward the viewer.
            m_mesh.setVertex(i, j, {o.x, cy + dy * std::cos(a), -dy * std::sin(a)});
        }
}

Ripple3D* Ripple3D::create(float duration, Size grid, Vec2 centre, float radius, int waves, float amplitude) {
    return createAutoreleased<Ripple3D>(duration, grid, centre, radius, waves, amplitude);
}

bool Ripple3D::init(float duration, Size grid, Vec2 centre, float radius, int waves, float amplitude) {
    m_centre = centre;
    m_radius = radius;
    m_waves = waves;
    m_amplitude = amplitude;
    return initWithGrid(duration, grid);
}

void Ripple3D::warp(float t) {
    // Written as a negation so that NaN is refused too; a radius of 0 would otherwise reach the
    // division below. The mesh then stays flat.
    if (!(m_radius > 0)) return;
    const float p = phase(t, m_waves);
    for (int i = 0; i <= m_mesh.columns(); ++i)
        for (int j = 0; j <= m_mesh.rows(); ++j) {
            Vec3 v = m_mesh.originalVertex(i, j);
            const float r = Vec2{v.x, v.y}.distance(m_centre);
            // Skipping is enough here, because GridAction::update restores the whole mesh before
            // each warp.
            if (r >= m_radius) continue;
            // The squared share fades the ripple out towards the rim: 1 at the centre, 0.25 at
            // half the radius and 0 at the edge, so there is no step where the effect stops.
            const float inside = m_radius - r, rate = (inside / m_radius) * (inside / m_radius);
            v.z += std::sin(p + inside * 0.1f) * m_amplitude * rate;
            m_mesh.setVertex(i, j, v);
        }
}

Liquid* Liquid::create(float duration, Size grid, int waves, float amplitude) {
    return createAutoreleased<Liquid>(duration, grid, waves, amplitude);
}

bool Liquid::init(float duration, Size grid, int waves, float amplitude) {
    m_waves = waves;
    m_amplitude = amplitude;
    return initWithGrid(duration, grid);
}

// Each inner vertex is shifted in x by a wave over its own x and in y by a wave over its own y,
// which stretches and squeezes the picture. A grid with a single column or row has no inner
// vertices and does not move.
void Liquid::warp(float t) {
    const float p = phase(t, m_waves);
    // The border stays put, so the picture keeps its outline.
    for (int i = 1; i < m_mesh.columns(); ++i)
        for (int j = 1; j < m_mesh.rows(); ++j) {
            Vec3 v = m_mesh.originalVertex(i, j);
            v.x += std::sin(p + v.x * 0.01f) * m_amplitude;
            v.y += std::sin(p + v.y * 0.01f) * m_amplitude;
            m_mesh.setVertex(i, j, v);
        }
}

Waves* Waves::create(float duration, Size grid, int waves, float amplitude, bool horizontal, bool vertical) {
    return createAutoreleased<Waves>(duration, grid, waves, amplitude, horizontal, vertical);
}

bool Waves::init(float duration, Size grid, int waves, float amplitude, bool horizontal, bool vertical) {
    m_waves = waves;
    m_amplitude = amplitude;
    m_horizontal = horizontal;
    m_vertical = vertical;
    return initWithGrid(duration, grid);
}

void Waves::warp(float t) {
    const float p = phase(t, m_waves);
    for (int i = 0; i <= m_mesh.columns(); ++i)
        for (int j = 0; j <= m_mesh.rows(); ++j) {
            const Vec3 o = m_mesh.originalVertex(i, j);
            // Both waves read from o while v collects the shifts, so the x shift cannot feed into
            // the y wave. The vertical flag moves x according to height, the horizontal flag moves
            // y according to x, and with neither set the mesh stays flat.
            Vec3 v = o;
            if (m_vertical) v.x += std::sin(p + o.y * 0.01f) * m_amplitude;
            if (m_horizontal) v.y += std::sin(p + o.x * 0.01f) * m_amplitude;
            m_mesh.setVertex(i, j, v);
        }
}

Twirl* Twirl::create(float duration, Size grid, Vec2 centre, int twirls, float amplitude) {
    return createAutoreleased<Twirl>(duration, grid, centre, twirls, amplitude);
}

bool Twirl::init(float duration, Size grid, Vec2 centre, int twirls, float amplitude) {
    m_centre = centre;
    m_twirls = twirls;
    m_amplitude = amplitude;
    return initWithGrid(duration, grid);
}

void Twirl::warp(float t) {
    const Vec2 c = m_centre;
    // The cosine of a quarter turn plus the phase is the negative sine of the phase, so the twist
    // begins at 0 and returns to about 0 after a whole number of twirls.
    const float swing = std::cos(kPi / 2 + phase(t, m_twirls)) * m_amplitude * 0.1f;
    const float midI = float(m_mesh.columns()) / 2, midJ = float(m_mesh.rows()) / 2;
    for (int i = 0; i <= m_mesh.columns(); ++i)
        for (int j = 0; j <= m_mesh.rows(); ++j) {
            const Vec3 o = m_mesh.originalVertex(i, j);
            // The distance is counted in cells from the middle of the grid, while m_centre is only
            // the pivot. The angle therefore depends on the grid: a corner of a 10 x 10 grid is
            // about 7.07 cells out, and a finer grid twists further at the same amplitude.
            const float cells = Vec2{float(i) - midI, float(j) - midJ}.length();
            const float a = cells * swing;
            const float dx = o.x - c.x, dy = o.y - c.y;
            // Clockwise by a (y up).
            const float s = std::sin(a), k = std::cos(a);
            m_mesh.setVertex(i, j, {c.x + k * dx + s * dy, c.y + k * dy - s * dx, o.z});
        }
}

Lens3D* Lens3D::create(float duration, Size grid, Vec2 centre, float radius) {
    return createAutoreleased<Lens3D>(duration, grid, centre, radius);
}

bool Lens3D::init(float duration, Size grid, Vec2 centre, float radius) {
    m_centre = centre;
    m_radius = radius;
    return initWithGrid(duration, grid);
}

// Progress is ignored, so the lens has the same shape for the whole run.
void Lens3D::warp(float) {
    if (!(m_radius > 0)) return;
    for (int i = 0; i <= m_mesh.columns(); ++i)
        for (int j = 0; j <= m_mesh.rows(); ++j) {
            Vec3 v = m_mesh.originalVertex(i, j);
            const float r = Vec2{v.x, v.y}.distance(m_centre);
            if (r >= m_radius) continue;
            // A dome: (share of the radius left)^effect, highest over the centre.
            const float share = std::max((m_radius - r) / m_radius, 0.001f);
            // The exponential of the scaled logarithm is a power of the share; the lower limit of
            // 0.001 above keeps the logarithm away from zero near the rim. Over the centre the
            // share is 1, so the height equals the radius.
            const float height = std::exp(std::log(share) * kLensEffect) * m_radius;
            v.z += height * kLensEffect;
            m_mesh.setVertex(i, j, v);
        }
}

// --- tiled grids -----------------------------------------------------------------------------

ShakyTiles3D* ShakyTiles3D::create(float duration, Size grid, int range, bool shakeZ) {
    return createAutoreleased<ShakyTiles3D>(duration, grid, range, shakeZ);
}

bool ShakyTiles3D::init(float duration, Size grid, int range, bool shakeZ) {
    m_range = range;
    m_shakeZ = shakeZ;
    return initWithGrid(duration, grid);
}

void ShakyTiles3D::prepare() { m_random.reseed(Platform::instance().random32()); }

namespace {
// Every corner gets its own noise, so neighbouring tiles come apart at their shared edges. The
// generator is passed by reference and moves on with each draw; a copy would shake every tile
// alike.
TileQuad shaken(const TileQuad& q, GridRandom& random, int range, bool z) {
    TileQuad out = q;
    for (Vec3& c : out.corner) {
        c.x += float(random.spread(range));
        c.y += float(random.spread(range));
        if (z) c.z += float(random.spread(range));
    }
    return out;
}
}  // namespace

// Draws new noise at every update, so the tiles keep trembling, whereas ShatteredTiles3D draws
// once and holds the result.
void ShakyTiles3D::warp(float) {
    for (int i = 0; i < m_mesh.columns(); ++i)
        for (int j = 0; j < m_mesh.rows(); ++j)
            m_mesh.setTile(i, j, shaken(m_mesh.originalTile(i, j), m_random, m_range, m_shakeZ));
}

ShatteredTiles3D* ShatteredTiles3D::create(float duration, Size grid, int range, bool shatterZ) {
    return createAutoreleased<ShatteredTiles3D>(duration, grid, range, shatterZ);
}

bool ShatteredTiles3D::init(float duration, Size grid, int range, bool shatterZ) {
    m_range = range;
    m_shatterZ = shatterZ;
    return initWithGrid(duration, grid);
}

// Clearing the flag makes the next run break the tiles anew, with a new seed and for the current
// grid size.
void ShatteredTiles3D::prepare() {
    m_random.reseed(Platform::instance().random32());
    m_shattered = false;
    m_broken.clear();
}

void ShatteredTiles3D::warp(float) {
    const int cols = m_mesh.columns(), rows = m_mesh.rows();
    // The broken tiles are worked out on the first update and kept. Later updates must still write
    // them all again, because the mesh is restored before each warp.
    if (!m_shattered) {
        // Stored column by column: tile (i, j) is at i * rows + j, so with 3 rows tile (2, 1) is
        // entry 7. The filling and the reading loops must use the same order.
        m_broken.resize(size_t(cols) * size_t(rows));
        for (int i = 0; i < cols; ++i)
            for (int j = 0; j < rows; ++j)
                m_broken[size_t(i * rows + j)] =
                    shaken(m_mesh.originalTile(i, j), m_random, m_range, m_shatterZ);
        m_shattered = true;
    }
    for (int i = 0; i < cols; ++i)
        for (int j = 0; j < rows; ++j) m_mesh.setTile(i, j, m_broken[size_t(i * rows + j)]);
}

ShuffleTiles* ShuffleTiles::create(float duration, Size grid, uint32_t seed) {
    return createAutoreleased<ShuffleTiles>(duration, grid, seed);
}

bool ShuffleTiles::init(float duration, Size grid, uint32_t seed) {
    m_seed = seed;
    return initWithGrid(duration, grid);
}

// The generator starts from the caller's seed each time, not from a platform number, so a given
// seed and grid repeat the same arrangement.
void ShuffleTiles::prepare() {
    GridRandom random(m_seed);
    m_places = random.shuffled(m_mesh.columns() * m_mesh.rows());
}

void ShuffleTiles::warp(float t) {
    const int rows = m_mesh.rows();
    const Vec2 step = m_mesh.step();
    for (int i = 0; i < m_mesh.columns(); ++i)
        for (int j = 0; j < rows; ++j) {
            const int to = m_places[size_t(i * rows + j)];
            // Turns the target index back into a column and a row and takes the distance in whole
            // tiles. With 3 rows, tile (0, 1) sent to 7 goes to column 2, row 1, so at t = 0.5 it
            // has moved one step to the right. The integer division is intended.
            const float di = float(to / rows - i), dj = float(to % rows - j);
            m_mesh.setTile(i, j, offset(m_mesh.originalTile(i, j), {di * step.x * t, dj * step.y * t, 0}));
        }
}

FadeOutTRTiles* FadeOutTRTiles::create(float duration, Size grid) {
    return createAutoreleased<FadeOutTRTiles>(duration, grid);
}

// Gives the share of its size a tile still has. The front grows with t from tile (0, 0), and tiles
// it has passed shrink steeply: on a 4 x 4 grid at t = 0.5 the front is 4, so tile (1, 1) keeps
// (2/4)^6, about 0.016, and tile (2, 2) is whole. The early return avoids dividing by a front of
// 0.
float FadeOutTRTiles::tileShare(int i, int j, float t) const {
    const float front = (float(m_mesh.columns()) + float(m_mesh.rows())) * t;
    if (front <= 0) return 1;
    return std::min(1.0f, std::pow(float(i + j) / front, 6.0f));
}

void FadeOutTRTiles::shrinkTile(int i, int j, float share) {
    m_mesh.setTile(i, j, scaled(m_mesh.originalTile(i, j), share, share));
}

// Turns the shares into tiles. A share of 1 needs no write, since the mesh has just been restored,
// and a share of 0 is collapsed to a point.
void FadeOutTRTiles::warp(float t) {
    for (int i = 0; i < m_mesh.columns(); ++i)
        for (int j = 0; j < m_mesh.rows(); ++j) {
            const float share = tileShare(i, j, t);
            if (share <= 0)
                m_mesh.setTile(i, j, collapsed(m_mesh.originalTile(i, j)));
            else if (share < 1)
                shrinkTile(i, j, share);
        }
}

FadeOutBLTiles* FadeOutBLTiles::create(float duration, Size grid) {
    return createAutoreleased<FadeOutBLTiles>(duration, grid);
}

float FadeOutBLTiles::tileShare(int i, int j, float t) const {
    // This tile has a distance of 0, which the formula below would divide by.
    if (i + j == 0) return 1;
    // Here the front shrinks from columns plus rows down to 0, so the tiles farthest from (0, 0)
    // go first. On a 4 x 4 grid at t = 0.5 tile (3, 3) keeps (4/6)^6, about 0.09, while tile (1,
    // 1) gets 64, which is capped at 1.
    const float front = (float(m_mesh.columns()) + float(m_mesh.rows())) * (1 - t);
    return std::min(1.0f, std::pow(front / float(i + j), 6.0f));
}

FadeOutUpTiles* FadeOutUpTiles::create(float duration, Size grid) {
    return createAutoreleased<FadeOutUpTiles>(duration, grid);
}

// The column plays no part, so a whole row shrinks together, starting with row 0. With 4 rows at t
// = 0.5 the front is 2: row 1 is down to about 0.016 and row 2 is still whole.
float FadeOutUpTiles::tileShare(int, int j, float t) const {
    const float front = float(m_mesh.rows()) * t;
    if (front <= 0) return 1;
    return std::min(1.0f, std::pow(float(j) / front, 6.0f));
}

// Keeps the full width and reduces only the height, so rows close like the slats of a blind.
void FadeOutUpTiles::shrinkTile(int i, int j, float share) {
    m_mesh.setTile(i, j, scaled(m_mesh.originalTile(i, j), 1, share));
}

FadeOutDownTiles* FadeOutDownTiles::create(float duration, Size grid) {
    return createAutoreleased<FadeOutDownTiles>(duration, grid);
}

// The reverse of FadeOutUpTiles: the front falls from the top row to 0. With 4 rows at t = 0.5,
// row 3 keeps (2/3)^6, about 0.09, and row 1 is whole.
float FadeOutDownTiles::tileShare(int, int j, float t) const {
    if (j == 0) return 1;
    const float front = float(m_mesh.rows()) * (1 - t);
    return std::min(1.0f, std::pow(front / float(j), 6.0f));
}

// The 0 is not used as a seed, because prepare draws a platform number when the flag is false.
TurnOffTiles* TurnOffTiles::create(float duration, Size grid) {
    return createAutoreleased<TurnOffTiles>(duration, grid, false, 0u);
}

TurnOffTiles* TurnOffTiles::create(float duration, Size grid, uint32_t seed) {
    return createAutoreleased<TurnOffTiles>(duration, grid, true, seed);
}

// A separate flag marks a given seed, so a caller's seed of 0 counts like any other value.
bool TurnOffTiles::init(float duration, Size grid, bool seeded, uint32_t seed) {
    m_seeded = seeded;
    m_seed = seed;
    return initWithGrid(duration, grid);
}

void TurnOffTiles::prepare() {
    GridRandom random(m_seeded ? m_seed : Platform::instance().random32());
    m_order = random.shuffled(m_mesh.columns() * m_mesh.rows());
}

// Looks at the mesh as the last update left it, not at m_order. Exact comparison works because
// collapsed writes the same point into all four corners.
bool TurnOffTiles::isOff(int i, int j) const {
    const TileQuad& q = m_mesh.tile(i, j);
    return q.corner[0] == q.corner[1] && q.corner[0] == q.corner[2] && q.corner[0] == q.corner[3];
}

void TurnOffTiles::warp(float t) {
    const int count = int(m_order.size()), rows = m_mesh.rows();
    // With 12 tiles, t = 0.5 turns off the first 6 in the order. The clamp keeps an eased t
    // outside 0..1 from running past the list.
    const int off = std::clamp(int(std::floor(t * float(count))), 0, count);
    // Starts from the first tile each time because the mesh has been restored. If t falls again,
    // tiles beyond the new count are back on.
    for (int k = 0; k < off; ++k) {
        const int tile = m_order[size_t(k)];
        m_mesh.setTile(tile / rows, tile % rows, collapsed(m_mesh.originalTile(tile / rows, tile % rows)));
    }
}

WavesTiles3D* WavesTiles3D::create(float duration, Size grid, int waves, float amplitude) {
    return createAutoreleased<WavesTiles3D>(duration, grid, waves, amplitude);
}

bool WavesTiles3D::init(float duration, Size grid, int waves, float amplitude) {
    m_waves = waves;
    m_amplitude = amplitude;
    return initWithGrid(duration, grid);
}

// One height, taken at corner 0, serves the whole tile, so tiles rise and sink as level plates
// instead of bending as in Waves3D.
void WavesTiles3D::warp(float t) {
    const float p = phase(t, m_waves);
    for (int i = 0; i < m_mesh.columns(); ++i)
        for (int j = 0; j < m_mesh.rows(); ++j) {
            const TileQuad& o = m_mesh.originalTile(i, j);
            const float z = std::sin(p + (o.corner[0].x + o.corner[0].y) * 0.01f) * m_amplitude;
            m_mesh.setTile(i, j, offset(o, {0, 0, z}));
        }
}

JumpTiles3D* JumpTiles3D::create(float duration, Size grid, int jumps, float amplitude) {
    return createAutoreleased<JumpTiles3D>(duration, grid, jumps, amplitude);
}

bool JumpTiles3D::init(float duration, Size grid, int jumps, float amplitude) {
    m_jumps = jumps;
    m_amplitude = amplitude;
    return initWithGrid(duration, grid);
}

void JumpTiles3D::warp(float t) {
    // The two heights are half a turn apart, so neighbouring tiles move in opposite directions in
    // a chequered pattern. With 1 jump and an amplitude of 40, t = 0.25 puts even tiles at 40 and
    // odd ones at -40.
    const float up = std::sin(phase(t, m_jumps)) * m_amplitude;
    const float down = std::sin(phase(t, m_jumps) + kPi) * m_amplitude;
    for (int i = 0; i < m_mesh.columns(); ++i)
        for (int j = 0; j < m_mesh.rows(); ++j)
            m_mesh.setTile(i, j, offset(m_mesh.originalTile(i, j), {0, 0, (i + j) % 2 == 0 ? up : down}));
}

SplitRows* SplitRows::create(float duration, int rows) {
    return createAutoreleased<SplitRows>(duration, rows);
}
// The row count may be adjusted in initWithGrid, which is why warp asks the mesh for it.
bool SplitRows::init(float duration, int rows) { return initWithGrid(duration, {1, float(rows)}); }

// Even rows slide left and odd rows right. Each travels the full width by t = 1 and so leaves the
// area; with a width of 400, t = 0.25 moves it 100.
void SplitRows::warp(float t) {
    const float w = m_mesh.area().width;
    for (int j = 0; j < m_mesh.rows(); ++j) {
        const float direction = j % 2 == 0 ? -1.0f : 1.0f;
        m_mesh.setTile(0, j, offset(m_mesh.originalTile(0, j), {direction * w * t, 0, 0}));
    }
}

SplitCols* SplitCols::create(float duration, int columns) {
    return createAutoreleased<SplitCols>(duration, columns);
}
bool SplitCols::init(float duration, int columns) { return initWithGrid(duration, {float(columns), 1}); }

// Even columns slide down and odd ones up, each by the full height at t = 1.
void SplitCols::warp(float t) {
    const float h = m_mesh.area().height;
    for (int i = 0; i < m_mesh.columns(); ++i) {
        const float direction = i % 2 == 0 ? -1.0f : 1.0f;
        m_mesh.setTile(i, 0, offset(m_mesh.originalTile(i, 0), {0, direction * h * t, 0}));
    }
}

}  // namespace sprig
