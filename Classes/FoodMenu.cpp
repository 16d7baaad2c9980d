/*
 * Sets up a stage's food popup and animates opening, closing and feeding. build creates the nodes
 * once, with the popup parts at scale 0 and the food and puffs hidden, and remembers the character
 * for later. open and close then only run actions on those nodes, stopping earlier ones first so
 * that either can interrupt the other. eat sends the chosen food along the character's path and
 * reports to the caller when it arrives, while a puff runs on its own timing.
 */
#include "FoodMenu.h"

#include <cstdio>

#include "Layout.h"
#include "MenuPanel.h"
#include "StageParts.h"
#include "TovActions.h"
#include "TovButtonImage.h"
#include "TovImage.h"
#include "TovParticle.h"

using namespace sprig;
using StageParts::canvasScale;

namespace {

// Thumbnail panels, layout units, in tag order.
constexpr Vec2 kThumbAt[FoodMenu::kFoods] = {{200, 700}, {384, 725}, {568, 725}, {200, 525}, {384, 500},
                                             {568, 500}, {200, 300}, {384, 300}, {568, 300}};

// Where the puffs play, per character.
constexpr Vec2 kMouth[4] = {{261, 347}, {297, 450}, {312, 318}, {253, 422}};

// The eaten food's way from the plate to the mouth, 0.5 s a leg, per character.
struct Path {
    // Number of entries of at in use, 2 or 3; eat builds its sequence for just these two lengths.
    int legs;
    Vec2 at[3];
};
// The last point of a path is kept apart from kMouth, and the two differ slightly for some
// characters, so moving a mouth means editing both tables.
constexpr Path kPath[4] = {
    {3, {{74, 219}, {268, 225}, {268, 349}}},
    {2, {{274, 222}, {306, 450}, {}}},
    {2, {{274, 222}, {312, 318}, {}}},
    {2, {{274, 222}, {252, 424}, {}}},
};

// Indexed by tag - kFirstTag, so the order must follow the food numbers: 2001 gives the first clip
// and 2009 the last.
constexpr const char* kClips[FoodMenu::kFoods] = {
    "Chilli.m4a",  "Cheese.m4a", "hotdog yummy.m4a", "Yummy Pastery.m4a", "choclatey donuts.m4a",
    "Cookies.m4a", "burger.m4a", "chicken.m4a",      "wow sweet cake.m4a"};

constexpr Vec2 kPlate{78, 301};

// Any number outside 1..4 falls back to the first character's row, so the tables are never read
// out of range.
int row(int character) { return (character >= 1 && character <= 4) ? character - 1 : 0; }

}  // namespace

const char* FoodMenu::voiceClip(int tag) {
    const int i = tag - kFirstTag;
    return (i >= 0 && i < kFoods) ? kClips[i] : nullptr;
}

// nextTag should be kFirstTag on entry, because eat and voiceClip work out the food from the tag,
// while the thumbnail pictures are numbered from 1 by the loop. It comes back raised by kFoods.
void FoodMenu::build(Node* stage, Vec2 menuPosition, int characterNumber, Ref* target, SelMenuHandler onThumb,
                     int& nextTag) {
    character = characterNumber;
    Vec2 plate = Layout::point(600, 365);
    eatenFood = TovImage::imageAdd("Food1_Eating.png");
    eatenFood->applyPosition(plate.x, plate.y);
    canvasScale(eatenFood);
    eatenFood->applyHidden(true);
    stage->addChild(eatenFood, 50);

    Vec2 mouth = Layout::point(kMouth[row(character)].x, kMouth[row(character)].y);
    firePuff = TovParticle::particleAdd(nullptr, "Fire_Particals.plist", mouth.x, mouth.y);
    foodPuff = TovParticle::particleAdd(nullptr, "After_normal_eating_particale.plist", mouth.x, mouth.y);
    for (TovParticle* puff : {firePuff, foodPuff}) {
        canvasScale(puff);
        puff->applyHidden(true);
        stage->addChild(puff, 50);
    }

    auto popupPart = [&](const char* image) {
        TovImage* s = TovImage::imageAdd(image);
        s->applyPosition(menuPosition.x, menuPosition.y);
        s->applyScale(0);
        stage->addChild(s, 60);
        return s;
    };
    backdrop = popupPart("playarea_injury_complete_bg.png");
    frame = popupPart("PopUp.png");
    closeMark = popupPart("PopUpClose.png");

    for (int i = 0; i < kFoods; ++i) {
        char image[32];
        std::snprintf(image, sizeof image, "Food%d_Thumb.png", i + 1);
        TovButtonImage* thumb = TovButtonImage::imageAdd(image, image, target, onThumb);
        // Scale 0 and disabled is the closed state, the same one close returns to. The panel holds
        // the position, so open and close only need to scale the thumbnail itself.
        thumb->applyScale(0);
        thumb->applyTag(nextTag++);
        thumb->applyEnabled(false);
        MenuPanel* panel = MenuPanel::create(thumb, nullptr);
        Vec2 at = Layout::point(kThumbAt[i].x, kThumbAt[i].y);
        panel->setPosition(at);
        stage->addChild(panel, 65);
        thumbnails[i] = thumb;
        thumbPanels[i] = panel;
    }
}

