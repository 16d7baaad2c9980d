/*
 * Carries out the steps the stages' tools share, through the frame behind m_stage and the scene
 * layer it supplies. The touch point, the held state and the flag that arms looping sounds live in
 * the frame, not in the tool. startLoop spends that flag and stopLoop sets it again, so repeated
 * move events start one loop.
 */
#include "StageTool.h"

#include <algorithm>

#include "CharacterLayer.h"
#include "Layout.h"
#include "TovImage.h"
#include "TovParticle.h"
#include "TovTimer.h"

using namespace sprig;

using namespace StageParts;

StageTool::StageTool(ToolStage* stage, int slot, std::initializer_list<int> states)
    : m_stage(stage), m_slot(slot), m_states(states) {}

// Slot 0 is left out of the first test because toolState 0 means idle, which a hand grab would
// otherwise claim. A tool of slot 1 with states {100} holds 1 and 100.
bool StageTool::holds(int toolState) const {
    if (m_slot != 0 && toolState == m_slot) return true;
    return std::find(m_states.begin(), m_states.end(), toolState) != m_states.end();
}

CharacterLayers StageTool::layers() const { return m_stage->characterLayers(); }
int StageTool::character() const { return m_stage->characterRig().character; }

void StageTool::present(TovImage* sprite, Vec2 ready) const { m_stage->presentTool(sprite, ready); }

void StageTool::carry(Node* node, Vec2 offset) const {
    const Vec2 t = touch();
    node->setPosition({t.x + Layout::x(offset.x), t.y + Layout::y(offset.y)});
}

void StageTool::sendHome(Node* sprite, Vec2 ready, float flight, float after) const {
    m_stage->sendToolHome(sprite, ready, flight, after);
}

void StageTool::putBackAfter(float seconds) const { m_stage->putToolBackAfter(seconds); }

void StageTool::stopAndPark(std::initializer_list<Node*> sprites) {
    for (Node* n : sprites)
        if (n) n->stopAllActions();
    park(sprites);
}

bool StageTool::takeLoopArm() const {
    uint8_t& armed = m_stage->loopSoundFlag();
    if (!armed) return false;
    armed = 0;
    return true;
}

void StageTool::startLoop(const char* clip, uint32_t& handle) {
    if (takeLoopArm()) handle = sound().playEffect(clip, true);
}

void StageTool::stopLoop(uint32_t& handle) {
    armLoop();
    // Handle 0 means no loop was started, so a second stopLoop only arms the flag.
    if (handle != 0) sound().stopEffect(handle);
    handle = 0;
}

StageTool::Fade StageTool::fade(Node* problem, int step, int doneBelow) {
    const int o = problem->opacity();
    if (o < doneBelow) return Fade::Done;
    // The clamp comes before the cast: opacity 10 with step 25 would otherwise wrap to 241. With
    // step 2 and doneBelow 10, 11 drops to 9 as Fading, and the next call returns Done.
    problem->setOpacity(uint8_t(std::max(0, o - step)));
    return Fade::Fading;
}

void StageTool::burst(Vec2 world, int z) const {
    TovParticle* p = TovParticle::particleAdd(nullptr, "effect_done.plist", world.x, world.y);
    canvasScale(p);
    layer().addChild(p, z);
}

void StageTool::thankYou(float rewardAfter) const {
    sound().playEffect("Thank_You.mp3");
    reward(rewardAfter);
}

void StageTool::expression(void (CharacterLayer::*face)(float), float normalAfter) const {
    look(face);
    TovTimer::TovScheduleOnce(&layer(), schedSel(&CharacterLayer::normalExpression), normalAfter);
}

// The face methods take a scheduler's dt, so a direct call passes 0.
void StageTool::look(void (CharacterLayer::*face)(float)) const { (layer().*face)(0); }
