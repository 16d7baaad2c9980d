// The paint scene: the saved picture under a canvas the player paints on with brushes, colours,
// an eraser and a rainbow, and a tool tray of five strips whose clip-art drops stickers that can
// be dragged, mirrored and pinched. Design.cpp builds the scene and paints; DesignPanels.cpp
// holds the strips, the tab bar and the stickers. Nothing painted is ever saved.
#pragma once
#include <string>
#include <vector>

#include "Guide.h"
#include "SceneShell.h"
#include "sprig/RenderTexture.h"
#include "sprig/Sprig.h"

class TovImage;
class TovScroll;
class TovScrollingMenu;

class Design : public sprig::Layer, public SceneShell<Design> {
public:
    using SceneShell<Design>::scene;
    using SceneShell<Design>::create;
    bool init() override;
    ~Design() override;

    void touchesBegan(const sprig::TouchSet& touches, sprig::TouchEvent* event) override;
    void touchesMoved(const sprig::TouchSet& touches, sprig::TouchEvent* event) override;
    void touchesEnded(const sprig::TouchSet& touches, sprig::TouchEvent* event) override;
    void touchesCancelled(const sprig::TouchSet& touches, sprig::TouchEvent* event) override;
    void keyBackClicked() override;
    void ChangeLabelSelector(sprig::Node* node, void* data);

    // Colour panel 2 (tags 2001..2024): the eraser, the rainbow or a colour.
    void Paint1_Menu_Touch(sprig::Ref* item);
    // Brush panel (tags 1001..1012).
    void Brush_Menu_Touch(sprig::Ref* item);
    // One step of the rainbow cycle; colours the brush with it.
    void Change_Color_Scheduler();
    // Tab bar (tags 101..105).
    void Scrolling_Menu_Touch(sprig::Ref* item);
    // Clip-art strips (tags 3001..3010 and 4001..4010): drop a sticker.
    void Buttons_Menu_Touch(sprig::Ref* item);
    void Stickers_Menu_Touch(sprig::Ref* item);
    void Hide_All_Panel();

    // The picture painted over: the saved picture when it decodes as a PNG, else the fallback
    // image. Exposed for the scene's tests and benchmarks.
    static constexpr const char* kFallbackPicture = "Background_Drawing.png";
    static constexpr int kFirstStickerTag = 999999;

    // A stroke segment from r to c, as one move event draws it (for benchmarks): every stamp of
    // the chain in one canvas pass.
    void strokeSegment(sprig::Vec2 current, sprig::Vec2 previous);
    sprig::RenderTexture* paintCanvas() const { return canvas; }

private:
    struct Rgb {
        int r = 0, g = 0, b = 0;
    };

    sprig::Sprite* makeBackground();
    void buildPanels();
    TovScroll* addStrip(const std::vector<sprig::MenuItem*>& items);
    void showStrip(TovScroll* strip);
    // One stamp at q in a canvas pass of its own.
    void stamp(sprig::Vec2 q);
    void colourBrush(const Rgb& c);
    // The item hops from its place in the strip (rest), and lands on it again.
    void hop(sprig::Node* item, sprig::Vec2 rest);
    void dropSticker(const char* pattern, int number);
    void pickSticker(sprig::Vec2 p);
    void moveSticker(const sprig::TouchSet& touches, sprig::Vec2 p);
    // The clear tab: every sticker leaves the scene.
    void clearStickers();

    sprig::Size window;
    sprig::Vec2 touchPoint;
    sprig::Sprite* background = nullptr;
    sprig::RenderTexture* canvas = nullptr;
    TovImage* brush = nullptr;
    TovImage* homeButton = nullptr;
    TovImage* mainPanel = nullptr;
    TovImage* panelDown = nullptr;
    TovScrollingMenu* tabBar = nullptr;
    TovScroll* strips[5] = {};  // the strips this scene built, as the panel globals name them
    std::vector<sprig::MenuItem*> colourItems1, colourItems2;  // items 1..24 of colour panels 1 and 2
    std::vector<sprig::Vec2> colourRest1, colourRest2;         // where those items sit in their strips

    int paintMode = 0;
    Rgb chosen;
    Rgb cycle;
    int colorPhase = 0;
    int multicolorOn = 0;
    // The stickers on the picture in placing order (also children of this layer), the one under
    // the finger (null: none), and how many were ever dropped (the next one's tag follows).
    std::vector<sprig::RefPtr<sprig::Sprite>> stickers;
    sprig::Sprite* selectedSticker = nullptr;
    int stickerCount = 0;
    int pinchMode = 0;
    sprig::RefPtr<Guide> guide;  // points at the colour strip, once a visit
};
