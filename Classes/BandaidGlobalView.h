// The band-aid picker: stage 3 lays it over itself each time a band-aid goes on an injury. A board
// of ten designs pops up on a dark backdrop; one tap on a design (or on the close button) folds it
// away, and 1.5 s later the picker hides and raises BandaidSelectionCheck with the design's tag
// left in Bandaid_Color_Tag. The two globals are all that stage 3 and the picker share.
//
// While it is shown, every item sits in a swallowing engine menu and the backdrop covers the whole
// window, so no touch reaches the stage underneath. Once hidden it takes no touches at all. A
// picker is used once; the next band-aid brings a new one.
#pragma once
#include "Guide.h"
#include "sprig/Sprig.h"

class TovButton;
class TovButtonImage;

class BandaidGlobalView : public sprig::Layer {
public:
    static constexpr int kDesignCount = 10;
    static constexpr int kFirstDesignTag = 3001;  // design N carries tag 3000 + N

    // A scene holding a new picker: not used in play (stage 3 adds the layer itself), but the
    // harness can start it (--start-scene BandaidGlobalView) and the gates soak it on its own.
    static sprig::Scene* scene();
    static BandaidGlobalView* create();
    // Builds and opens the picker; false only when the engine layer fails.
    bool init() override;
    // The ten designs and the close button (part of init).
    void BandaidCreate();

    // A design was tapped: it becomes the choice and the picker folds.
    void BandaidColorAction(sprig::Ref* item);
    // The close button, and the fold that ends every choice.
    void BandaidCloseAction(sprig::Ref* item = nullptr);
    // Scheduled end: raises BandaidSelectionCheck and hides the picker for good.
    void HideLayer(float dt = 0);
    // Taps on the backdrop and the board land here and do nothing.
    void mainbgAction(sprig::Ref* item);
    void BandaidPlateAction(sprig::Ref* item);
    // The host's step-back message: character selection, no transition.
    void ChangeLabelSelector(sprig::Node* node, void* data);

    void touchesBegan(const sprig::TouchSet& touches, sprig::TouchEvent* event) override;
    void touchesMoved(const sprig::TouchSet& touches, sprig::TouchEvent* event) override;
    void touchesEnded(const sprig::TouchSet& touches, sprig::TouchEvent* event) override;

    // True once HideLayer has run.
    bool finished() const { return m_finished; }
    // What the guide points at while the picker is up: the first design.
    sprig::Node* guideTarget() const;

private:
    sprig::Size m_winSize;
    float m_widthScale = 0, m_heightScale = 0;
    sprig::Vec2 m_touchPoint;
    bool m_finished = false;

    TovButtonImage* m_backdrop = nullptr;
    TovButtonImage* m_board = nullptr;
    TovButtonImage* m_designs[kDesignCount] = {};
    TovButton* m_designMenus[kDesignCount] = {};
    TovButtonImage* m_closeButton = nullptr;
    // The picker's own guide, only in a scene of its own (in play stage 3's guide points here).
    sprig::RefPtr<Guide> m_guide;
};
