// Sprites show a rectangle of a texture; content size = rectangle size.
#pragma once
#include <map>
#include <string>

#include "sprig/Node.h"
#include "sprig/Renderer.h"
#include "sprig/Texture.h"
#include "sprig/TextureCache.h"

namespace sprig {

class SpriteFrame : public Ref {
public:
    // rect in texture pixels, origin top-left. Autoreleased.
    static SpriteFrame* create(Texture* tex, Rect rect);
    static SpriteFrame* createFromFile(const std::string& file);  // whole image; null when missing
    Texture* texture() const { return m_texture.get(); }
    Rect rect() const { return m_rect; }
    const std::string& fileName() const { return m_file; }

private:
    SpriteFrame() = default;
    RefPtr<Texture> m_texture;
    Rect m_rect;
    std::string m_file;
};

class SpriteFrameCache {
public:
    static SpriteFrameCache& instance();
    void addSpriteFrame(SpriteFrame* f, const std::string& name);
    SpriteFrame* spriteFrameByName(const std::string& name) const;
    void removeUnusedSpriteFrames();
    void removeAll() { m_frames.clear(); }
    size_t size() const { return m_frames.size(); }

private:
    std::map<std::string, RefPtr<SpriteFrame>> m_frames;
};

class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* create(const std::string& file);
    static Sprite* createWithSpriteFrame(SpriteFrame* f);
    static Sprite* createWithTexture(Texture* t);
    ~Sprite() override;
    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithTexture(Texture* t, Rect rect);
    bool initWithSpriteFrame(SpriteFrame* f);

    // Keeps the texture rectangle; re-derives the blend when the texture changes.
    void setTexture(Texture* t);
    Texture* texture() const { return m_texture.get(); }
    void setTextureRect(Rect r);  // pixels, top-left origin; also sets the content size
    Rect textureRect() const { return m_rect; }
    void setDisplayFrame(SpriteFrame* f);  // texture and rectangle
    void setFlipX(bool b) { m_flipX = b; }
    void setFlipY(bool b) { m_flipY = b; }
    bool isFlipX() const { return m_flipX; }
    bool isFlipY() const { return m_flipY; }
    void setBlendFunc(BlendFunc b) { m_blend = b; }
    BlendFunc blendFunc() const { return m_blend; }
    // The image name as the game asked for it (for the dump).
    const std::string& imageName() const { return m_imageName; }
    void setImageName(std::string n) { m_imageName = std::move(n); }

    void draw(Renderer& r, const Affine& toWorld) override;
    const char* typeName() const override { return "Sprite"; }
    void describe(NodeDescription& d) const override;

    // The quad in node space, for subclasses that draw the texture differently.
    void fillQuad(const Affine& toWorld, Vertex out[4]) const;

    Sprite() { m_anchor = {0.5f, 0.5f}; }

protected:
    RefPtr<Texture> m_texture;
    Rect m_rect;
    bool m_flipX = false, m_flipY = false;
    BlendFunc m_blend = BlendFunc::premultiplied();
    std::string m_imageName;
};

}  // namespace sprig
