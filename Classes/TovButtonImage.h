// Image buttons of the toolkit: an engine image menu item with the toolkit's vocabulary and no
// state of its own. Activating it calls target->*selector(item).
#pragma once
#include <string>

#include "TovConvert.h"
#include "TovNodeOps.h"
#include "sprig/Action.h"
#include "sprig/Menu.h"

class TovButtonImage : public TovNodeOpsWith<sprig::MenuItemImage, TovPointFetchOps, TovTreeOps, TovItemOps,
                                             TovShownFetchOps> {
public:
    static TovButtonImage* imageAdd(const std::string& normal, const std::string& selected,
                                    sprig::Ref* target, sprig::SelMenuHandler selector);
    static TovButtonImage* imageAdd(const std::string& normal, const std::string& selected);
    static TovButtonImage* imageAdd(const std::string& normal, const std::string& selected,
                                    const std::string& disabled);
    static TovButtonImage* imageAdd(const std::string& normal, const std::string& selected,
                                    const std::string& disabled, sprig::Ref* target,
                                    sprig::SelMenuHandler selector);

    // Replace the normal or selected image by a new sprite of file.
    void changeNormalImage(const std::string& file);
    void changeSelectedImage(const std::string& file);
    // Each channel converted like an opacity.
    void applyColor(float r, float g, float b) {
        setColor({tovByteFromFloat(r), tovByteFromFloat(g), tovByteFromFloat(b)});
    }
    void applyEnabled(bool b) { setEnabled(b); }
    bool fetchEnable() const { return isEnabled(); }
};
