#include "Playarea3.h"

#include <array>
#include <memory>

#include "AppDelegate.h"
#include "BandaidGlobalView.h"
#include "Layout.h"
#include "Playarea2.h"
#include "Playarea3Tools.h"
#include "TovActions.h"
#include "TovImage.h"
#include "TovLayer.h"
#include "TovTimer.h"

using namespace sprig;
using namespace StageParts;

namespace {

// Ear 2 was wiped away in stage 2: it rests far outside the window, where the later scenes keep
// it, but for character 3 at x 54335 rather than 5438935 (as far from sight either way).
constexpr std::array<Vec2, 4> kEar2Away = [] {
    std::array<Vec2, 4> away = std::to_array(kEar2WipedAway);
    away[2].x = 54335;
    return away;
}();

// Each face band-aid over its injury: layout point, degrees, and a multiple of u (0 keeps the
// canvas scale).
struct BandaidSpot {
    Vec2 at;
    float rotation = 70;
    float scale = 0;
};
constexpr BandaidSpot kFaceBandaid[4][Playarea3::kMaxInjuries] = {
    {{{235, 512}}, {{353, 316}, 160, 0.9f}, {}},
    {{{420, 422}, 60, 0.9f}, {{359, 505}}, {}},
    {{{344, 605}, 60}, {{115, 576}, -180}, {{485, 380}, 20}},
    {{{260, 482}, 60, 0.9f}, {{475, 495}}, {}},
};

constexpr int kPickerZ = 5000;
constexpr float kBandaidStays = 10.0f;

// A one-shot timer of its own for the stage's removal of one band-aid: a band-aid dressed again
// while the removal of the earlier one still waits gets one of these, so that each dressing comes
// off in its turn (the stage holds one timer a selector). A child of the stage, so it goes with
// the stage; one that has fired is used again.
class LaterRemoval : public Node {
public:
    bool waiting() const { return m_waiting; }
    void start(Ref* stage, SelSchedule removal, float after) {
        m_stage = stage;
        m_removal = removal;
        m_waiting = true;
        scheduleOnce(schedSel(&LaterRemoval::fire), after);
    }

private:
    void fire(float) {
        m_waiting = false;
        if (m_stage && m_removal) (m_stage->*m_removal)(0);
    }
    Ref* m_stage = nullptr;
    SelSchedule m_removal = nullptr;
    bool m_waiting = false;
};

// Left, right, left, right.
Sequence* wiggle() {
    return TovSequence::applySequence(TovRotateBy::applyRotate(0.1f, -8), TovRotateBy::applyRotate(0.1f, 8),
                                      TovRotateBy::applyRotate(0.1f, -8), TovRotateBy::applyRotate(0.1f, 8),
                                      nullptr);
}

}  // namespace

const StageLayout& Playarea3::layout() {
    // Stage 2's frame with a few changes: the kit opens silently and sounds each time it settles,
    // switching sound on gives the music full volume, ear 2 is gone, and two eyeball scales are
    // stage 1's again.
    const StageLayout& two = Playarea2::layout();
    static const StageLayout row{
        .kit = two.kit,
        .toolCount = two.toolCount,
        .toolImages = {"iteam_btn_10.png", "iteam_btn_11.png", "iteam_btn_12.png", "iteam_btn_13.png"},
        .toolHints = {10, 11, 12, 13},
        // The band-aid, the vacuum, the plucker and the ice.
        .toolTreats = {FaceProblems::Injuries, FaceProblems::GreenDust, FaceProblems::NoseHairs,
                       FaceProblems::Swelling},
        .kitOpenSound = false,
        .kitCloseAfterOpen = 0.2f,
        .kitCloseSound = true,
        .panel = two.panel,
        .soundSwitchOnMusic = 1.0f,
        .exits = two.exits,
        .food = two.food,
        .touchStopsBreathing = two.touchStopsBreathing,
        .rig = {.earWidthScale = two.rig.earWidthScale, .ear2Rest = kEar2Away.data()},
        .expressions =
            [&two] {
                ExpressionStyle e = two.expressions;
                const ExpressionStyle stageOne;
                e.happyRightBall = stageOne.happyRightBall;
                e.leftEyeOneLeftBall = stageOne.leftEyeOneLeftBall;
                return e;
            }(),
        .follow = two.follow,
    };
    return row;
}

bool Playarea3::init() {
    // A choice handed over by a picker of an earlier visit, after its stage had gone, belongs to a
    // band-aid that no longer exists; this visit starts with none.
    BandaidSelectionCheck = false;
    if (!StageFrame::init()) return false;
    TovTimer::TovSchedule(this, schedSel(&Playarea3::bandaidCheckMethod));
    return true;
}

void Playarea3::guideProblems(std::vector<Guide::Problem>& left) const {
    for (const FaceProblems::Left& p : problems.left()) {
        // A dressed injury waits for its band-aid to come off by itself.
        bool dressed = false;
        for (int k = 1; k <= injuryCount(); ++k)
            dressed |= p.sprite == injury(k) && faceBandaid[k - 1] && faceBandaid[k - 1]->isVisible();
        if (!dressed) left.push_back({p.kind, p.sprite});
    }
}

Node* Playarea3::guideFirstStep() const {
    return picker && !picker->finished() ? picker->guideTarget() : nullptr;
}

// --- build -------------------------------------------------------------------------------------

