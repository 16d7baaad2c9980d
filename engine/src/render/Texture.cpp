// Texture: CPU pixels plus a lazily made GPU copy owned by one renderer.
#include "sprig/Texture.h"

#include "sprig/Renderer.h"

namespace sprig {

namespace {
int s_liveTextures = 0;  // main thread only, like every Ref
}  // namespace

Texture::Texture() { ++s_liveTextures; }

Texture::~Texture() {
    // A handle made by an earlier renderer died with that renderer's context.
    Renderer* r = Renderer::current();
    if (m_handle && r && r->serial() == m_owner) r->releaseTexture(m_handle);
    --s_liveTextures;
}

int Texture::liveCount() { return s_liveTextures; }

Texture* Texture::create(Image image, std::string key) {
    auto* t = new Texture();
    t->m_image = std::move(image);
    t->m_key = std::move(key);
    t->autorelease();
    return t;
}

Texture* Texture::createForGpu(uint32_t handle, int w, int h) {
    auto* t = new Texture();
    t->m_image.width = w;
    t->m_image.height = h;
    t->m_image.premultiplied = true;  // drawn with premultiplied colours, like everything else
    t->m_handle = handle;
    Renderer* r = Renderer::current();
    t->m_owner = r ? r->serial() : 0;
    t->m_dirty = false;
    t->m_gpuOnly = true;
    t->autorelease();
    return t;
}

uint32_t Texture::gpuHandle() {
    Renderer* r = Renderer::current();
    if (!r) return 0;
    if (m_gpuOnly) return r->serial() == m_owner ? m_handle : 0;
    if (m_image.width <= 0 || m_image.height <= 0 ||
        m_image.rgba.size() != size_t(m_image.width) * size_t(m_image.height) * 4)
        return 0;

    if (m_handle == 0 || m_owner != r->serial()) {
        m_handle = r->device().createTexture(m_image.width, m_image.height, m_image.rgba.data());
        m_owner = m_handle ? r->serial() : 0;
        m_dirty = false;
    } else if (m_dirty) {
        r->updateTexture(m_handle, m_image.width, m_image.height, m_image.rgba.data());
        m_dirty = false;
    }
    return m_handle;
}

}  // namespace sprig
