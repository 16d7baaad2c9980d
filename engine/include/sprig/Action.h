// Action base classes and the action manager. Concrete actions are in Actions.h.
#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "sprig/Ref.h"

namespace sprig {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;
    ~Action() override;
    // Binds the action to its target and reads start values. Called again by repeats.
    virtual void startWithTarget(Node* target);
    // Advances by dt seconds (the manager calls this once a frame). Double precision, like the
    // elapsed times it adds to, so that long runs of frames land on their deadlines.
    virtual void step(double dt) = 0;
    // Applies progress t in 0..1.
    virtual void update(float t) { (void)t; }
    virtual void stop();
    virtual bool isDone() const = 0;
    Node* target() const { return m_target; }
    int tag() const { return m_tag; }
    void setTag(int t) { m_tag = t; }

protected:
    Action() = default;
    Node* m_target = nullptr;  // not owned: the manager retains it while the action runs
    int m_tag = kInvalidTag;
};

// An action with a duration.
class FiniteTimeAction : public Action {
public:
    float duration() const { return m_duration; }
    void setDuration(float d) { m_duration = d; }

protected:
    float m_duration = 0;
};

// Maps elapsed time to t = elapsed / duration (t = 1 at once when the duration is 0).
class ActionInterval : public FiniteTimeAction {
public:
    static ActionInterval* create(float d);
    bool initWithDuration(float d);
    void startWithTarget(Node* target) override;
    void step(double dt) override;
    bool isDone() const override;
    double elapsed() const { return m_elapsed; }

protected:
    double m_elapsed = 0;
};

// Runs once when reached.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(double dt) override;
    bool isDone() const override { return m_done; }

protected:
    bool m_done = false;
};

// Runs the actions of every node. Actions of one node run in the order they were started.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    void addAction(Action* a, Node* target, bool paused);
    void removeAction(Action* a);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    int numberOfRunningActionsInTarget(Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    void beginFrame(uint64_t frame) { m_frame = frame; }
    void update(double dt, uint64_t frame);
    size_t actionCount() const;

private:
    struct Running {
        RefPtr<Action> action;
        uint64_t startFrame;
        bool removed = false;
    };
    struct Entry {
        RefPtr<Node> target;
        std::vector<Running> actions;
        bool paused = false;
    };
    Entry* find(Node* target) const;
    std::vector<std::unique_ptr<Entry>> m_entries;
    std::unordered_map<Node*, Entry*> m_index;
    uint64_t m_frame = 0;
};

}  // namespace sprig
