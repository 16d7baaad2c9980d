// The scene between the last stage and the paint scene: the treated character breathes and pulls
// its idle faces behind a hand held up for a high five. The first touch that begins on the hand
// cheers, squashes the hand and bursts; 2 s later the scene photographs itself, without the hand,
// its words and the settings panel, into the saved picture and opens the paint scene on it.
//
// Built on CharacterLayer like a stage (layers, rig, expressions, the face following the finger)
// with its own rows for the rig, the expressions and the glide, and on SceneShell and
// SettingsPanel; no kit, tools, food or problems. Its settings panel holds home, menu, sound and
// previous.
#pragma once
#include <string>

#include "CharacterLayer.h"
#include "Guide.h"
#include "SceneShell.h"
#include "SettingsPanel.h"
#include "StrokeFinger.h"

class TovImage;
class TovParticle;

namespace sprig {
class Label;
class Scene;
}  // namespace sprig

class give_me_high_five : public CharacterLayer, public SceneShell<give_me_high_five> {
public:
    using SceneShell<give_me_high_five>::scene;
    using SceneShell<give_me_high_five>::create;
    bool init() override;
    void keyBackClicked() override;

    // Target of the five settings items; dispatches on the item's tag.
    void Settings(sprig::Ref* item);
    void settingEnabled(float dt = 0);
    // Captures the scene into the saved picture and opens the paint scene.
    void gotoPaintView(float dt = 0);
    // The host's step-back message: character selection, no transition.
    void ChangeLabelSelector(sprig::Node* node, void* data);

    void xtTouchesBegan(const sprig::TouchSet& set, sprig::TouchEvent* event) override;
    void xtTouchesMoved(const sprig::TouchSet& set, sprig::TouchEvent* event) override;
    void xtTouchesEnded(const sprig::TouchSet& set, sprig::TouchEvent* event) override;
    // The system takes a touch back: the face's stroke ends as its finger's lift would.
    void touchesCancelled(const sprig::TouchSet& set, sprig::TouchEvent* event) override;

    // The hand image and the words on it for a language number (the title's numbering).
    struct HandWords {
        const char* image;
        const char* text;
    };
    static HandWords handWordsFor(int language);
    // Where the capture goes: the writable folder with the picture's name appended.
    static std::string savedPicturePath();

protected:
    const RigStyle& rigStyle() const override;
    const ExpressionStyle& expressionStyle() const override;
    const FollowStyle& followStyle() const override;

private:
    void buildHand();
    void highFive();

    int highFiveDone = 0;  // 1 once the hand has been hit; never reset

    TovImage* hand = nullptr;
    sprig::Label* handLabel = nullptr;
    TovParticle* burst = nullptr;
    SettingsPanel settings;      // settings, home, menu, sound and previous
    sprig::RefPtr<Guide> guide;  // points at the hand until it is hit
    // The face follows the finger that began the stroke; the other fingers can only high-five.
    StrokeFinger stroke;
};
