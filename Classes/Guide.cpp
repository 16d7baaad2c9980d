#include "Guide.h"

#include <cmath>
#include <limits>

#include "Layout.h"

using namespace sprig;

namespace {

// Before every other touch handler, so it sees each touch whoever takes it.
constexpr int kTouchPriority = std::numeric_limits<int>::min();
// Above anything a scene adds.
constexpr int kHandZ = 100000;
// The hand comes in from this far away (points), then nods this far towards the target.
constexpr float kComeIn = 24, kNod = 7;
// The fingertip on the image, as an anchor (x from the left, y from the bottom).
constexpr Vec2 kFingertip{0.3f, 0.97f};

void logGuide(std::string_view detail) { EventLog::instance().event("guide", detail); }

}  // namespace

Guide* Guide::create(Node* host, Target target, Visits visits) {
    if (!host || turnedOff()) return nullptr;
    Guide* g = createAutoreleased<Guide>();
    if (!g) return nullptr;
    g->m_host = host;
    g->m_target = std::move(target);
    g->m_visits = visits;
    Director& d = Director::instance();
    d.touchDispatcher().addTargeted(static_cast<TargetedTouchDelegate*>(g), kTouchPriority, false);
    // Not in the scene graph, so nothing pauses it; hostRunning() decides when it may show.
    d.scheduler().schedule(g, schedSel(&Guide::tick), 0, Scheduler::kRepeatForever, 0, false);
    return g;
}

bool Guide::turnedOff() { return UserDefault::instance().integerForKey(kOffKey, 0) == 1; }

Guide::~Guide() {
    Director& d = Director::instance();
    d.touchDispatcher().remove(static_cast<TargetedTouchDelegate*>(this));
    d.scheduler().unscheduleAll(this);
    if (m_hand) m_hand->removeFromParent();
}

bool Guide::touchBegan(Touch*, TouchEvent*) {
    ++m_fingers;
    m_idle = 0;
    hide();
    return true;
}

void Guide::touchEnded(Touch*, TouchEvent*) {
    if (m_fingers > 0) --m_fingers;
    m_idle = 0;
}

void Guide::touchCancelled(Touch* t, TouchEvent* e) { touchEnded(t, e); }

bool Guide::hostRunning() const {
    if (!m_host || !m_host->isRunning()) return false;
    const Node* root = m_host;
    while (root->parent()) root = root->parent();
    // During a transition the running scene is the transition's, and the guide waits.
    return root == Director::instance().runningScene();
}

bool Guide::showing(const Node* node) {
    if (!node || !node->isRunning()) return false;
    for (const Node* n = node; n; n = n->parent())
        if (!n->isVisible()) return false;
    if (node->opacity() < 10) return false;
    const Rect box = node->worldBoundingBox();
    const Size win = Layout::windowSize();
    // A parked sprite waits far outside the window.
    return box.midX() >= 0 && box.midX() <= win.width && box.midY() >= 0 && box.midY() <= win.height;
}

void Guide::tick(float dt) {
    if (!hostRunning()) {
        m_idle = 0;
        hide();
        return;
    }
    if (m_fingers > 0) return;
    m_idle += dt;
    if (m_idle + 1e-4 < kIdleSeconds) return;
    if (m_visits == Visits::Once && m_shownOnce && !m_hand) return;
    Node* target = m_target ? m_target() : nullptr;
    if (!showing(target)) target = nullptr;
    if (target == m_pointedAt) return;
    // The step pointed at is done or changed by itself (the kit opened, a tool came home).
    hide();
    if (target && !(m_visits == Visits::Once && m_shownOnce)) show(target);
}

void Guide::show(Node* target) {
    Node* scene = m_host;
    while (scene->parent()) scene = scene->parent();
    Sprite* hand = Sprite::create(kHandImage);
    if (!hand) return;  // a missing picture is logged once by the engine; the game goes on

    const Gesture gesture = m_gesture ? m_gesture(target) : Gesture{};
    const Rect box = target->worldBoundingBox();
    const Size win = Layout::windowSize();
    const Vec2 tip = gesture.at ? *gesture.at : Vec2{box.midX(), box.midY()};
    // The hand lies from the point towards the window's middle, so that it stays in the window
    // and its palm covers as little as it can of the buttons along the edges; near the middle it
    // hangs straight below the point.
    const Vec2 toMiddle{win.width / 2 - tip.x, win.height / 2 - tip.y};
    const float length = std::hypot(toMiddle.x, toMiddle.y);
    const Vec2 away = length < win.width * 0.15f ? Vec2{0, -1} : toMiddle * (1 / length);
    // The drawing's palm is below its fingertip (-90 degrees); rotations turn clockwise.
    constexpr float kDegrees = 180 / 3.14159265f;
    hand->setRotation(-(std::atan2(away.y, away.x) * kDegrees + 90));
    hand->setAnchorPoint(kFingertip);
    hand->setScale(Layout::uniformScale());
    hand->setPosition(tip + away * kComeIn);
    hand->setOpacity(0);
    scene->addChild(hand, kHandZ);

    auto* comeIn =
        Spawn::create(EaseInOut::create(MoveTo::create(0.5f, tip + away * kNod), 2), FadeIn::create(0.4f));
    if (const Node* to = gesture.dragTo) {
        // A drag: from the target to where it goes, lifted off there, and again from the start.
        const Rect end = to->worldBoundingBox();
        const Vec2 toTip{end.midX(), end.midY()};
        auto* drag = Sequence::create(
            DelayTime::create(0.3f), EaseInOut::create(MoveTo::create(1.2f, toTip), 2),
            DelayTime::create(0.3f), FadeOut::create(0.3f), MoveTo::create(0, tip), FadeIn::create(0.3f));
        hand->runAction(Sequence::create(comeIn, MoveTo::create(0.2f, tip), Repeat::create(drag, 1000000)));
    } else {
        auto* nod = Sequence::create(EaseInOut::create(MoveBy::create(0.45f, away * -kNod), 2),
                                     EaseInOut::create(MoveBy::create(0.45f, away * kNod), 2));
        hand->runAction(Sequence::create(comeIn, Repeat::create(nod, 1000000)));
    }

    m_hand = hand;
    m_pointedAt = target;
    m_shownOnce = true;
    logGuide("show " + imageOf(target));
}

void Guide::hide() {
    if (!m_hand) return;
    m_hand->removeFromParent();
    m_hand = nullptr;
    m_pointedAt = nullptr;
    logGuide("hide");
}

std::string Guide::imageOf(const Node* node) {
    if (!node) return {};
    NodeDescription d;
    node->describe(d);
    return d.image;
}

// --- the stages' rules --------------------------------------------------------------------------

Node* Guide::stageTarget(const StageView& v) {
    if (v.firstStep) return v.firstStep;
    unsigned left = 0;
    for (const Problem& p : v.left) left |= p.kind;

    if (v.heldTool > 0 && v.heldTool <= v.toolCount && v.toolCount <= 5) {
        // The tool waits at its ready point: the hand shows where it goes.
        const unsigned treats = v.toolTreats[v.heldTool - 1];
        for (const Problem& p : v.left)
            if (p.kind & treats) return p.sprite;
    }
    if (!left) return v.nextButton;
    for (int k = 0; k < v.toolCount && k < 5; ++k) {
        if (!(v.toolTreats[k] & left)) continue;
        return v.kitOpen ? v.toolButtons[k] : v.kitButton;
    }
    return v.nextButton;
}
