// One tool of a stage's kit (or a hand grab) as a small object the stage frame hands touches to,
// plus the helpers every stage's tools share: the far point, parking, canvas-scaled sprites,
// frame lists, flying a tool home and putting it away, the looping tool sound, fading a problem
// by a fixed step per move event, and the burst of a treated problem.
//
// How a stage author adds a tool:
//
//   class SprayTool : public StageTool {
//   public:
//       explicit SprayTool(Playarea2* s) : StageTool(s, 1, {100}) {}  // kit slot 1, also owns 100
//       void take() override { present(bottle, kReady); }          // ready point, with a wobble
//       void move() override { carry(bottle); ... fade(injury, 2) ... }
//       void release() override { sendHome(bottle, kReady); }       // put back 0.1 s later
//       void putBack() override { park({bottle}); thankYou(); }     // inside hideButtonMethod
//   };
//   // in the stage's buildStageContent():  addTool(std::make_unique<SprayTool>(this));
//
// The frame calls take() after it has blanked the tool's button, set selectedTool and toolState
// and slid the hint in; began() / move() / release() while toolState is one of the tool's states;
// putBack() from hideButtonMethod while the tool is held (putBack must leave toolState at 0, which
// the frame does after it). A tool of slot 0 is not in the kit (stage 1's hand grabs): it starts
// by setting toolState to one of its states itself.
//
// Everything runs on the main thread; a tool's sprites belong to the scene graph.
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "sprig/Sprig.h"

class CharacterLayer;
class StageFrame;
class TovImage;
class TovParticle;

namespace StageParts {

// Where an unused sprite waits, layout units: far outside any window. A parked sprite keeps its
// actions and its hit tests fail.
inline constexpr sprig::Vec2 kFarPoint{23424, 23424};

sprig::SoundEngine& sound();
// The canvas scale (W/768 across, H/1024 up) on a node.
void canvasScale(sprig::Node* node);
// A sprite at a layout point on parent (z), canvas-scaled; by default at the far point.
TovImage* parkedSprite(sprig::Node* parent, const std::string& image, sprig::Vec2 layoutAt = kFarPoint, int z = 0);
// Moves nodes to a layout point, the far point unless told.
void park(std::initializer_list<sprig::Node*> nodes, sprig::Vec2 layoutAt = kFarPoint);
bool isParked(const sprig::Node* node);
// The listed images once, delay seconds each (a frame animation).
sprig::Animate* frames(float delay, std::initializer_list<std::string> images);
// "pattern" with 1..count, delay seconds each, once.
sprig::Animate* numberedFrames(float delay, const char* pattern, int first, int last);
std::string named(const char* pattern, int n);
// A move of seconds to a layout point.
void flyTo(sprig::Node* node, float seconds, sprig::Vec2 layoutPoint);
// World boxes, so sprites on different layers compare as they are seen.
bool boxesOverlap(const sprig::Node* a, const sprig::Node* b);
bool boxContains(const sprig::Node* node, sprig::Vec2 world);
// True when a is drawn after b (so it covers b where they overlap).
bool drawnAbove(const sprig::Node* a, const sprig::Node* b);

}  // namespace StageParts

class StageTool {
public:
    // slot: kit tool number 1..toolCount (0: not in the kit); states: toolState values beyond
    // the slot number that the tool answers for.
    StageTool(StageFrame* stage, int slot, std::initializer_list<int> states = {});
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

protected:
    StageFrame& stage() const { return *m_stage; }
    sprig::Vec2 touch() const;  // the touch point, world
    int& toolState() const;
    int character() const;

    // The tool's main sprite appears at its ready point (layout units) with a short wobble.
    void present(TovImage* sprite, sprig::Vec2 ready) const;
    // A sprite on the finger, offset by layout units.
    void carry(sprig::Node* node, sprig::Vec2 offset = {}) const;
    // The released tool flies to its ready point; the frame puts it away (hideButtonMethod)
    // putBackAfter seconds later.
    void sendHome(sprig::Node* sprite, sprig::Vec2 ready, float flight = 0.1f, float putBackAfter = 0.1f) const;
    // Only putting it away later.
    void putBackAfter(float seconds) const;
    // Parks a tool's sprites for good: a flight home still running (a stroke's end after the
    // treatment has sent it home already) would otherwise bring it back next to the kit.
    static void stopAndPark(std::initializer_list<sprig::Node*> sprites);

    // The looping sound starts on the tool's first contact (when the frame's flag is armed) and
    // plays until stopLoop; stopLoop arms the flag again.
    void startLoop(const char* clip);
    void stopLoop();

    // One move event's fade of a problem: Done when it was already below doneBelow (it is not
    // lowered then), else its opacity drops by step and Fading.
    enum class Fade { Fading, Done };
    static Fade fade(sprig::Node* problem, int step, int doneBelow = 10);
    // An "effect_done.plist" burst at a world point, canvas-scaled, on the stage at z.
    void burst(sprig::Vec2 world, int z) const;
    // "Thank_You.mp3" and the reward particle after seconds.
    void thankYou(float rewardAfter = 0.3f) const;
    // The idle faces start again (RandomExpression every 3 s).
    void idleAgain() const;
    // An expression now, and the normal face normalAfter seconds later.
    void expression(void (CharacterLayer::*face)(float), float normalAfter) const;
    // Shows and enables the settings panel and the food button.
    void showPanel() const;
    // The tool's kit button gets its own image back.
    void restoreButton() const;

private:
    StageFrame* m_stage;
    int m_slot;
    std::vector<int> m_states;
    uint32_t m_loop = 0;
};

// A tool whose steps are member functions of the stage, chosen by toolState: for a stage whose
// tools share much of its own state (stage 1). A release with no step for the state restarts the
// idle faces, as an idle touch end does.
//
//   addTool(std::make_unique<StepTool<Playarea1>>(this, 1, std::initializer_list<int>{100},
//       StepTool<Playarea1>::Steps{.take = &Playarea1::takeSpray, .began = {{100, &Playarea1::fireSpray}},
//                                  .move = {{1, &Playarea1::moveSpray}}, ...}));
template <class S>
class StepTool : public StageTool {
public:
    using Fn = void (S::*)();
    struct Step {
        int state;
        Fn fn;
    };
    struct Steps {
        Fn take = nullptr;
        std::vector<Step> began{}, move{}, release{};
        Fn putBack = nullptr;
    };
    StepTool(S* stage, int slot, std::initializer_list<int> states, Steps steps)
        : StageTool(stage, slot, states), m_owner(stage), m_steps(std::move(steps)) {}

    void take() override { call(m_steps.take); }
    void began() override { call(find(m_steps.began)); }
    void move() override { call(find(m_steps.move)); }
    void release() override {
        if (Fn fn = find(m_steps.release))
            call(fn);
        else
            idleAgain();
    }
    void putBack() override { call(m_steps.putBack); }

private:
    Fn find(const std::vector<Step>& steps) const {
        for (const Step& s : steps)
            if (s.state == toolState()) return s.fn;
        return nullptr;
    }
    void call(Fn fn) {
        if (fn) (m_owner->*fn)();
    }
    S* m_owner;
    Steps m_steps;
};