void Playarea3::buildStageContent() {
    const int n = characterNumber();
    problems.build({bodyLayer, faceLayer, hairLayer, frontLayer}, n, FaceProblems::AfterStage2);
    for (int k = 0; k < injuryCount(); ++k) {
        faceBandaid[k] = parkedSprite(frontLayer, "bandaid_char_1.png");
        faceBandaid[k]->applyRotation(70);
        faceBandaid[k]->applyHidden(true);
    }
    InjuredFace& face = *this;
    addTool(std::make_unique<Playarea3Bandaid>(this, face));
    addTool(std::make_unique<Playarea3Vacuum>(this, face));
    auto p = std::make_unique<Playarea3Plucker>(this, face);
    plucker = p.get();
    addTool(std::move(p));
    addTool(std::make_unique<Playarea3Ice>(this, face));
}

void Playarea3::setAlldustMethod() {
    const int n = characterNumber();
    FaceProblems::Placement p = FaceProblems::placement(n);
    // Stage 2 moved character 2's first green dust.
    if (n == 2) p.greenDust[0] = {287, 412};
    problems.place(p);
    const float u = Layout::uniformScale();
    for (int k = 0; k < injuryCount(); ++k) {
        const BandaidSpot& s = kFaceBandaid[n - 1][k];
        Vec2 at = Layout::point(s.at.x, s.at.y);
        faceBandaid[k]->applyPosition(at.x, at.y);
        faceBandaid[k]->applyRotation(s.rotation);
        if (s.scale > 0) faceBandaid[k]->applyScale(s.scale * u);
    }
}

TovImage* Playarea3::injury(int k) const {
    const int n = characterNumber();
    switch (k) {
        case 1:
            return problems.injury[0];
        case 2:
            return problems.injury[(n == 1 || n == 3) ? 1 : 2];
        case 3:
            return n == 3 ? problems.injury[2] : nullptr;
        default:
            return nullptr;
    }
}

void Playarea3::kitPressed() {
    if (plucker) plucker->park();
    sound().playEffect("button_pressed.m4a");
}

// --- the band-aids on the face -----------------------------------------------------------------

void Playarea3::openPicker(int k) {
    injuryIndex = k;
    faceBandaid[k - 1]->applyHidden(false);
    // A band-aid laid again keeps the earlier one's removal: each laying comes off in its turn.
    sound().playEffect("Choose out colourful band aid.m4a");
    // One picker in the tree at a time: the last one has ended by now (it takes every tap while
    // it is open), and the new one has already taken the host's step-back message over.
    BandaidGlobalView* previous = picker;
    picker = BandaidGlobalView::create();
    if (picker) addChild(picker, kPickerZ);
    if (previous) previous->removeFromParent();
}

void Playarea3::bandaidCheckMethod(float) {
    if (!BandaidSelectionCheck) return;
    BandaidSelectionCheck = false;
    const int k = injuryIndex;
    injuryIndex = 0;
    if (k < 1 || k > injuryCount()) return;  // no laying is waiting for this choice
    showPlayareaButtonMethod();
    // The ended picker leaves the tree; with it goes its hold on the host's step back.
    if (picker && picker->finished()) {
        picker->removeFromParent();
        picker = nullptr;
        SceneWays::registerStepBack(this, callSelND(&StageFrame::ChangeLabelSelector));
    }
    dressBandaid(k, Bandaid_Color_Tag - 3000);
}

void Playarea3::dressBandaid(int k, int design) {
    sound().playEffect(k == 1 ? "band_aid_placed_on_body.m4a" : "Band aid_4.m4a");
    if (!Director::instance().scheduler().isScheduled(this, removal(k))) {
        TovTimer::TovScheduleOnce(this, removal(k), kBandaidStays);
    } else {
        LaterRemoval* later = nullptr;
        for (Node* child : children())
            if (auto* r = dynamic_cast<LaterRemoval*>(child); r && !r->waiting()) later = r;
        if (!later) {
            later = createAutoreleased<LaterRemoval>();
            addChild(later);
        }
        later->start(this, removal(k), kBandaidStays);
    }
    if (design < 1 || design > BandaidGlobalView::kDesignCount) design = 1;
    TovImage* b = faceBandaid[k - 1];
    b->imageChange(named("bandaid_char_%d.png", design));
    b->runAction(wiggle());
}

SelSchedule Playarea3::removal(int k) {
    switch (k) {
        case 1:
            return schedSel(&Playarea3::removebandaidMethod1);
        case 2:
            return schedSel(&Playarea3::removebandaidMethod2);
        default:
            return schedSel(&Playarea3::removebandaidMethod3);
    }
}

void Playarea3::removebandaidMethod1(float) { removeBandaid(1); }
void Playarea3::removebandaidMethod2(float) { removeBandaid(2); }
void Playarea3::removebandaidMethod3(float) { removeBandaid(3); }

void Playarea3::removeBandaid(int k) {
    if (k < 1 || k > injuryCount()) return;
    sound().playEffect("Bandaid Removing.mp3");
    sound().playEffect("Thank_You.mp3");
    if (auto* tool = static_cast<Playarea3Bandaid*>(kitTool(1))) tool->removalBurst(k);
    park({injury(k)});
    TovImage* b = faceBandaid[k - 1];
    b->runAction(
        TovSequence::applySequence(wiggle(), TovMoveBy::applyMove(0.5f, 0, -Layout::y(1000)), nullptr));
}