void FoodMenu::open() {
    const float u = Layout::uniformScale();
    const float wx = Layout::widthScale(), hy = Layout::heightScale();
    // Grows past the final size to 1.2 in half a second and settles in the next half, while the
    // move takes only the first half. The thumbnails' 1 s delay lets this finish before they
    // appear.
    auto grow = [&](TovImage* s, float finalX, float finalY, Vec2 to) {
        s->stopAllActions();
        s->applyAction(TovSpawn::applySpawn(
            TovSequence::applySequence(TovScaleTo::applyScale(0.5f, 1.2f * u),
                                       TovScaleTo::applyScale(0.5f, finalX, finalY), nullptr),
            TovEaseBackIn::applyAction(TovMoveTo::applyMove(0.5f, to.x, to.y)), nullptr));
    };
    Vec2 centre = Layout::point(384, 512);
    grow(backdrop, wx, hy, centre);
    grow(frame, wx, hy, centre);
    grow(closeMark, u, u, Layout::point(660, 860));

    for (TovButtonImage* thumb : thumbnails) {
        thumb->stopAllActions();
        thumb->applyEnabled(true);
        thumb->applyAction(TovSequence::applySequence(TovDelayTime::applyDelayTime(1.0f),
                                                      TovScaleTo::applyScale(0.2f, 1.1f * u),
                                                      TovScaleTo::applyScale(0.2f, wx, hy), nullptr));
    }
}

void FoodMenu::close(Vec2 menuPosition) {
    for (TovImage* s : {backdrop, frame, closeMark}) {
        s->stopAllActions();
        s->applyAction(TovSpawn::applySpawn(
            TovScaleTo::applyScale(0.5f, 0),
            TovEaseBackOut::applyAction(TovMoveTo::applyMove(0.5f, menuPosition.x, menuPosition.y)),
            nullptr));
    }
    for (TovButtonImage* thumb : thumbnails) {
        // This also cancels a delay still pending from open, so a popup closed within its first
        // second does not sprout thumbnails afterwards.
        thumb->stopAllActions();
        thumb->applyEnabled(false);
        thumb->applyAction(TovScaleTo::applyScale(0.2f, 0));
    }
}

void FoodMenu::eat(int tag, Ref* target, SelCallFunc atMouth) {
    const int number = tag - 2000;
    char image[32];
    std::snprintf(image, sizeof image, "Food%d_Eating.png", number);
    // A second food restarts the way from the plate; the earlier puff still runs to its end.
    eatenFood->stopAllActions();
    eatenFood->imageChange(image);
    eatenFood->applyHidden(false);
    // The previous meal shrank this sprite to 0, so its scale must be restored before each new
    // trip.
    canvasScale(eatenFood);
    Vec2 plate = Layout::point(kPlate.x, kPlate.y);
    eatenFood->applyPosition(plate.x, plate.y);
    lastFood = number;

    // Only the first food, tag 2001, gets the fire puff; the others share foodPuff.
    TovParticle* puff = tag == kFirstTag ? firePuff : foodPuff;
    puff->runAction(TovSequence::applySequence(TovDelayTime::applyDelayTime(3.0f), TovShow::create(),
                                               TovDelayTime::applyDelayTime(2.0f), TovHide::create(),
                                               nullptr));

    const Path& path = kPath[row(character)];
    FiniteTimeAction* legs[4] = {};
    for (int i = 0; i < path.legs; ++i) {
        Vec2 p = Layout::point(path.at[i].x, path.at[i].y);
        legs[i] = TovMoveTo::applyMove(0.5f, p.x, p.y);
    }
    // The callback takes the slot after the last move, so it fires on arrival: after 1 s for two
    // legs, 1.5 s for three.
    legs[path.legs] = TovCallFunc::create(target, atMouth);
    Sequence* way = path.legs == 3 ? TovSequence::applySequence(legs[0], legs[1], legs[2], legs[3], nullptr)
                                   : TovSequence::applySequence(legs[0], legs[1], legs[2], nullptr);
    // Shrinking takes 2.8 s and outlasts the trip, so the food goes on shrinking at the mouth and
    // is gone just before the puff shows at 3 s.
    eatenFood->applyAction(TovSpawn::applySpawn(TovScaleTo::applyScale(2.8f, 0), way, nullptr));
}

// Before build there is no close mark, and the answer is false.
bool FoodMenu::closeMarkContains(Vec2 world) const {
    return closeMark && closeMark->boundingBox().containsPoint(world);
}
