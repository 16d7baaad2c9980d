// The transition scene, its clock and hand-over, and the kinds that pose the scene nodes
// (move-in, slide-in, jump-zoom, roto-zoom, shrink-grow) or fade through black.
#include "sprig/Transitions.h"

#include <algorithm>
#include <cmath>

#include "director/TransitionsInternal.h"
#include "sprig/Actions.h"
#include "sprig/Director.h"
#include "sprig/Log.h"
#include "sprig/Renderer.h"
#include "sprig/Scheduler.h"

namespace sprig {

namespace {

const char* const kKindNames[kTransitionKindCount] = {
    "CrossFade",
    "Fade",
    "FadeBottomLeft",
    "FadeDown",
    "FadeTopRight",
    "FadeUp",
    "FlipAngular",
    "FlipX",
    "FlipY",
    "JumpZoom",
    "MoveInBottom",
    "MoveInLeft",
    "MoveInRight",
    "MoveInTop",
    "PageTurn",
    "Progress",
    "ProgressHorizontal",
    "ProgressInOut",
    "ProgressOutIn",
    "ProgressRadialCounterClockwise",
    "ProgressRadialClockwise",
    "ProgressVertical",
    "RotoZoom",
    "ShrinkGrow",
    "SlideInBottom",
    "SlideInLeft",
    "SlideInRight",
    "SlideInTop",
    "SplitColumns",
    "SplitRows",
    "TurnOffTiles",
    "ZoomFlipAngular",
    "ZoomFlipX",
    "ZoomFlipY",
};

}  // namespace

const char* transitionKindName(TransitionKind kind) {
    int i = int(kind);
    return i >= 0 && i < kTransitionKindCount ? kKindNames[i] : "";
}

bool transitionKindFromIndex(int v, TransitionKind& out) {
    if (v < 0 || v >= kTransitionKindCount) return false;
    out = TransitionKind(v);
    return true;
}

// --- the transition scene --------------------------------------------------------------------

TransitionScene* TransitionScene::create(TransitionKind kind, float duration, Scene* incoming) {
    return createTransition(kind, duration, incoming);
}

TransitionScene* createTransition(TransitionKind kind, float duration, Scene* incoming) {
    int i = int(kind);
    if (i < 0 || i >= kTransitionKindCount) {
        logLine("TRANSITION: unknown kind %d; no transition made", i);
        return nullptr;
    }
    TransitionScene* t = transitions::newPoseTransition(kind);
    if (!t) t = transitions::newPictureTransition(kind);
    if (!t) return nullptr;
    if (!t->initWithKind(kind, duration, incoming)) {
        t->release();
        return nullptr;
    }
    t->autorelease();
    return t;
}

TransitionScene::~TransitionScene() = default;

bool TransitionScene::initWithKind(TransitionKind kind, float duration, Scene* incoming) {
    if (!incoming) {
        logLine("TRANSITION: %s needs an incoming scene; no transition made", transitionKindName(kind));
        return false;
    }
    if (!Scene::init()) return false;
    m_kind = kind;
    m_duration = std::isfinite(duration) && duration > 0 ? duration : 0;
    m_in = incoming;
    return true;
}

void TransitionScene::setTransitionOutgoing(Scene* out) {
    // Entering and then cleaning up the scene that also comes in would kill it.
    m_out = out == m_in.get() ? nullptr : out;
}

float TransitionScene::progress() const {
    if (m_duration <= 0) return m_finished ? 1.0f : 0.0f;
    return std::clamp(m_elapsed / m_duration, 0.0f, 1.0f);
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    m_elapsed = 0;
    m_finished = false;
    savePose(m_in.get(), m_inPose);
    savePose(m_out.get(), m_outPose);
    placeScenes(0);
    if (m_in && !m_in->isRunning()) m_in->onEnter();
    scheduleUpdate();
}

void TransitionScene::onExit() {
    // Also reached when the transition is cut short (a replace while it runs, a reset).
    restoreScenes();
    releasePictures();
    Scene::onExit();
}

void TransitionScene::update(float dt) {
    if (m_finished) return;
    m_elapsed += dt;
    if (m_elapsed + Scheduler::kEpsilon >= m_duration) {
        finish();
        return;
    }
    placeScenes(progress());
}

void TransitionScene::finish() {
    m_finished = true;
    m_elapsed = m_duration;
    unscheduleUpdate();
    restoreScenes();
    // The director exits us and may drop the last reference the scene graph holds.
    RefPtr<TransitionScene> keep = this;
    Director::instance().transitionFinished(m_in.get());
}

void TransitionScene::savePose(Scene* s, Pose& p) {
    p.saved = s != nullptr;
    if (!s) return;
    p.position = s->position();
    p.scaleX = s->scaleX();
    p.scaleY = s->scaleY();
    p.rotation = s->rotation();
}

void TransitionScene::restorePose(Scene* s, Pose& p) {
    if (!s || !p.saved) return;
    p.saved = false;
    s->setPosition(p.position);
    s->setScaleX(p.scaleX);
    s->setScaleY(p.scaleY);
    s->setRotation(p.rotation);
}

void TransitionScene::restoreScenes() {
    restorePose(m_in.get(), m_inPose);
    restorePose(m_out.get(), m_outPose);
}

void TransitionScene::drawScene(Scene* s, Renderer& r, const Affine& toWorld) {
    if (s) s->visit(r, toWorld);
}

void TransitionScene::drawFrame(Renderer& r, const Affine& toWorld, float p) {
    (void)p;
    drawScene(m_out.get(), r, toWorld);
    drawScene(m_in.get(), r, toWorld);
}

void TransitionScene::visit(Renderer& r, const Affine& parentToWorld) {
    if (!m_visible) return;
    drawFrame(r, parentToWorld * nodeToParentTransform(), progress());
}

// --- posed kinds -----------------------------------------------------------------------------

namespace transitions {

namespace {

// Scenes scale about their centre; this is the position that instead keeps pivot (in the
// scene's points) in place at scale s.
Vec2 pivotOffset(Scene* s, Vec2 pivot, float scale) {
    Vec2 ap = s->anchorPointInPoints();
    return (pivot - ap) * (1 - scale);
}

// Zoom kinds never scale to exactly 0, which would make the scene's transform singular.
constexpr float kTiny = 0.001f;

class PoseTransition : public TransitionScene {
protected:
    void placeScenes(float p) override {
        Size win = Director::instance().winSize();
        const float W = win.width, H = win.height;
        Scene* in = m_in.get();
        Scene* out = m_out.get();
        switch (kind()) {
            case TransitionKind::MoveInLeft:
                pose(in, {-W * (1 - p), 0});
                break;
            case TransitionKind::MoveInRight:
                pose(in, {W * (1 - p), 0});
                break;
            case TransitionKind::MoveInTop:
                pose(in, {0, H * (1 - p)});
                break;
            case TransitionKind::MoveInBottom:
                pose(in, {0, -H * (1 - p)});
                break;
            case TransitionKind::SlideInLeft:
                pose(in, {-W + W * p, 0});
                pose(out, {W * p, 0});
                break;
            case TransitionKind::SlideInRight:
                pose(in, {W - W * p, 0});
                pose(out, {-W * p, 0});
                break;
            case TransitionKind::SlideInTop:
                pose(in, {0, H - H * p});
                pose(out, {0, -H * p});
                break;
            case TransitionKind::SlideInBottom:
                pose(in, {0, -H + H * p});
                pose(out, {0, H * p});
                break;
            case TransitionKind::JumpZoom:
                jumpZoom(p, W);
                break;
            case TransitionKind::RotoZoom:
                if (p < 0.5f) {
                    float q = 2 * p;
                    pose(out, {0, 0}, std::max(kTiny, 1 - q), 720 * q);
                    pose(in, {0, 0}, kTiny);
                } else {
                    float q = 2 * (1 - p);
                    pose(out, {0, 0}, kTiny);
                    pose(in, {0, 0}, std::max(kTiny, 1 - q), 720 * q);
                }
                break;
            case TransitionKind::ShrinkGrow: {
                // The old scene shrinks toward a point right of centre while the new one grows from
                // the left, quickly at first.
                float e = ease::rateOut(p, 2);
                float so = std::max(kTiny, 1 - e), si = std::max(kTiny, e);
                if (out) pose(out, pivotOffset(out, {W * 2 / 3, H / 2}, so), so);
                if (in) pose(in, pivotOffset(in, {W / 3, H / 2}, si), si);
                break;
            }
            default:
                break;
        }
    }

