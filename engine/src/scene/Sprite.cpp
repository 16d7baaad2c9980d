/*
 * Builds sprites and sprite frames, and turns a sprite into one textured quad. The init methods
 * all end in initWithTexture(), which sets the texture, and with it the blend mode, then the
 * source rect, and with it the content size. draw() reads that state back, has fillQuad() work out
 * four vertices and hands them to the renderer. Frames pair a texture with a rect, and a shared
 * cache keeps them by name.
 */
#include "sprig/Sprite.h"

#include <cstdio>

#include "sprig/FileUtils.h"
#include "sprig/Log.h"
#include "sprig/Renderer.h"

namespace sprig {

// --- frames -----------------------------------------------------------------------------------

SpriteFrame* SpriteFrame::create(Texture* tex, Rect rect) {
    auto* f = new SpriteFrame();
    f->m_texture = tex;
    f->m_rect = rect;
    if (tex) f->m_file = tex->key();
    f->autorelease();
    return f;
}

SpriteFrame* SpriteFrame::createFromFile(const std::string& file) {
    Texture* t = TextureCache::instance().addImage(file);
    if (!t) return nullptr;
    SpriteFrame* f = create(t, {0, 0, float(t->pixelsWide()), float(t->pixelsHigh())});
    // Replaces the texture's key, which create() stored, with the name the caller passed.
    f->m_file = file;
    return f;
}

SpriteFrameCache& SpriteFrameCache::instance() {
    static SpriteFrameCache c;
    return c;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* f, const std::string& name) { m_frames[name] = f; }

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
    auto it = m_frames.find(name);
    return it == m_frames.end() ? nullptr : it->second.get();
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    // A count of one means that only this map still holds the frame.
    std::erase_if(m_frames, [](const auto& kv) { return kv.second->referenceCount() == 1; });
}

// --- sprite -----------------------------------------------------------------------------------

Sprite* Sprite::create() { return createAutoreleased<Sprite>(); }

Sprite* Sprite::create(const std::string& file) {
    auto* s = new Sprite();
    s->initWithFile(file);  // a missing image still yields an (empty) sprite
    s->autorelease();
    return s;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* f) {
    if (!f) return nullptr;
    auto* s = new Sprite();
    s->initWithSpriteFrame(f);
    s->autorelease();
    return s;
}

Sprite* Sprite::createWithTexture(Texture* t) {
    auto* s = new Sprite();
    s->initWithTexture(t, t ? Rect{0, 0, float(t->pixelsWide()), float(t->pixelsHigh())} : Rect{});
    s->autorelease();
    return s;
}

Sprite::~Sprite() = default;

bool Sprite::init() { return initWithTexture(nullptr, {}); }

bool Sprite::initWithFile(const std::string& file) {
    // Stored before loading, so describe() still reports the name when the image is missing.
    m_imageName = file;
    Texture* t = TextureCache::instance().addImage(file);
    return initWithTexture(t, t ? Rect{0, 0, float(t->pixelsWide()), float(t->pixelsHigh())} : Rect{});
}

bool Sprite::initWithTexture(Texture* t, Rect rect) {
    setTexture(t);
    setTextureRect(rect);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* f) {
    if (!f) return initWithTexture(nullptr, {});
    m_imageName = f->fileName();
    return initWithTexture(f->texture(), f->rect());
}

void Sprite::setTexture(Texture* t) {
    if (t == m_texture.get()) return;
    m_texture = t;
    // fillQuad() scales colours by opacity under the same condition, so the two must change
    // together.
    m_blend = (!t || t->hasPremultipliedAlpha()) ? BlendFunc::premultiplied() : BlendFunc::straight();
}

void Sprite::setTextureRect(Rect r) {
    m_rect = r;
    setContentSize(r.size);
}

void Sprite::setDisplayFrame(SpriteFrame* f) {
    if (!f) return;
    setTexture(f->texture());
    setTextureRect(f->rect());
    // A frame without a file name leaves the previous image name in place.
    if (!f->fileName().empty()) m_imageName = f->fileName();
}

void Sprite::fillQuad(const Affine& toWorld, Vertex out[4]) const {
    float w = m_contentSize.width, h = m_contentSize.height;
    float tw = m_texture ? float(m_texture->pixelsWide()) : 1.0f;
    float th = m_texture ? float(m_texture->pixelsHigh()) : 1.0f;
    // The pixel rect is divided by the texture size: x 64 and width 64 in a texture 256 wide give
    // u0 0.25 and u1 0.5. Without a texture the divisor is 1, which avoids dividing by zero.
    float u0 = m_rect.origin.x / tw, u1 = (m_rect.origin.x + m_rect.size.width) / tw;
    float vTop = m_rect.origin.y / th, vBottom = (m_rect.origin.y + m_rect.size.height) / th;
    // Only texture coordinates are swapped; the corners stay put, so a flip does not move the
    // sprite.
    if (m_flipX) std::swap(u0, u1);
    if (m_flipY) std::swap(vTop, vBottom);
    uint8_t a = m_opacity;
    bool pm = !m_texture || m_texture->hasPremultipliedAlpha();
    // Adding 127 rounds to nearest: colour 200 at opacity 128 gives 25727 / 255, which is 100.
    // With straight alpha the colour stays as it is and opacity travels in the alpha alone.
    auto ch = [&](uint8_t c) { return pm ? uint8_t((c * a + 127) / 255) : c; };
    uint8_t r = ch(m_color.r), g = ch(m_color.g), b = ch(m_color.b);
    const Vec2 corners[4] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
    const float us[4] = {u0, u1, u0, u1};
    const float vs[4] = {vBottom, vBottom, vTop, vTop};
    for (int i = 0; i < 4; ++i) {
        Vec2 p = toWorld.apply(corners[i]);
        out[i] = {p.x, p.y, us[i], vs[i], r, g, b, a};
    }
}

void Sprite::draw(Renderer& r, const Affine& toWorld) {
    if (!m_texture || m_rect.size.width <= 0 || m_rect.size.height <= 0) return;
    Vertex q[4];
    fillQuad(toWorld, q);
    r.drawQuad(m_texture.get(), m_blend, q);
}

void Sprite::describe(NodeDescription& d) const {
    d.image = m_imageName;
    d.flipX = m_flipX;
    d.flipY = m_flipY;
}

}  // namespace sprig
