// The story card between character selection and the first stage: the chosen character's picture
// and its complaint in the player's language. It closes by itself after 6 or 9 seconds, or at the
// first touch, and the first stage follows with no transition.
#pragma once
#include "SceneShell.h"
#include "sprig/Sprig.h"

class TovImage;
namespace sprig {
class Label;
}

class story_view : public sprig::Layer, public SceneShell<story_view> {
public:
    using SceneShell<story_view>::scene;
    using SceneShell<story_view>::create;
    bool init() override;

    // Stops every effect (the character's voice clip from the pick too) and enters the first
    // stage. Also the one-shot close timer; the elapsed time is ignored.
    void closeStory(float elapsed = 0);
    // The host's step-back message: back to character selection, no transition.
    void ChangeLabelSelector(sprig::Node* node, void* data);

    void touchesBegan(const sprig::TouchSet& touches, sprig::TouchEvent* event) override;
    void touchesMoved(const sprig::TouchSet& touches, sprig::TouchEvent* event) override;
    void touchesEnded(const sprig::TouchSet& touches, sprig::TouchEvent* event) override;
    void keyBackClicked() override;

private:
    sprig::Vec2 touchPoint;
    TovImage* storyImage = nullptr;
    sprig::Label* storyLabel = nullptr;
};
