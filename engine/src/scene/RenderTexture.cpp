#include "sprig/RenderTexture.h"

#include <cmath>

#include "render/PictureWriter.h"
#include "sprig/Assert.h"
#include "sprig/Director.h"
#include "sprig/Log.h"
#include "sprig/Renderer.h"

namespace sprig {

namespace {

int pixelsFor(float points) {
    if (!std::isfinite(points) || points < 1) return 0;
    return points > 16384 ? 16384 : int(points);
}

// The renderer that textures draw with; asks the director to make one when none exists yet.
Renderer* currentRenderer() {
    if (Renderer* r = Renderer::current()) return r;
    Director::instance().renderer();
    return Renderer::current();
}

}  // namespace

RenderTexture::RenderTexture() { m_anchor = {0.5f, 0.5f}; }

RenderTexture::~RenderTexture() {
    if (m_drawing) end();
    releaseTarget();
}

RenderTexture* RenderTexture::create(float w, float h) {
    auto* rt = new RenderTexture();
    rt->initWithSize(w, h);
    rt->autorelease();
    return rt;
}

bool RenderTexture::initWithSize(float w, float h) {
    m_pixelsW = pixelsFor(w);
    m_pixelsH = pixelsFor(h);
    setContentSize({float(m_pixelsW), float(m_pixelsH)});
    m_sprite = Sprite::create();
    m_sprite->setPosition(m_pixelsW * 0.5f, m_pixelsH * 0.5f);
    addChild(m_sprite.get());
    return true;
}

void RenderTexture::releaseTarget() {
    Renderer* r = Renderer::current();
    if (m_target && r && r->serial() == m_serial) r->device().destroyTarget(m_target);
    m_target = 0;
}

Renderer* RenderTexture::prepare() {
    Renderer* r = m_pixelsW > 0 && m_pixelsH > 0 ? currentRenderer() : nullptr;
    if (r && m_target && m_serial != r->serial())
        m_target = 0;  // its context is gone, and the picture with it
    if (r && !m_target) {
        uint32_t colour = 0;
        m_target = r->device().createTarget(m_pixelsW, m_pixelsH, &colour);
        if (m_target) {
            m_serial = r->serial();
            m_sprite->setTexture(Texture::createForGpu(colour, m_pixelsW, m_pixelsH));
            m_sprite->setTextureRect({0, 0, float(m_pixelsW), float(m_pixelsH)});
            m_sprite->setFlipY(r->device().targetTexturesAreBottomUp());
            // A new target's pixels are undefined until something clears them.
            r->beginTarget(m_target, 0, 0, m_pixelsW, m_pixelsH, float(m_pixelsW), float(m_pixelsH));
            r->clear({0, 0, 0, 0});
            r->endTarget();
        }
    }
    if (r && m_target) return r;
    static bool reported = false;
    if (!reported && !m_reported) {
        logLine("RENDER: no graphics for a %d x %d render texture; it stays blank", m_pixelsW, m_pixelsH);
        reported = true;
    }
    m_reported = true;
    return nullptr;
}

void RenderTexture::begin() {
    SPRIG_ASSERT(!m_drawing, "RenderTexture::begin: already drawing; call end first");
    if (m_drawing) return;
    Renderer* r = prepare();
    if (!r) return;
    r->beginTarget(m_target, 0, 0, m_pixelsW, m_pixelsH, float(m_pixelsW), float(m_pixelsH));
    m_renderer = r;
    m_drawing = true;
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    if (!m_drawing) return;
    // The picture holds premultiplied colour, like everything drawn into it.
    m_renderer->clear({r * a, g * a, b * a, a});
}

void RenderTexture::end() {
    if (!m_drawing) return;
    m_renderer->endTarget();
    m_drawing = false;
    m_renderer = nullptr;
}

void RenderTexture::clear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    end();
}

void RenderTexture::visitNode(Node* n) {
    if (!m_drawing || !n) return;
    n->visit(*m_renderer, Affine{});
}

void RenderTexture::visit(Renderer& r, const Affine& parentToWorld) {
    // Drawing the picture into itself (a node that holds this texture drawn into it) would read
    // the texture it writes; it is left out of its own picture instead.
    if (m_drawing) return;
    Node::visit(r, parentToWorld);
}

bool RenderTexture::readImage(Image& out) {
    Renderer* r = prepare();
    if (r && r->readTarget(m_target, m_pixelsW, m_pixelsH, out)) return true;
    out.width = m_pixelsW;
    out.height = m_pixelsH;
    out.premultiplied = true;
    out.rgba.assign(size_t(m_pixelsW) * size_t(m_pixelsH) * 4, 0);
    return false;
}

bool RenderTexture::saveToFile(const std::string& fullPath, bool withAlpha) {
    Image img;
    readImage(img);
    const bool ok = img.savePng(fullPath, withAlpha);
    // The cache keys textures by path: a picture loaded from this path before would otherwise be
    // served again in place of the one just written. Sprites still showing it keep their copy.
    if (ok) TextureCache::instance().removeTextureForKey(fullPath);
    EventLog::instance().event("save", fullPath + (ok ? " ok" : " failed"));
    return ok;
}

bool RenderTexture::saveToFileInBackground(const std::string& fullPath, bool withAlpha) {
    Image img;
    readImage(img);
    const bool ok = PictureWriter::instance().start(fullPath, std::move(img), withAlpha);
    if (ok) TextureCache::instance().removeTextureForKey(fullPath);
    EventLog::instance().event("save", fullPath + (ok ? " ok" : " failed"));
    return ok;
}

void RenderTexture::finishSaves() { PictureWriter::instance().finish(); }

bool RenderTexture::takeSavedPicture(const std::string& fullPath, Image& out) {
    return PictureWriter::instance().take(fullPath, out);
}

}  // namespace sprig
