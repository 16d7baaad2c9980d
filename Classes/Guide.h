// The wordless guide for children who cannot read yet: after kIdleSeconds without a touch, a
// pointing hand moves in over the scene and points, with a small to-and-fro, at the next useful
// step; the next touch sends it away. It never plays a sound, never claims or swallows a touch
// (it only watches them, before every other handler), and never moves, hides or covers anything
// of the scene but the small hand itself, which is added to the running scene only while shown.
// A parent turns it off with the user default "IsGuideOff" = 1 (written by the host).
//
// How a scene uses it:
//
//   // in init(), after the scene's own build; the scene keeps the guide for its life:
//   m_guide = Guide::create(this, [this] { return whatToPointAt(); });   // null while off
//   // a node to point at, or null for nothing; asked every frame while the scene is idle
//
// The harness log gets "guide show IMAGE" (IMAGE: the pointed-at node's image, as the dump names
// it) when the hand appears and "guide hide" when it goes.
//
// A stage's targets come from StageFrame::guideTarget() (the rules are Guide::stageTarget below);
// the other scenes give their one target themselves.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sprig/Sprig.h"

class Guide : public sprig::Node, public sprig::TargetedTouchDelegate {
public:
    static constexpr float kIdleSeconds = 5;  // no touch for this long (and no finger down)
    static constexpr const char* kOffKey = "IsGuideOff";
    static constexpr const char* kHandImage = "guide_hand.png";

    using Target = std::function<sprig::Node*()>;
    enum class Visits {
        Always,  // again after every idle spell
        Once,    // once a visit of the scene: after its first showing the guide stays away
    };

    // A guide for host's scene, watching touches from now on; null while the guide is turned
    // off. Autoreleased: the host keeps it (sprig::RefPtr) for its own life.
    static Guide* create(sprig::Node* host, Target target, Visits visits = Visits::Always);
    // How the hand shows a target: by default it nods at the middle of the target's box; a
    // gesture may name the point instead (where a tool must reach) and, for a target that is
    // dragged (stage 1's glass to the mouth), where to: the hand then glides there and back.
    struct Gesture {
        std::optional<sprig::Vec2> at;  // world point
        const sprig::Node* dragTo = nullptr;
    };
    using GestureOf = std::function<Gesture(const sprig::Node* target)>;
    void setGesture(GestureOf gesture) { m_gesture = std::move(gesture); }
    static bool turnedOff();
    Guide() = default;  // use create()
    ~Guide() override;

    // The node the hand points at while it is shown, else null.
    sprig::Node* pointedAt() const { return m_pointedAt; }

    // A touch on the hand would be a touch on what is under it: the guide claims touches only to
    // see their ends, without swallowing them.
    bool touchBegan(sprig::Touch* t, sprig::TouchEvent* e) override;
    void touchEnded(sprig::Touch* t, sprig::TouchEvent* e) override;
    void touchCancelled(sprig::Touch* t, sprig::TouchEvent* e) override;

    // Every frame (scheduled on the guide itself, never paused with the scene).
    void tick(float dt);

    // --- the stages' rules ----------------------------------------------------------------------
    // What a stage looks like to the guide. A problem is a kind bit (FaceProblems::Kind, or one of
    // a stage's own kinds below) and a sprite on the face; toolTreats[k] are the kinds kit tool
    // k + 1 treats (the stage's row data).
    struct Problem {
        unsigned kind;
        sprig::Node* sprite;
    };
    // Kinds beyond the face problems', for what a stage treats that FaceProblems does not hold.
    enum StageKind : unsigned {
        DirtyEar = 1u << 8,     // stage 2: ear 2, which the cotton wipes
        DirtyFace = 1u << 9,    // stage 4: the dirt mask with no lather on it yet
        Lather = 1u << 10,      // stage 4: lather on the face, which rinses the mask
        WetFace = 1u << 11,     // stage 4: clean, with lather or drops left to wipe
        Unsteamed = 1u << 12,   // stage 4: clean and dry, the steam's finish still to come
        Germs = 1u << 13,       // stage 1: the small germs, which the spray kills
        BlackDust = 1u << 14,   // stage 1: washed off by the shower
        WaterDrops = 1u << 15,  // stage 1: what the shower leaves, which the dryer takes
        DirtyTeeth = 1u << 16,  // stage 1: brushed, then rinsed with the glass
        EarDrops = 1u << 17,    // stage 1: the ear the dropper treats
    };
    struct StageView {
        std::vector<Problem> left;             // still on the face, in the stage's order
        const unsigned* toolTreats = nullptr;  // per kit slot
        int toolCount = 0;
        sprig::Node* toolButtons[5] = {};
        int heldTool = 0;  // kit slot of the tool out, 0 for none
        bool kitOpen = false;
        sprig::Node* kitButton = nullptr;
        sprig::Node* nextButton = nullptr;
        sprig::Node* firstStep = nullptr;  // a stage's own step that comes first (null: none)
    };
    // The stages' rules in order: the stage's own step (the waiting glass, the picker's designs);
    // with a tool out, a problem that tool treats; else the kit button while the kit is closed, or
    // the first tool in kit order for a problem still on the face; with nothing left, next.
    static sprig::Node* stageTarget(const StageView& v);

    // A node a child can see: running, shown with every parent, not faded out, its middle inside
    // the window (a parked sprite waits far outside it).
    static bool showing(const sprig::Node* node);
    // The image a node shows, as the harness dump names it ("" for none).
    static std::string imageOf(const sprig::Node* node);

private:
    void show(sprig::Node* target);
    void hide();
    bool hostRunning() const;

    sprig::Node* m_host = nullptr;
    Target m_target;
    GestureOf m_gesture;
    Visits m_visits = Visits::Always;
    sprig::RefPtr<sprig::Sprite> m_hand;
    sprig::Node* m_pointedAt = nullptr;
    double m_idle = 0;
    int m_fingers = 0;
    bool m_shownOnce = false;
};
