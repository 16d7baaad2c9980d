#include "story_view.h"

#include "AppDelegate.h"
#include "HostCalls.h"
#include "Layout.h"
#include "Lvel_screen.h"
#include "Playarea1.h"
#include "ScenePictures.h"
#include "TovImage.h"
#include "TovNavigation.h"
#include "TovTimer.h"
#include "sprig/AssetArrival.h"
#include "sprig/Label.h"

using namespace sprig;

namespace {

// The complaint by language number: first for characters 1 and 4 ("a bad day"), second for
// characters 2 and 3 ("where should I go"). Languages without a row, French and Arabic among
// them, read English.
struct StoryText {
    int language;
    const char* badDay;
    const char* whereToGo;
};
const StoryText kTexts[] = {
    {1, "今天是什么糟糕的一天这种昆虫\n叮咬和细菌破坏我的一天",
     "00 00我应该在哪里去，我需要帮助，\n 我想我需要去一个医生00 \n 00他们是IRRI！"},
    {5, "lo que un mal día de hoy \n esta picaduras de  insectos\ny gérmenes  estropeado mi día",
     "Oo oo ¿Dónde debo ir yo necesito \n una ayuda Creo que necesito ir a un doctor \n oo Oo Son riego!"},
    {6, "что плохой день сегодня это укусы \n насекомых и микробов испортил мой день",
     "Оо оо Где я должен идти я нужна помощь, \n я думаю, мне нужно идти к врачу \n Оо оо они орошения!"},
    {8, "この虫刺されや細菌は、\n 私の一日台無しにどのような悪い日今日",
     "OO OOはどこで私が私は彼らがIRRIア\nール博士のOO OOに行く必要があ\n ると思うの助けを必要と行くべき！"},
};
const StoryText kEnglish = {
    0, "what a bad day today this insect \n bites and germs spoiled my day.",
    "Oo oo Where should I go I need a help \n I think I need to go to a Doctor \n Oo oo They are irri!!!"};

// Characters 1 and 4 tell of the bad day and close the card sooner; every other number tells the
// other story.
bool tellsBadDay(int character) { return character == 1 || character == 4; }

const char* pictureOf(int character) {
    switch (character) {
        case 1:
            return "Male-1.png";
        case 2:
            return "Female-2.png";
        case 3:
            return "female-1.png";
        case 4:
            return "Male-2.png";
        default:
            return nullptr;
    }
}

}  // namespace

bool story_view::init() {
    if (!Layer::init()) return false;

    SceneWays::registerStepBack(this, callSelND(&story_view::ChangeLabelSelector));
    callHost("hideMore");

    setKeypadEnabled(true);
    setTouchEnabled(true);

    const int character = var_select_char;
    const bool badDayStory = tellsBadDay(character);
    TovTimer::TovScheduleOnce(this, schedSel(&story_view::closeStory), badDayStory ? 6.0f : 9.0f);

    // The voice clip of the pick goes on playing over the card; nothing is started here.
    Vec2 centre = Layout::point(384, 512);
    if (const char* picture = pictureOf(character)) {
        storyImage = TovImage::imageAdd(this, picture, centre.x, centre.y);
        if (character == 1) {
            storyImage->applyScale(Layout::uniformScale());
        } else {
            storyImage->applyScaleX(Layout::widthScale());
        }
        storyImage->applyScaleY(Layout::heightScale());
    } else {
        logLine("story_view: no story picture for character %d", character);
    }

    const int language = AppDelegate::getCurrentLanguage();
    const StoryText* text = &kEnglish;
    for (const StoryText& t : kTexts)
        if (t.language == language) text = &t;

    storyLabel = Label::create(badDayStory ? text->badDay : text->whereToGo, "RobotoCondensed-Italic.ttf",
                               badDayStory ? 30 : 25);
    Vec2 at = Layout::point(371, 161);
    storyLabel->setPosition(at);
    addChild(storyLabel, 0);
    storyLabel->setScaleX(Layout::widthScale());
    storyLabel->setScaleY(Layout::heightScale());
    storyLabel->setColor({76, 32, 125});
    // The selection decoded every character's card ahead; the others are not shown now.
    ScenePictures::forgetOtherCharacters("story_view", character);
    // Stage 1 takes the longest to build; the card's seconds are time enough to decode it.
    ScenePictures::prefetchNext("story_view", character);
    return true;
}

void story_view::closeStory(float) {
    // The timer and a touch may both come in the frame before the replace takes effect; the
    // stage is entered once.
    TovTimer::TovUnschedule(this, schedSel(&story_view::closeStory));
    setTouchEnabled(false);
    SoundEngine::instance().stopAllEffects();
    AssetArrival::whenReady("Playarea1", [] { TovNavigation::presentView(Playarea1::scene()); });
}

void story_view::ChangeLabelSelector(Node*, void*) { SceneWays::stepBackToSelection(); }

void story_view::touchesBegan(const TouchSet& touches, TouchEvent*) {
    if (touches.empty()) return;
    touchPoint = touches.front()->location();
    closeStory();
}

void story_view::touchesMoved(const TouchSet& touches, TouchEvent*) {
    if (!touches.empty()) touchPoint = touches.front()->location();
}

void story_view::touchesEnded(const TouchSet& touches, TouchEvent*) {
    if (touches.empty()) return;
    touchPoint = touches.front()->location();
    logLine("x--->%f,y--->%f", touchPoint.x, touchPoint.y);
}

void story_view::keyBackClicked() {
    SoundEngine::instance().stopAllEffects();
    callHost("getInstance");
}
