/*
 * Creates image menu items and swaps their pictures; the shorter imageAdd overloads forward to the
 * five-argument one, which alone allocates, initialises and autoreleases.
 */
#include "TovButtonImage.h"

using namespace sprig;

TovButtonImage* TovButtonImage::imageAdd(const std::string& normal, const std::string& selected,
                                         const std::string& disabled, Ref* target, SelMenuHandler selector) {
    auto* b = new TovButtonImage();
    b->initWithFiles(normal, selected, disabled, target, selector);
    b->autorelease();
    return b;
}

TovButtonImage* TovButtonImage::imageAdd(const std::string& normal, const std::string& selected, Ref* target,
                                         SelMenuHandler selector) {
    return imageAdd(normal, selected, std::string(), target, selector);
}

TovButtonImage* TovButtonImage::imageAdd(const std::string& normal, const std::string& selected) {
    return imageAdd(normal, selected, std::string(), nullptr, nullptr);
}

// Passes null for both target and selector, so no callback is supplied at creation.
TovButtonImage* TovButtonImage::imageAdd(const std::string& normal, const std::string& selected,
                                         const std::string& disabled) {
    return imageAdd(normal, selected, disabled, nullptr, nullptr);
}

// Touches the normal image only; a button whose pressed look should change as well also needs
// changeSelectedImage.
void TovButtonImage::changeNormalImage(const std::string& file) { setNormalImage(Sprite::create(file)); }

// Creates a new sprite on each call, even for the same file name.
void TovButtonImage::changeSelectedImage(const std::string& file) { setSelectedImage(Sprite::create(file)); }
