// Shared pieces of the transition kinds: the families' factories and the picture helpers.
#pragma once
#include <cstdint>

#include "render/OffscreenTarget.h"
#include "sprig/Ref.h"
#include "sprig/Renderer.h"
#include "sprig/Texture.h"
#include "sprig/Transitions.h"
#include "sprig/Types.h"

namespace sprig {

class Renderer;

namespace transitions {

// Each returns a new, uninitialised transition of its family with one reference owned by the
// caller, or null when the kind is not of that family.
TransitionScene* newPoseTransition(TransitionKind kind);     // moves, slides, zooms, fade
TransitionScene* newPictureTransition(TransitionKind kind);  // everything drawn from pictures

// A scene drawn into an offscreen target the size of the design area, as a texture that covers
// (0, 0)-(W, H) in points. The target is kept between frames and remade for a new renderer.
class ScenePicture {
public:
    ScenePicture() = default;
    ScenePicture(const ScenePicture&) = delete;
    ScenePicture& operator=(const ScenePicture&) = delete;
    ~ScenePicture() { release(); }

    // Draws scene (null: only the black background) into the target; false when no target can be
    // had on this renderer (reported once).
    bool capture(Renderer& r, Node* scene);
    void release();

    // Draws the part src of the picture (corners in scene points: bl, br, tl, tr) onto the
    // quadrilateral dst, through toWorld. alpha scales the opacity, shade the brightness.
    void drawQuad(Renderer& r, const Affine& toWorld, const Vec2 dst[4], const Vec2 src[4], float alpha = 1,
                  float shade = 1) const;
    // The rectangle region of the picture, in place.
    void drawRect(Renderer& r, const Affine& toWorld, const Rect& region, float alpha = 1) const;
    // A triangle mesh of the picture in place: vertices in scene points, indices into them.
    void drawMesh(Renderer& r, const Affine& toWorld, const Vec2* points, int n, const uint16_t* indices,
                  int ni, float alpha = 1) const;

private:
    Vertex vertex(const Affine& toWorld, Vec2 at, Vec2 src, float alpha, float shade) const;

    OffscreenTarget m_target;
    Size m_points;
};

// A solid rectangle, colour straight (not premultiplied).
void fillRect(Renderer& r, const Affine& toWorld, const Rect& rect, Color4F colour);

}  // namespace transitions
}  // namespace sprig
