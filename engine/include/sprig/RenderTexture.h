// An offscreen picture that nodes can be drawn into and that shows in the scene as a sprite.
// One point is one pixel. Points (0, 0)-(w, h) of the drawing space cover the whole texture, so a
// node drawn into it lands where it would on a window of that size.
#pragma once
#include <string>

#include "sprig/Node.h"
#include "sprig/Sprite.h"

namespace sprig {

class RenderTexture : public Node {
public:
    // w x h points, truncated to whole pixels. The node has that content size and anchor (0.5,
    // 0.5), so placed at (W/2, H/2) it covers a W x H window. Autoreleased; never null.
    static RenderTexture* create(float w, float h);
    ~RenderTexture() override;

    // Between begin and end, visitNode draws into the texture. Without graphics (no renderer, or
    // the target cannot be made; logged once) they do nothing. Main thread.
    void begin();
    // r, g, b, a in 0..1, straight alpha.
    void beginWithClear(float r, float g, float b, float a);
    void end();
    bool isDrawing() const { return m_drawing; }
    // Clears the whole texture at once (begin with clear, then end).
    void clear(float r, float g, float b, float a);
    // Draws n and its subtree as if n's parent were at the origin of the texture's space:
    // n's own transform applies, its ancestors' do not. Only between begin and end.
    void visitNode(Node* n);
    // The renderer drawing into the texture between begin and end (null otherwise).
    Renderer* activeRenderer() const { return m_drawing ? m_renderer : nullptr; }

    // The picture upright (top row first), premultiplied. Without graphics: a transparent image
    // of the texture's size and false.
    bool readImage(Image& out);
    // PNG through a temporary file and a rename, RGB or RGBA; logs "save PATH ok" or
    // "save PATH failed". A failed save leaves an earlier file untouched; a saved one replaces
    // any texture cached for that path, so the next load shows the new picture. Without graphics
    // the blank picture is what gets saved, so the game's flow stays the same.
    bool saveToFile(const std::string& fullPath, bool withAlpha);
    // The same, with only the read-back on this thread: the encode, sync and rename run on a
    // worker. "save PATH ok" is logged once the write is under way (its temporary file made);
    // a write that then fails logs "save PATH failed" when finishSaves() collects it. Until then
    // takeSavedPicture(fullPath) hands over the picture exactly as the file will decode.
    bool saveToFileInBackground(const std::string& fullPath, bool withAlpha);
    // Waits until every picture saved in the background is complete on disk (the director calls
    // it when a scene is left; the game when the app goes to the background). Main thread.
    static void finishSaves();
    // The picture last saved in the background to fullPath, as its file decodes; handed over
    // once. False when none is held (then read the file).
    static bool takeSavedPicture(const std::string& fullPath, Image& out);

    int pixelsWide() const { return m_pixelsW; }
    int pixelsHigh() const { return m_pixelsH; }
    // The sprite child that shows the picture (flipped as the GPU stores it).
    Sprite* sprite() const { return m_sprite.get(); }

    // Leaves itself out while it is being drawn into.
    void visit(Renderer& r, const Affine& parentToWorld) override;
    const char* typeName() const override { return "RenderTexture"; }

    RenderTexture();

private:
    bool initWithSize(float w, float h);
    // The current renderer with this texture's target made for it; null without graphics.
    Renderer* prepare();
    void releaseTarget();

    int m_pixelsW = 0, m_pixelsH = 0;
    uint32_t m_target = 0;
    uint64_t m_serial = 0;  // renderer that holds m_target
    Renderer* m_renderer = nullptr;
    RefPtr<Sprite> m_sprite;
    bool m_drawing = false;
    bool m_reported = false;
};

}  // namespace sprig