    void drawFrame(Renderer& r, const Affine& toWorld, float p) override {
        if (kind() == TransitionKind::Fade) {
            // Through black: the old scene darkens to black by halfway, the new one comes out of it.
            Size win = Director::instance().winSize();
            bool first = p < 0.5f;
            drawScene(first ? m_out.get() : m_in.get(), r, toWorld);
            float a = first ? 2 * p : 2 * (1 - p);
            fillRect(r, toWorld, {0, 0, win.width, win.height}, {0, 0, 0, a});
            return;
        }
        TransitionScene::drawFrame(r, toWorld, p);
    }

private:
    // Scenes rest at (0, 0), scale 1, no turn; the pose they had comes back when the transition
    // ends.
    static void pose(Scene* s, Vec2 offset, float scale = 1, float rotation = 0) {
        if (!s) return;
        s->setPosition(offset);
        s->setScale(scale);
        s->setRotation(rotation);
    }

    // The old scene shrinks to half, then jumps out to the left; the new one jumps in from the
    // right at half size, then grows. Each step takes a quarter of the time.
    void jumpZoom(float p, float W) {
        const float height = W / 4;
        auto hop = [height](float q) {
            float f = 2 * q - std::floor(2 * q);  // two jumps
            return height * 4 * f * (1 - f);
        };
        Scene* in = m_in.get();
        Scene* out = m_out.get();
        if (p < 0.25f) {
            pose(out, {0, 0}, 1 - 0.5f * (p / 0.25f));
        } else if (p < 0.5f) {
            float q = (p - 0.25f) / 0.25f;
            pose(out, {-W * q, hop(q)}, 0.5f);
        } else {
            pose(out, {-W, 0}, 0.5f);
        }
        if (p < 0.5f) {
            pose(in, {W, 0}, 0.5f);
        } else if (p < 0.75f) {
            float q = (p - 0.5f) / 0.25f;
            pose(in, {W * (1 - q), hop(q)}, 0.5f);
        } else {
            pose(in, {0, 0}, 0.5f + 0.5f * (p - 0.75f) / 0.25f);
        }
    }
};

}  // namespace

TransitionScene* newPoseTransition(TransitionKind kind) {
    switch (kind) {
        case TransitionKind::Fade:
        case TransitionKind::JumpZoom:
        case TransitionKind::MoveInBottom:
        case TransitionKind::MoveInLeft:
        case TransitionKind::MoveInRight:
        case TransitionKind::MoveInTop:
        case TransitionKind::RotoZoom:
        case TransitionKind::ShrinkGrow:
        case TransitionKind::SlideInBottom:
        case TransitionKind::SlideInLeft:
        case TransitionKind::SlideInRight:
        case TransitionKind::SlideInTop:
            return new PoseTransition();
        default:
            return nullptr;
    }
}

}  // namespace transitions
}  // namespace sprig
