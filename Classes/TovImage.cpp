/*
 * Creates sprites from a file, a frame or a cached frame's name, and changes the picture of an
 * existing one. The file creators return a sprite even when the image is missing, while the frame
 * creators can return null, so their callers must test the result.
 */
#include "TovImage.h"

#include "sprig/Log.h"

using namespace sprig;

TovImage* TovImage::imageAdd(const std::string& file) {
    auto* s = new TovImage();
    s->initWithFile(file);  // a missing image still gives an (empty) sprite
    s->autorelease();
    return s;
}

TovImage* TovImage::imageAdd(Node* parent, const std::string& file) {
    TovImage* s = imageAdd(file);
    if (parent) parent->addChild(s, 0);
    return s;
}

TovImage* TovImage::imageAdd(Node* parent, const std::string& file, float x, float y) {
    TovImage* s = imageAdd(file);
    s->setPosition(x, y);
    if (parent) parent->addChild(s, 0);
    return s;
}

TovImage* TovImage::imageAddWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return nullptr;
    auto* s = new TovImage();
    s->initWithSpriteFrame(frame);
    s->autorelease();
    return s;
}

TovImage* TovImage::imageAddWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::instance().spriteFrameByName(name);
    if (!frame) {
        logLine("Invalid spriteFrameName: %s", name.c_str());
        return nullptr;
    }
    return imageAddWithSpriteFrame(frame);
}

// Fetches the texture before changing anything, so a failed load leaves both the old picture and
// the recorded name in place.
void TovImage::imageChange(const std::string& file) {
    Texture* t = TextureCache::instance().addImage(file);  // logs a missing image once
    if (!t) return;
    setTexture(t);
    setImageName(file);
}
