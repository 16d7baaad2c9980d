// Scene transitions: a scene that holds the outgoing and the incoming scene for a duration and
// draws the change between them, then hands over to the incoming scene through the director.
//
// Lifecycle: the director hands the transition the scene it replaces (setTransitionOutgoing)
// and makes it enter; the transition makes the incoming scene enter at once, while the outgoing
// one keeps running. Both scenes keep their actions and schedules going during the change. After
// duration seconds of its own updates the transition calls Director::transitionFinished, which
// exits and cleans up the outgoing scene and makes the incoming one the running scene.
//
// The kinds that move or scale the scenes (move-in, slide-in, jump-zoom, roto-zoom, shrink-grow)
// pose the scene nodes every update, so they are right even when nothing is drawn; the poses are
// undone when the transition ends. The others draw pictures of the scenes taken into offscreen
// targets; without a render target they show the outgoing scene until halfway, then the incoming.
#pragma once
#include "sprig/Scene.h"

namespace sprig {

class Renderer;

// In the order of the game's transition table (values 0..33).
enum class TransitionKind {
    CrossFade,
    Fade,
    FadeBottomLeft,
    FadeDown,
    FadeTopRight,
    FadeUp,
    FlipAngular,
    FlipX,
    FlipY,
    JumpZoom,
    MoveInBottom,
    MoveInLeft,
    MoveInRight,
    MoveInTop,
    PageTurn,
    Progress,
    ProgressHorizontal,
    ProgressInOut,
    ProgressOutIn,
    ProgressRadialCounterClockwise,
    ProgressRadialClockwise,
    ProgressVertical,
    RotoZoom,
    ShrinkGrow,
    SlideInBottom,
    SlideInLeft,
    SlideInRight,
    SlideInTop,
    SplitColumns,
    SplitRows,
    TurnOffTiles,
    ZoomFlipAngular,
    ZoomFlipX,
    ZoomFlipY,
};

constexpr int kTransitionKindCount = 34;

// The kind's name as in the table, e.g. "ProgressOutIn"; "" for a value outside it.
const char* transitionKindName(TransitionKind kind);
// The kind of table value v; false (and out untouched) when v is outside 0..33.
bool transitionKindFromIndex(int v, TransitionKind& out);

class TransitionScene : public Scene {
public:
    // Null (with a log line) when incoming is null. A negative duration counts as 0. Autoreleased.
    static TransitionScene* create(TransitionKind kind, float duration, Scene* incoming);
    ~TransitionScene() override;
    bool initWithKind(TransitionKind kind, float duration, Scene* incoming);

    bool isTransition() const override { return true; }
    const char* transitionKind() const override { return kindName(); }
    float transitionDuration() const override { return m_duration; }
    Scene* transitionIncoming() const override { return m_in.get(); }
    Scene* transitionOutgoing() const override { return m_out.get(); }
    // The incoming scene itself is not taken as outgoing: replacing a scene by itself keeps it.
    void setTransitionOutgoing(Scene* out) override;

    TransitionKind kind() const { return m_kind; }
    const char* kindName() const { return transitionKindName(m_kind); }
    float duration() const { return m_duration; }
    // Elapsed share of the duration, 0..1, linear in time.
    float progress() const;
    bool isFinished() const { return m_finished; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void visit(Renderer& r, const Affine& parentToWorld) override;
    const char* typeName() const override { return "TransitionScene"; }

protected:
    TransitionScene() = default;
    // Poses the scene nodes for progress p (0..1). The default leaves them alone.
    virtual void placeScenes(float p) { (void)p; }
    // Draws the frame at progress p. The default draws the outgoing scene, then the incoming.
    virtual void drawFrame(Renderer& r, const Affine& toWorld, float p);
    // Frees offscreen targets; called when the transition exits.
    virtual void releasePictures() {}

    // Visits a scene (null is skipped) in the transition's space.
    static void drawScene(Scene* s, Renderer& r, const Affine& toWorld);

    RefPtr<Scene> m_in, m_out;

private:
    struct Pose {
        Vec2 position;
        float scaleX = 1, scaleY = 1, rotation = 0;
        bool saved = false;
    };
    static void savePose(Scene* s, Pose& p);
    static void restorePose(Scene* s, Pose& p);
    void restoreScenes();
    void finish();

    TransitionKind m_kind = TransitionKind::CrossFade;
    float m_duration = 0;
    float m_elapsed = 0;
    bool m_finished = false;
    Pose m_inPose, m_outPose;
};

// The factory the toolkit uses: a transition of the kind with the given duration and scene.
TransitionScene* createTransition(TransitionKind kind, float duration, Scene* incoming);

}  // namespace sprig
