// One tool of a stage's kit (or a hand grab) as a small object the stage frame hands touches to,
// plus the helpers every stage's tools share: flying a tool home and putting it away, the looping
// tool sound, fading a problem by a fixed step per move event, the burst of a treated problem,
// and the thank-you and the reward after a treatment. The sprite parts (the far point, parking,
// canvas-scaled sprites, hit boxes) are StageParts.h's.
//
// How a stage author adds a tool:
//
//   class SprayTool : public StageToolOf<MyStageParts> {  // stage(): what the tool needs of it
//   public:
//       explicit SprayTool(PlayareaN* s) : StageToolOf(s, 1, {100}) {}  // kit slot 1, also 100
//       void take() override { present(bottle, kReady); }          // ready point, with a wobble
//       void move() override { carry(bottle); ... fade(stage().injury(), 2) ... }
//       void release() override { sendHome(bottle, kReady); }       // put back 0.1 s later
//       void putBack() override { park({bottle}); thankYou(); }     // inside hideButtonMethod
//   };
//   // in the stage's buildStageContent():  addTool(std::make_unique<SprayTool>(this));
//
// A tool that needs nothing of its stage beyond the frame derives from StageTool itself. A
// stage's tools include the narrow interface they use (MyStageParts), never the stage's class.
//
// The frame calls take() after it has blanked the tool's button, set selectedTool and toolState
// and slid the hint in; began() / move() / release() while toolState is one of the tool's states;
// putBack() from hideButtonMethod while the tool is held (putBack must leave toolState at 0, which
// the frame does after it). A tool of slot 0 is not in the kit (stage 1's hand grabs): it starts
// by setting toolState to one of its states itself.
//
// Everything runs on the main thread; a tool's sprites belong to the scene graph.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "StageParts.h"
#include "sprig/Sprig.h"

class CharacterLayer;
class CharacterRig;
struct CharacterLayers;
class TovImage;

// What a tool needs of the stage frame it works in; StageFrame gives it.
class ToolStage {
public:
    // The scene layer: the face and its expressions, and the parent of the tools' sprites.
    virtual CharacterLayer& characterLayer() = 0;
    virtual const CharacterRig& characterRig() const = 0;
    virtual CharacterLayers characterLayers() const = 0;
    virtual sprig::Vec2 touchAt() const = 0;  // the touch point, world
    virtual sprig::Vec2 faceAt() const = 0;   // the touch point in the face layer's space
    virtual int& heldToolState() = 0;
    virtual uint8_t& loopSoundFlag() = 0;  // 1 lets the held tool start its looping sound

    virtual void presentTool(TovImage* sprite, sprig::Vec2 ready) = 0;
    virtual void sendToolHome(sprig::Node* sprite, sprig::Vec2 ready, float flight, float putBackAfter) = 0;
    virtual void putToolBackAfter(float seconds) = 0;
    virtual void hideButtonMethod(float dt = 0) = 0;
    virtual void restoreToolButton(int tool) = 0;
    virtual void showParticaleMethod(float dt = 0) = 0;
    virtual void rewardAfter(float seconds) = 0;
    virtual void showPlayareaButtonMethod() = 0;
    virtual void hidePlayareaButtonMethod() = 0;
    // The kit's parts one by one (stage 1's brush and dropper shut them while they work).
    virtual void enableKitPanel(bool on) = 0;
    virtual void enableKitButton(bool on) = 0;
    virtual void enableFoodButton(bool on) = 0;
    virtual void item_bunch1_display(float dt = 0) = 0;
    // The kit closes with its tool buttons hidden and the kit button dipping out and back.
    virtual void closeKitAway() = 0;
    virtual void startIdleExpressions() = 0;
    virtual void stopIdleExpressions() = 0;

protected:
    ~ToolStage() = default;
};

class StageTool {
public:
    // slot: kit tool number 1..toolCount (0: not in the kit); states: toolState values beyond
    // the slot number that the tool answers for.
    StageTool(ToolStage* stage, int slot, std::initializer_list<int> states = {});
    virtual ~StageTool() = default;
    StageTool(const StageTool&) = delete;
    StageTool& operator=(const StageTool&) = delete;

    int slot() const { return m_slot; }
    bool holds(int toolState) const;

    virtual void take() {}
    virtual void began() {}
    virtual void move() {}
    virtual void release() {}
    virtual void putBack() {}
    // While the tool waits for taps on itself (clamped on its problem), the sprite to tap; the
    // guide points there. Null otherwise.
    virtual sprig::Node* guideStep() const { return nullptr; }

protected:
    ToolStage& frame() const { return *m_stage; }
    // The scene layer, parent of the tool's sprites.
    CharacterLayer& layer() const { return m_stage->characterLayer(); }
    const CharacterRig& rig() const { return m_stage->characterRig(); }
    CharacterLayers layers() const;
    sprig::Vec2 touch() const { return m_stage->touchAt(); }
    sprig::Vec2 facePoint() const { return m_stage->faceAt(); }
    int& toolState() const { return m_stage->heldToolState(); }
    int character() const;

    // The tool's main sprite appears at its ready point (layout units) with a short wobble.
    void present(TovImage* sprite, sprig::Vec2 ready) const;
    // A sprite on the finger, offset by layout units.
    void carry(sprig::Node* node, sprig::Vec2 offset = {}) const;
    // The released tool flies to its ready point; the frame puts it away (hideButtonMethod)
    // putBackAfter seconds later.
    void sendHome(sprig::Node* sprite, sprig::Vec2 ready, float flight = 0.1f,
                  float putBackAfter = 0.1f) const;
    // Only putting it away later.
    void putBackAfter(float seconds) const;
    // Parks a tool's sprites for good: a flight home still running (a stroke's end after the
    // treatment has sent it home already) would otherwise bring it back next to the kit.
    static void stopAndPark(std::initializer_list<sprig::Node*> sprites);

    // The looping sound starts on the tool's first contact (when the frame's flag is armed) and
    // plays until stopLoop; stopLoop arms the flag again. A tool with two loops keeps the second
    // one's handle itself.
    void startLoop(const char* clip) { startLoop(clip, m_loop); }
    void stopLoop() { stopLoop(m_loop); }
    void startLoop(const char* clip, uint32_t& handle);
    void stopLoop(uint32_t& handle);
    // True once after the flag was armed (it is cleared): for a clip played once per contact.
    bool takeLoopArm() const;
    void armLoop() const { m_stage->loopSoundFlag() = 1; }

    // One move event's fade of a problem: Done when it was already below doneBelow (it is not
    // lowered then), else its opacity drops by step and Fading.
    enum class Fade { Fading, Done };
    static Fade fade(sprig::Node* problem, int step, int doneBelow = 10);
    // An "effect_done.plist" burst at a world point, canvas-scaled, on the stage at z.
    void burst(sprig::Vec2 world, int z) const;
    // The reward particle after seconds (0.3 s after a treatment), or now.
    void reward(float after = 0.3f) const { m_stage->rewardAfter(after); }
    void rewardNow() const { m_stage->showParticaleMethod(); }
    // "Thank_You.mp3", and the reward after seconds.
    void thankYou(float rewardAfter = 0.3f) const;
    // A hand grab ends: no tool is held, and the idle faces start again.
    void letGo() const {
        toolState() = 0;
        idleAgain();
    }
    // The idle faces start again (RandomExpression every 3 s), or stop.
    void idleAgain() const { m_stage->startIdleExpressions(); }
    void idleStops() const { m_stage->stopIdleExpressions(); }
    // An expression now, and the normal face normalAfter seconds later.
    void expression(void (CharacterLayer::*face)(float), float normalAfter) const;
    // Only the expression.
    void look(void (CharacterLayer::*face)(float)) const;
    // Shows and enables the settings panel and the food button, or hides and disables them.
    void showPanel() const { m_stage->showPlayareaButtonMethod(); }
    void hidePanel() const { m_stage->hidePlayareaButtonMethod(); }
    // The tool's kit button gets its own image back.
    void restoreButton() const { m_stage->restoreToolButton(m_slot); }

private:
    ToolStage* m_stage;
    int m_slot;
    std::vector<int> m_states;
    uint32_t m_loop = 0;
};

// A tool that reaches its stage through the narrow interface Parts the stage gives its tools.
template <class Parts>
class StageToolOf : public StageTool {
protected:
    // stage: the stage, which is both the tools' frame and their Parts.
    template <class Stage>
    StageToolOf(Stage* stage, int slot, std::initializer_list<int> states = {})
        : StageTool(stage, slot, states), m_parts(stage) {}
    // Or the frame, and the parts the stage keeps apart from itself.
    StageToolOf(ToolStage* frame, Parts& parts, int slot, std::initializer_list<int> states = {})
        : StageTool(frame, slot, states), m_parts(&parts) {}
    Parts& stage() const { return *m_parts; }

private:
    Parts* m_parts;
};
