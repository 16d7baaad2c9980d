// THE ASSET TABLE. Every file the game names is one row here (a row with %d expands over its
// number lists). To add an asset, add one row: name, numbers, size in pixels, painter and its
// parameters. Sizes follow the 768 x 1024 layout the game uses (most sprites are drawn at the
// uniform scale u = 0.443 or at the layout scale 320/768 x 480/1024); character parts are fitted
// around their rest points by a placer instead of a fixed size.
#include <cmath>

#include "Audio.h"
#include "Characters.h"
#include "Fonts.h"
#include "Painters.h"
#include "Particles.h"

namespace assetgen {

// Gives the numbers from..to with both ends included, so seq(1, 4) is 1, 2, 3, 4. When from is
// greater than to the result is empty, which in a row looks the same as the {} of a name without
// numbers. A range with gaps has to be written out as a list instead, like the {1, 2, 4} of the
// goggles rows.
std::vector<int> seq(int from, int to) {
    std::vector<int> v;
    for (int k = from; k <= to; ++k) v.push_back(k);
    return v;
}

namespace {
// Turns a Part into the plain int that a row's parameter column holds. It lets the single painter
// paintPartImage serve the body, face, hair, eyes and lips, with the row alone saying which part
// is meant. The icon, problem and tool ids stand in their rows without such a cast.
constexpr int P(Part p) { return int(p); }
}  // namespace

// clang-format off
const std::vector<ImageRow>& imageTable() {
    // Columns go by position: name pattern, first and second number list, width, height, painter,
    // parameter, colour, text, placer. Those left off at the end keep their defaults, but one in
    // the middle must be filled, which is why the part rows write {}, "" before placePartImage.
    // Two lists are combined in full: seq(1, 4) with seq(1, 16) makes 64 lid images for one eye.
    // For the same reason new_blue_germ_%d%d takes two rows, {0} with {0} and {1} with {1}; one
    // row with {0, 1} twice would also make 01 and 10.
    static const std::vector<ImageRow> t = {
        // --- Title screen -----------------------------------------------------------------------
        {"main_bg.png",       {}, {}, 768, 1024, paintTitleBackground},
        // All six title images share one size: the game swaps them keeping the texture rectangle.
        {"MELLOWTUSK.png",    {}, {}, 620, 300, paintTitle, 0,  {}, "MELLOWTUSK"},
        {"French.png",        {}, {}, 620, 300, paintTitle, 2,  {}, "MELLOWTUSK"},
        {"spanish.png",       {}, {}, 620, 300, paintTitle, 5,  {}, "MELLOWTUSK"},
        {"Russian.png",       {}, {}, 620, 300, paintTitle, 6,  {}, "МЕЛЛОУТАСК"},
        {"Japanese.png",      {}, {}, 620, 300, paintTitle, 8,  {}, "メロウタスク"},
        {"arabik.png",        {}, {}, 620, 300, paintTitle, 10, {}, "MELLOWTUSK"},
        // Hangs at (w/2, -h/5.7) under the title; its ropes reach up over the title's ribbon.
        {"PLAY.png",          {}, {}, 280, 150, paintHangingButton, 0, hex(0x51cf66), "PLAY"},
        {"MORE.png",          {}, {}, 220, 110, paintPill, 0, hex(0x4dabf7), "MORE"},
        {"SHOP.png",          {}, {}, 220, 110, paintPill, 0, hex(0xff922b), "SHOP"},
        {"SOUND-ON.png",      {}, {}, 110, 110, paintSoundButton, 1, hex(0x9775fa)},
        {"SOUND-OFF.png",     {}, {}, 110, 110, paintSoundButton, 0, hex(0x9775fa)},

        // --- Character selection and story ------------------------------------------------------
        {"char%d_1.png",      seq(1, 4), {}, 420, 560, paintCharacterSprite, 15},
        {"choose-character.png", {}, {}, 560, 120, paintBanner, 0, hex(0xf06595), "CHOOSE YOUR FRIEND"},
        // Starts at scale 1 (one pixel per point) until its first wobble sets it to u.
        {"level_back.png",    {}, {}, 72, 72, paintIconButton, IconBack, hex(0xff922b)},
        {"Male-1.png",        {}, {}, 768, 1024, paintStory, 1},
        {"Female-2.png",      {}, {}, 768, 1024, paintStory, 2},
        {"female-1.png",      {}, {}, 768, 1024, paintStory, 3},
        {"Male-2.png",        {}, {}, 768, 1024, paintStory, 4},

        // --- Stage frame ------------------------------------------------------------------------
        {"background.png",    {}, {}, 768, 1024, paintClinicBackground},
        {"hint%d.png",        seq(1, 17), {}, 270, 110, paintHint},
        {"setting_close.png", {}, {}, 130, 130, paintKitButton, 0},
        {"setting_open.png",  {}, {}, 130, 130, paintKitButton, 1},
        {"iteam_btn_%d.png",  seq(1, 17), {}, 96, 96, paintToolButton},
        {"blankbtn.png",      {}, {}, 96, 96, paintBlankButton},
        {"Food_Btn.png",      {}, {}, 200, 200, paintFoodButton},
        {"setting_setting.png", {}, {}, 100, 100, paintIconButton, IconGear, hex(0x9775fa)},
        {"setting_home.png",  {}, {}, 100, 100, paintIconButton, IconHome, hex(0xff922b)},
        {"setting_menu.png",  {}, {}, 100, 100, paintIconButton, IconMenu, hex(0x20c997)},
        {"setting_soundon.png", {}, {}, 100, 100, paintSoundButton, 1, hex(0xf06595)},
        {"setting_soundof.png", {}, {}, 100, 100, paintSoundButton, 0, hex(0xadb5bd)},
        {"share_next_btn.png", {}, {}, 110, 110, paintIconButton, IconNext, hex(0x51cf66)},
        {"share_prev_btn.png", {}, {}, 110, 110, paintIconButton, IconPrev, hex(0x51cf66)},
        // Centred on the window; its card holds the 3 x 3 food grid (layout y 225..800).
        {"PopUp.png",         {}, {}, 620, 760, paintPopup},
        {"PopUpClose.png",    {}, {}, 90, 90, paintIconButton, IconClose, hex(0xff6b6b)},
        {"playarea_injury_complete_bg.png", {}, {}, 768, 1024, paintDim, 0, hex(0x000000, 0.45)},
        {"Food%d_Thumb.png",  seq(1, 9), {}, 150, 150, paintFood, 1},
        {"Food%d_Eating.png", seq(1, 9), {}, 140, 140, paintFood, 0},

        // --- Character rig (fitted around the rest points; frames share one box) -----------------
        {"character%d_body.png",        seq(1, 4), {}, 0, 0, paintPartImage, P(Part::Body), {}, "", placePartImage},
        {"character%d_right_ear1.png",  seq(1, 4), {}, 0, 0, paintPartImage, P(Part::Ear1), {}, "", placePartImage},
        {"character1_right_ear3.png",   {}, {}, 160, 200, paintEar2Dirt},
        {"Char%d_Face.png",             seq(1, 4), {}, 0, 0, paintPartImage, P(Part::Face), {}, "", placePartImage},
        {"Char%d_Face1.png",            {2, 4}, {}, 0, 0, paintPartImage, P(Part::FaceOverlay), {}, "", placePartImage},
        {"Char%d_Hair.png",             seq(1, 4), {}, 0, 0, paintPartImage, P(Part::Hair), {}, "", placePartImage},
        {"Char%d_Eye_White_Part_L.png", seq(1, 4), {}, 0, 0, paintPartImage, P(Part::WhiteL), {}, "", placePartImage},
        {"Char%d_Eye_White_Part_R.png", seq(1, 4), {}, 0, 0, paintPartImage, P(Part::WhiteR), {}, "", placePartImage},
        {"Char%d_Eyeball_l.png",        seq(1, 4), {}, 0, 0, paintPartImage, P(Part::BallL), {}, "", placePartImage},
        {"Char%d_Eyeball_r.png",        seq(1, 4), {}, 0, 0, paintPartImage, P(Part::BallR), {}, "", placePartImage},
        {"Char%d_EyeClose%d_L.png",     seq(1, 4), seq(1, 16), 0, 0, paintPartImage, P(Part::LidL), {}, "", placePartImage},
        {"Char%d_EyeClose%d_R.png",     seq(1, 4), seq(1, 16), 0, 0, paintPartImage, P(Part::LidR), {}, "", placePartImage},
        {"Char%d_Lips%d.png",           seq(1, 4), seq(1, 17), 0, 0, paintPartImage, P(Part::Lips), {}, "", placePartImage},
        {"Char%d_Goggles.png",          {1, 2, 4}, {}, 0, 0, paintPartImage, P(Part::Gear1), {}, "", placePartImage},
        {"Char%d_Goggles1.png",         {1, 2, 4}, {}, 0, 0, paintPartImage, P(Part::Gear2), {}, "", placePartImage},
        {"char%d_cap_1.png",            {2}, {}, 0, 0, paintPartImage, P(Part::Cap), {}, "", placePartImage},
        {"char%d_cap.png",              {3}, {}, 0, 0, paintPartImage, P(Part::Cap), {}, "", placePartImage},
        {"brush%d_lips.png",            seq(1, 4), {}, 0, 0, paintPartImage, P(Part::BrushLips), {}, "", placePartImage},
        {"brush%d_lips_durt.png",       seq(1, 4), {}, 0, 0, paintPartImage, P(Part::LipsDirt), {}, "", placePartImage},
        {"dury_mask%d.png",             seq(1, 4), {}, 0, 0, paintPartImage, P(Part::DirtMask), {}, "", placePartImage},

        // --- Stage 1 problems and insects -------------------------------------------------------
        {"tree_dust.png",            {}, {}, 40, 130, paintProblem, ProbTwig},
        {"small_germs_%d.png",       {1, 2, 3}, {}, 80, 80, paintProblem, ProbSmallGerm},
        {"small_germs_%d.png",       {11, 22, 33}, {}, 80, 80, paintProblem, ProbSmallGermAlt},
        {"germs_blast_%d.png",       seq(1, 5), {}, 70, 70, paintProblem, ProbBlast},
        {"green_dust_%d.png",        seq(1, 3), {}, 100, 80, paintProblem, ProbGreenDust},
        {"black_dust_%d.png",        seq(1, 3), {}, 110, 90, paintProblem, ProbBlackDust},
        {"alser.png",                {}, {}, 64, 64, paintProblem, ProbUlcer},
        {"pimple.png",               {}, {}, 50, 50, paintProblem, ProbPimple},
        {"playarea_fork.png",        {}, {}, 44, 170, paintProblem, ProbFork},
        {"playarea_fork_skin.png",   {}, {}, 70, 40, paintProblem, ProbForkSkin},
        {"red_injury_%d.png",        seq(1, 4), {}, 90, 50, paintProblem, ProbInjury},
        {"nose_hair_%d.png",         seq(1, 2), {}, 14, 70, paintProblem, ProbNoseHair},
        {"Straight_Hair.png",        {}, {}, 14, 70, paintProblem, ProbStraightHair},
        {"swelling.png",             {}, {}, 110, 110, paintProblem, ProbSwelling},
        {"greenswelling.png",        {}, {}, 110, 110, paintProblem, ProbSwellingGreen},
        {"new_blue_germ_%d.png",     {0, 1}, {}, 90, 90, paintProblem, ProbBlueGerm},
        {"new_blue_germ_%d%d.png",   {0}, {0}, 90, 90, paintProblem, ProbBlueGermBlink},
        {"new_blue_germ_%d%d.png",   {1}, {1}, 90, 90, paintProblem, ProbBlueGermBlink},
        {"fly%d.png",                seq(1, 3), {}, 90, 70, paintProblem, ProbFly},
        {"bee%d.png",                seq(1, 2), {}, 100, 80, paintProblem, ProbBee},

        // --- Stage 1 tools ----------------------------------------------------------------------
        {"germs_pest.png",           {}, {}, 100, 170, paintTool, ToolSprayCan},
        {"playarea_indicate.png",    {}, {}, 60, 60, paintTool, ToolAimMark},
        {"germs_pest_drop.png",      {}, {}, 80, 80, paintTool, ToolSprayDrops},
        {"shower_obj.png",           {}, {}, 240, 1960, paintTool, ToolShower},
        {"WaterDrop%d_Animation.png", seq(1, 12), {}, 150, 320, paintTool, ToolWaterJet},
        {"water_drop.png",           {}, {}, 28, 40, paintTool, ToolWaterDrop},
        {"waterdryer.png",           {}, {}, 220, 170, paintTool, ToolDryer},
        {"droper_1.png",             {}, {}, 70, 220, paintTool, ToolDropper},
        {"droper_2.png",             {}, {}, 70, 220, paintTool, ToolDropperSqueezed},
        {"droper_gray.png",          {}, {}, 70, 220, paintTool, ToolDropperGhost},
        {"droper_drop.png",          {}, {}, 26, 36, paintTool, ToolDrop},
        {"tooth_brush.png",          {}, {}, 280, 70, paintTool, ToolToothBrush},
        {"split.png",                {}, {}, 90, 70, paintTool, ToolSpit},
        {"water_glass1.png",         {}, {}, 110, 150, paintTool, ToolGlass},
        {"water_glass2.png",         {}, {}, 110, 150, paintTool, ToolGlassSip},
        {"teeth_bbl.png",            {}, {}, 40, 40, paintTool, ToolTeethBubble},

        // --- Stage 2 tools ----------------------------------------------------------------------
        {"drug_spray_botel.png",     {}, {}, 110, 190, paintTool, ToolDrugBottle},
        {"drug_spray.png",           {}, {}, 70, 70, paintTool, ToolDrugNozzle},
        {"pimple_remover.png",       {}, {}, 70, 320, paintTool, ToolPimpleRemover},
        {"laser.png",                {}, {}, 90, 280, paintTool, ToolLaser},
        {"laser_light%d.png",        seq(1, 2), {}, 44, 260, paintTool, ToolLaserBeam},
        {"white_cutton.png",         {}, {}, 110, 110, paintTool, ToolCottonWhite},
        {"black_cutton.png",         {}, {}, 110, 110, paintTool, ToolCottonBlack},

        // --- Stage 3 tools and the band-aid picker ----------------------------------------------
        {"bandaid_char_%d.png",      seq(1, 10), {}, 140, 56, paintBandaid},
        {"bandaid_thumb_%d.png",     seq(1, 10), {}, 100, 100, paintBandaidThumb},
        // Holds the design grid (layout y 218..698) with its title above.
        {"bandaid_board.png",        {}, {}, 560, 720, paintBandaidBoard},
        {"bandaid_close_button.png", {}, {}, 90, 90, paintIconButton, IconClose, hex(0xff6b6b)},
        // Shown unscaled at the window centre, so it is window-sized.
        {"black_trans_bg.png",       {}, {}, 320, 480, paintDim, 0, hex(0x000000, 0.55)},
        {"waccume_obj.png",          {}, {}, 260, 300, paintTool, ToolVacuum},
        {"plucker1.png",             {}, {}, 60, 240, paintTool, ToolPluckerOpen},
        {"plucker2.png",             {}, {}, 60, 240, paintTool, ToolPluckerClosed},
        {"ice.png",                  {}, {}, 140, 120, paintTool, ToolIce},

        // --- Stage 4 tools ----------------------------------------------------------------------
        {"soap.png",                 {}, {}, 150, 100, paintTool, ToolSoap},
        {"soap_bubble.png",          {}, {}, 64, 64, paintTool, ToolSoapBubble},
        {"towel.png",                {}, {}, 170, 130, paintTool, ToolTowel},
        {"steam.png",                {}, {}, 130, 160, paintTool, ToolSteam},

        // --- The guide (every playing scene) -----------------------------------------------------
        // Drawn at the uniform scale: about 53 x 66 points; the fingertip at (0.3 w, top).
        {"guide_hand.png",           {}, {}, 120, 150, paintGuideHand},

        // --- High five and paint scene ----------------------------------------------------------
        {"playarea_giveme_hand.png",  {}, {}, 320, 320, paintHighFiveHand, 0, {}, "GIVE ME HIGH FIVE"},
        {"playarea_giveme_hand1.png", {}, {}, 320, 320, paintHighFiveHand, 0, {}, ""},
        // Shown unscaled in place of the captured picture, so it is window-sized.
        {"Background_Drawing.png",   {}, {}, 320, 480, paintDrawingBackground},
        // One texture size for every brush: the paint scene's brush keeps its texture rectangle
        // when the brush changes. The param is the stamp's own diameter inside it.
        {"Main_Brush_%d.png",        {1}, {}, 64, 64, paintBrushStamp, 40},
        {"Main_Brush_%d.png",        {2}, {}, 64, 64, paintBrushStamp, 28},
        {"Main_Brush_%d.png",        {3}, {}, 64, 64, paintBrushStamp, 64},
        {"Main_Brush_%d.png",        {4}, {}, 64, 64, paintBrushStamp, 20},
        {"Main_Brush_%d.png",        seq(5, 12), {}, 64, 64, paintBrushStamp, 48},
        {"eraser.png",               {}, {}, 70, 120, paintEraser},
        {"multicolor.png",           {}, {}, 70, 120, paintRainbowPencil},
        {"pencil-icon01.png",        {}, {}, 70, 120, paintPencil, 1},
        {"pencil-icon02.png",        {}, {}, 70, 120, paintPencil, 2},
        {"Mainpanel.png",            {}, {}, 640, 110, paintPaintPanel, 0},
        {"panel_down.png",           {}, {}, 640, 150, paintPaintPanel, 1},
        {"Mainpanel_%d_paint.png",   seq(1, 5), {}, 110, 90, paintPaintTab},
        {"Category1_Clip_Art_%d.png", seq(1, 10), {}, 120, 120, paintClipArt, 1},
        {"Category2_Clip_Art_%d.png", seq(1, 10), {}, 120, 120, paintClipArt, 2},

        // --- Particle textures (named by the .plist files) --------------------------------------
        {"sparkle_star.png",         {}, {}, 64, 64, paintParticleTexture, TexStar},
        {"soft_dot.png",             {}, {}, 32, 32, paintParticleTexture, TexDot},
        {"bubble_particle.png",      {}, {}, 48, 48, paintParticleTexture, TexBubble},
        {"heart_particle.png",       {}, {}, 48, 48, paintParticleTexture, TexHeart},
        {"puff_particle.png",        {}, {}, 64, 64, paintParticleTexture, TexPuff},
    };
    // The vector is a function-local static: it is built on the first call, lives until the
    // program ends and is the same object for every caller, so references to its rows stay good.
    // Rows that share a pattern, such as those for Main_Brush_%d.png, must keep their numbers
    // apart (1, 2, 3, 4, then 5 to 12), since a number used twice would name the same file twice.
    return t;
}

// Lists the particle systems, each with its .plist name, a function that fills in an Emitter, and
// a texture name. A field that the function doesn't mention keeps the value the Emitter had when
// it was handed in. Every finish colour has alpha 0, so particles fade away instead of vanishing
// at full strength when their life ends. The texture must be a name that imageTable() also lists:
// renaming a particle texture there needs the same change here.
const std::vector<ParticleRow>& particleTable() {
    // The lambdas capture nothing, so a row carries no state and fills in one Emitter after
    // another in the same way.
    static const std::vector<ParticleRow> t = {
        // Title and selection sparkles: gold and white twinkles over the whole window. The title
        // puts the system at (0, 0) scaled by u, so the spawn area is the window in node units.
        {"main_screen_particale.plist", [](Emitter& e) {
            // The spawn reach set below comes from the 320 x 480 window at the scale 0.443: 320 /
            // 0.443 is about 722 and 480 / 0.443 about 1084. Reaching that far both ways covers
            // four windows' area, so of the 240 stars around 60 are in view at that scale. Judge
            // any change of maxParticles by that quarter.
            e.maxParticles = 240; e.lifespan = 2.2; e.lifespanVar = 1.0;
            // Angle 90 with a variance of 180 covers the full circle, so the stars share no
            // direction. At speed 12 one of average life travels about 26 units, or 12 points at
            // the scale u, and gravityY lifts it by some 15 units more. It therefore seems to
            // twinkle almost in place.
            e.angle = 90; e.angleVar = 180; e.speed = 12; e.speedVar = 10; e.gravityY = 6;
            // The variance spreads to both sides of the start colour: green runs from 0.74 to 0.98
            // and blue from 0 to 0.7, which gives everything from deep gold to pale yellow. The
            // values are chosen so that no channel leaves 0..1.
            e.start = Rgb{1.0, 0.86, 0.35, 0.95}; e.startVar = Rgb{0, 0.12, 0.35, 0.05};
            e.finish = Rgb{1, 1, 1, 0};
            // Start sizes run from 22 to 66 and final sizes from 4 to 20, so even the smallest
            // star shrinks over its life. Keep each variance below its size, or some sizes would
            // go negative.
            e.startSize = 44; e.startSizeVar = 22; e.finishSize = 12; e.finishSizeVar = 8;
            // A star starts between -90 and 90 degrees and ends between 90 and 270, so it turns by
            // half a circle on average and not one turns backwards.
            e.rotationStartVar = 90; e.rotationEnd = 180; e.rotationEndVar = 90;
            // The emitter sits at the node (the scenes place it at a corner, the centre or (0, 0)),
            // so the variance reaches a whole window away in every direction; a quarter to all of
            // the particles then land on screen, whichever place and scale a scene picks.
            e.sourceVarX = 722; e.sourceVarY = 1084;
        }, "sparkle_star.png"},
        // Reward: a short fountain of hearts.
        {"smile_particale.plist", [](Emitter& e) {
            // The duration bounds the emission, not the whole effect: hearts leave for 0.8 seconds
            // and the last of them can live another 1.2 + 0.4 = 1.6, so the system needs up to 2.4
            // seconds to empty. Removing its node earlier would cut hearts off in flight.
            e.maxParticles = 60; e.duration = 0.8; e.lifespan = 1.2; e.lifespanVar = 0.4;
            // Speed and gravity together shape the fountain. A heart shot straight up at 260 slows
            // by 320 a second, so it peaks after about 0.8 seconds, some 106 units up, and spends
            // the rest of its 1.2 seconds falling. With a longer life or stronger gravity it would
            // drop back below the source.
            e.angle = 90; e.angleVar = 70; e.speed = 260; e.speedVar = 90; e.gravityY = -320;
            e.start = Rgb{1, 0.45, 0.65, 1}; e.startVar = Rgb{0.2, 0.3, 0.3, 0};
            e.finish = Rgb{1, 0.9, 0.3, 0};
            e.startSize = 46; e.startSizeVar = 16; e.finishSize = 20;
            // Start angles lie between -60 and 0 and end angles between 0 and 60, so the hearts
            // all tip the same way and stay near upright, where they still read as hearts.
            e.rotationStart = -30; e.rotationStartVar = 30; e.rotationEnd = 30; e.rotationEndVar = 30;
            // The small source box keeps the hearts rising from one spot. The blend pair 770, 771
            // is shared by the heart, mist, foam, dust and vapour rows; the star and fire rows
            // leave the blending as the Emitter came.
            e.sourceVarX = 30; e.sourceVarY = 10; e.blendSrc = 770; e.blendDst = 771;
        }, "heart_particle.png"},
        // Treatment done: a burst of stars spiralling outwards (radius emitter).
        {"effect_done.plist", [](Emitter& e) {
            // A short burst: emission stops after 0.4 seconds, and the longest-lived star lasts
            // 0.9 + 0.3 = 1.2 more, so all is over within 1.6 seconds.
            e.maxParticles = 60; e.duration = 0.4; e.lifespan = 0.9; e.lifespanVar = 0.3;
            // For a radius emitter maxRadius is where a particle starts and minRadius where it
            // ends, whatever their names suggest. Here a star goes from about 10 out to 170, and
            // having the end larger than the start is what makes the burst open outwards. The
            // vacuum row below has them the other way round. Speed and gravity aren't set, as the
            // radii give the motion.
            e.emitterType = 1; e.maxRadius = 10; e.maxRadiusVar = 5; e.minRadius = 170;
            // At 200 degrees a second a star of average life sweeps 200 * 0.9 = 180 degrees on its
            // way out, half a circle. The variance of 60 stays below 200, so the stars all circle
            // in the same direction. The angle variance of 360 spreads their starting points all
            // around the centre.
            e.rotatePerSecond = 200; e.rotatePerSecondVar = 60; e.angle = 0; e.angleVar = 360;
            e.start = Rgb{1, 0.95, 0.5, 1}; e.startVar = Rgb{0, 0.2, 0.4, 0};
            e.finish = Rgb{0.6, 0.9, 1, 0};
            e.startSize = 36; e.startSizeVar = 12; e.finishSize = 8;
            e.rotationEnd = 360;
        }, "sparkle_star.png"},
        // Chilli breath: shown for two seconds at the mouth.
        {"Fire_Particals.plist", [](Emitter& e) {
            // No duration is set in this row, so how long the flame burns is up to the scene that
            // shows it.
            e.maxParticles = 80; e.lifespan = 0.7; e.lifespanVar = 0.25;
            // Gravity points up here, so the flame speeds up as it rises: in 0.7 seconds a puff
            // covers 120 * 0.7 = 84 units from its speed and about 15 more from gravity. The
            // narrow variance of 15 degrees keeps it a jet.
            e.angle = 90; e.angleVar = 15; e.speed = 120; e.speedVar = 40; e.gravityY = 60;
            // Green carries the heat: it starts between 0.35 and 0.75, orange to yellow, and falls
            // to 0.15 at the finish, so a puff reddens while it fades.
            e.start = Rgb{1, 0.55, 0.1, 0.9}; e.startVar = Rgb{0, 0.2, 0.1, 0.1};
            e.finish = Rgb{1, 0.15, 0, 0};
            e.startSize = 48; e.startSizeVar = 14; e.finishSize = 16;
            e.sourceVarX = 22; e.sourceVarY = 6;
        }, "puff_particle.png"},
        // After other foods: a puff of little hearts.
        {"After_normal_eating_particale.plist", [](Emitter& e) {
            // Fewer and smaller hearts than in the reward fountain (40 against 60, size 24 against
            // 46), so that eating doesn't look like finishing a treatment. No duration is set, so
            // this row doesn't end the puff by itself.
            e.maxParticles = 40; e.lifespan = 1.0; e.lifespanVar = 0.3;
            // A heart sent straight up at 110 against a gravity of 120 peaks after 0.92 seconds,
            // about 50 units up. As its life averages one second, most of the movement seen is the
            // rise, and it has faded before it could fall far.
            e.angle = 90; e.angleVar = 60; e.speed = 110; e.speedVar = 40; e.gravityY = -120;
            e.start = Rgb{1, 0.75, 0.4, 1}; e.startVar = Rgb{0.2, 0.3, 0.4, 0};
            e.finish = Rgb{1, 0.6, 0.8, 0};
            e.startSize = 24; e.startSizeVar = 10; e.finishSize = 10;
            e.sourceVarX = 10; e.sourceVarY = 10; e.blendSrc = 770; e.blendDst = 771;
        }, "heart_particle.png"},
        // Medicine mist from the drug spray's nozzle, up and to the right.
        {"drug_spray_particle.plist", [](Emitter& e) {
            e.maxParticles = 90; e.lifespan = 0.5; e.lifespanVar = 0.15;
            // Angle 45 is what points the mist up and to the right, so it must change together
            // with the way the nozzle is drawn or placed. At speed 320 a drop travels 160 units in
            // its half second, while gravity pulls it down by just 10, so the jet looks almost
            // straight.
            e.angle = 45; e.angleVar = 12; e.speed = 320; e.speedVar = 80; e.gravityY = -80;
            e.start = Rgb{0.6, 1, 0.8, 0.85}; e.startVar = Rgb{0.1, 0, 0.1, 0.1};
            e.finish = Rgb{0.9, 1, 1, 0};
            // The drops grow from about 18 to 36 as they fade, so the jet widens into mist instead
            // of staying a row of dots. The largest start, 26, equals the smallest finish, so none
            // of them shrinks.
            e.startSize = 18; e.startSizeVar = 8; e.finishSize = 36; e.finishSizeVar = 10;
            e.blendSrc = 770; e.blendDst = 771;
        }, "soft_dot.png"},
        // Foam from the tooth brush and the soap.
        {"spongeBubbles.plist", [](Emitter& e) {
            e.maxParticles = 30; e.lifespan = 1.2; e.lifespanVar = 0.4;
            // The bubbles leave in all directions at a speed of 30, about 36 units in 1.2 seconds,
            // and an upward gravity of 40 adds some 29 units of lift. The foam spreads around the
            // tool first and then floats up.
            e.angle = 90; e.angleVar = 180; e.speed = 30; e.speedVar = 20; e.gravityY = 40;
            e.start = Rgb{1, 1, 1, 0.9}; e.startVar = Rgb{0, 0.1, 0.1, 0};
            e.finish = Rgb{0.85, 0.95, 1, 0};
            e.startSize = 30; e.startSizeVar = 14; e.finishSize = 40;
            // The source box reaches 30 units to each side and 20 up and down, so the foam seems
            // to come from the whole face of the tool and not from a single point.
            e.sourceVarX = 30; e.sourceVarY = 20; e.blendSrc = 770; e.blendDst = 771;
        }, "bubble_particle.png"},
        // Vacuum suction: dust swirling in to the nozzle (radius emitter, outside to centre).
        {"waccume_particale.plist", [](Emitter& e) {
            e.maxParticles = 60; e.lifespan = 0.8; e.lifespanVar = 0.2;
            // Here the start radius is the large one: dust appears 100 to 160 units from the
            // nozzle and ends at 0, the node itself. With a life of 0.8 seconds that is an inward
            // speed of about 160 units a second; a longer life makes the suction look weaker
            // unless the radius grows with it.
            e.emitterType = 1; e.maxRadius = 130; e.maxRadiusVar = 30; e.minRadius = 0;
            // In 0.8 seconds the dust turns through 240 * 0.8 = 192 degrees, a little over half a
            // circle, while it closes in. That turns a straight rush into a swirl.
            e.rotatePerSecond = 240; e.rotatePerSecondVar = 60; e.angle = 0; e.angleVar = 360;
            e.start = Rgb{0.55, 0.45, 0.35, 0.9}; e.startVar = Rgb{0.1, 0.1, 0.1, 0};
            e.finish = Rgb{0.8, 0.8, 0.8, 0};
            // Shrinking from about 22 to 6 helps the dust seem to disappear into the nozzle, where
            // all the paths meet and large puffs would pile up.
            e.startSize = 22; e.startSizeVar = 8; e.finishSize = 6;
            e.blendSrc = 770; e.blendDst = 771;
        }, "puff_particle.png"},
        // Vapour from the steamer, drifting up and to the left.
        {"steam_particale.plist", [](Emitter& e) {
            e.maxParticles = 40; e.lifespan = 1.6; e.lifespanVar = 0.5;
            // Angle 110 leans 20 degrees left of straight up, and gravityX -10 bends the path
            // further. Over 1.6 seconds a puff moves about 51 units left (38 from its speed, 13
            // from gravity) and 144 up. For steam drifting to the right, change both the angle and
            // the sign of gravityX.
            e.angle = 110; e.angleVar = 20; e.speed = 70; e.speedVar = 25; e.gravityX = -10; e.gravityY = 30;
            // Starting at alpha 0.55 keeps the face visible through the vapour, even where several
            // puffs overlap.
            e.start = Rgb{1, 1, 1, 0.55}; e.finish = Rgb{1, 1, 1, 0};
            // The puffs start between 34 and 66 and end between 100 and 160, so each one at least
            // grows by half while it fades, as a thinning cloud does.
            e.startSize = 50; e.startSizeVar = 16; e.finishSize = 130; e.finishSizeVar = 30;
            // With 180 degrees of variance at both ends, puffs start at any angle and turn either
            // way at different speeds, which hides that they share one picture.
            e.rotationStartVar = 180; e.rotationEndVar = 180;
            e.sourceVarX = 18; e.sourceVarY = 8; e.blendSrc = 770; e.blendDst = 771;
        }, "puff_particle.png"},
        // Squeaky-clean twinkles over the washed face.
        {"clean.plist", [](Emitter& e) {
            // Twinkles appear for 1.5 seconds and the last can live 1.0 + 0.4 more, so the effect
            // is finished after 2.9 seconds at the latest.
            e.maxParticles = 50; e.duration = 1.5; e.lifespan = 1.0; e.lifespanVar = 0.4;
            e.angle = 90; e.angleVar = 180; e.speed = 40; e.speedVar = 30;
            // Red alone varies, from 0.5 to 1, with green and blue full, so the stars range from
            // light cyan to white.
            e.start = Rgb{0.75, 1, 1, 1}; e.startVar = Rgb{0.25, 0, 0, 0}; e.finish = Rgb{1, 1, 1, 0};
            e.startSize = 40; e.startSizeVar = 20; e.finishSize = 6; e.rotationEnd = 180;
            // Stars appear anywhere in a box of 360 x 400 units centred on the node. They move
            // just 40 units in an average life, so it is this box, not their speed, that spreads
            // them over the face.
            e.sourceVarX = 180; e.sourceVarY = 200;
        }, "sparkle_star.png"},
    };
    return t;
}

namespace {

// Plays notes that ring into each other: the hold of 1.6 makes each last 1.6 steps, so it still
// sounds when the next begins. "E6 B6" from 0.12 with a step of 0.12 ends at 0.12 + 0.12 + 0.192 =
// 0.432 seconds. A row must be long enough for that last ring, because tone() drops what lies past
// the track's end. The notes must not be null, since they become a std::string.
void bell(Track& t, double at, const char* notes, double step, double amp = 0.35) {
    t.melody(at, notes, step, Wave::Sine, amp, 1.6);
}
// Scatters n pops with start times drawn from from..to and pitches from lo..hi. As `to` bounds the
// start and a pop lasts 0.07 seconds, it has to stay that much below the track's length:
// Gurgelling.m4a uses 1.25 in a track of 1.4. With n at 0 nothing is added.
void pops(Track& t, double from, double to, int n, double lo, double hi, uint32_t seed, double amp = 0.4) {
    Rng rng(seed);
    // Levels vary between 60 and 100 % of amp so that the pops don't sound mechanical. Pops that
    // land together are summed, which is why the denser rows pass a lower amp.
    for (int k = 0; k < n; ++k) t.pop(rng.range(from, to), rng.range(lo, hi), amp * rng.range(0.6, 1.0));
}

// Adds four layers to one track: bass, off-beat chords, lead tune and one answering note. Their
// levels have to be weighed together because they are summed: 0.35 for the bass, 2 * 0.08 for the
// chords, and 0.22 and 0.1 for the melodies, each with 15 % more for its octave, come to at most
// 0.88, just under full scale.
void backgroundMusic(Track& t) {
    // Eight seconds at 120 bpm in C major (C, Am, F, G); every note ends before the loop point.
    const char* chords[4][3] = {{"C3", "E4", "G4"}, {"A2", "C4", "E4"}, {"F2", "A3", "C4"}, {"G2", "B3", "D4"}};
    for (int bar = 0; bar < 4; ++bar) {
        double b = bar * 2.0;
        // The first name of each chord is its bass note, held for 1.9 of the bar's 2 seconds. The
        // gap of 0.1 separates the bars and makes the last bass note end at 7.9, inside the loop.
        t.tone(b, 1.9, noteHz(chords[bar][0]), noteHz(chords[bar][0]), Wave::Triangle, 0.35, Env{0.02, 1.2, 1.5});
        for (int k = 0; k < 4; ++k) {
            // Beats fall every 0.5 seconds, and the extra 0.25 puts the chord between them. In the
            // last bar the final chord starts at 7.75 and lasts 0.22, ending at 7.97, so there is
            // hardly room to lengthen it.
            double at = b + k * 0.5 + 0.25;
            // Starts at 1 because entry 0 is the bass note already played above.
            for (int n = 1; n < 3; ++n)
                t.tone(at, 0.22, noteHz(chords[bar][n]), noteHz(chords[bar][n]), Wave::Sine, 0.08,
                       Env{0.01, 0.15, 2.0});
        }
    }
    // There must be 32 entries, rests included: 32 * 0.25 is the full 8 seconds, eight entries to
    // a bar. The double spaces just mark the bars for the reader, as melody() splits at any white
    // space. Adding or dropping one entry shifts everything after it against the chords.
    t.melody(0.0, "E5 G5 A5 G5 E5 D5 C5 D5  E5 - C5 - A4 C5 D5 -  C5 E5 F5 E5 C5 A4 F4 A4  B4 D5 G5 F5 D5 B4 G4 -",
             0.25, Wave::Triangle, 0.22, 0.85);
    // The 28 rests place the one G5 at 7.0 seconds, over the D5 of the lead. Its hold of 1.5 steps
    // lets it ring until 7.375, still clear of the loop point.
    t.melody(0.0, "- - - - - - - -  - - - - - - - -  - - - - - - - -  - - - - G5 - - -", 0.25, Wave::Sine, 0.1, 1.5);
}

}  // namespace

// Effects are synthesised whole. Spoken clips give their words in English, Chinese, French,
// Spanish, Russian, Japanese and Arabic (the order of voiceLanguages()): the words of the clip's
// name, now and then with a word around them that lets them come through clearly (the recogniser
// check, tests/voices, hears "some cheese" where a lone "cheese" is lost); the length is then a
// minimum, and the function after the words adds a flourish where they end.
const std::vector<SoundRow>& soundTable() {
    // The columns are file name, length in seconds, effect function, words and flourish. A row has
    // either an effect function or words: spoken rows put nullptr in the function's place, and
    // effect rows stop before the words. Words go by position, so a language without its own needs
    // nullptr there, or the later ones would slip into the wrong language. The file name is the
    // key the game asks by, so odd spelling, capitals and spaces count: "Eating .m4a" has a space
    // before the dot.
    static const std::vector<SoundRow> t = {
        {"aah its soothing now.m4a", 0.4, nullptr, {"ah, it's soothing now.", "啊，现在舒服多了。", "Ah, ça soulage maintenant.", "Ah, ahora me alivia.", "Ах, теперь приятно.", "ああ、きもちいい。", "آه، الآنَ أَشْعُرُ بِالرّاحَة."}},
        {"Aauch.m4a", 0.4, nullptr, {"ouch!", "哎哟！", "Aïe !", "¡Ay!", "Ой!", "いたっ！", "آخ!"}},
        {"ahnn.m4a", 0.4, nullptr, {"ahh, good!", "嗯！", "Ah !", "¡Ah!", "Ах!", "あーん！", "آه!"}},
        {"band_aid_placed_on_body.m4a", 0.6, [](Track& s) { s.noise(0, 0.08, 0.5, 700, 0, Env{0.002, 0.06}, 7); s.pop(0.05, 600, 0.4); bell(s, 0.12, "E6 B6", 0.12); }},
        {"Belch 2.m4a", 0.8, [](Track& s) { s.tone(0.02, 0.7, 95, 70, Wave::Saw, 0.5, Env{0.03, 0.3}, 18, 0.06); s.noise(0.02, 0.7, 0.25, 500, 60, Env{0.03, 0.3}, 8, 22, 0.8); }},
        {"Belch.m4a", 0.6, [](Track& s) { s.tone(0.02, 0.5, 115, 80, Wave::Saw, 0.5, Env{0.02, 0.25}, 22, 0.07); s.noise(0.02, 0.5, 0.25, 600, 60, Env{0.02, 0.25}, 9, 26, 0.8); }},
        {"BG.m4a", 8.0, backgroundMusic},
        {"Brush.m4a", 1.0, [](Track& s) { for (int k = 0; k < 6; ++k) s.noise(k / 6.0, 0.13, 0.4, 7000, 2000, Env{0.02, 0.08}, 10 + k); }},
        {"burger.m4a", 0.4, nullptr, {"I want a burger!", "汉堡！", "Un burger !", "¡Hamburguesa!", "Бургер!", "ハンバーガー！", "بُرْغَر!"}},
        {"button_pressed.m4a", 0.15, [](Track& s) { s.pop(0.0, 900, 0.6); }},
        {"Cheese.m4a", 0.4, nullptr, {"some cheese!", "奶酪！", "Du fromage !", "¡Queso!", "Сыр!", "チーズ！", "جُبْن!"}},
        {"chicken.m4a", 0.4, nullptr, {"some chicken!", "鸡肉！", "Du poulet !", "¡Pollo!", "Курочка!", "チキン！", "دَجاج!"}},
        {"Chilli.m4a", 0.4, nullptr, {"some chili!", "辣椒！", "Du piment !", "¡Chile!", "Перец чили!", "とうがらし！", "فُلْفُلٌ حارّ!"}},
        {"choclatey donuts.m4a", 0.4, nullptr, {"some chocolatey donuts!", "巧克力甜甜圈！", "Des beignets au chocolat !", "¡Donas de chocolate!", "Шоколадные пончики!", "チョコレートドーナツ！", "دونات بِالشّوكولاتَة!"}},
        {"Choose out colourful band aid.m4a", 0.4, nullptr, {"choose out colorful band aid.", "选一个彩色创可贴。", "Choisis un pansement coloré.", "Elige una tirita de colores.", "Выбери цветной пластырь.", "いろつきの ばんそうこうを えらんでね。", "اِخْتَرْ لَصْقَةً مُلَوَّنَة."}},
        {"Choose Your character.m4a", 0.4, nullptr, {"choose your character.", "选择你的角色。", "Choisis ton personnage.", "Elige tu personaje.", "Выбери своего героя.", "キャラクターを えらんでね。", "اِخْتَرْ شَخْصِيَّتَك."}, [](Track& s, double at) { bell(s, at + 0.05, "C6 E6", 0.1, 0.25); }},
        {"Confused.m4a", 0.4, nullptr, {"hmm? I'm confused.", "嗯？我糊涂了。", "Hum ? Je ne comprends pas.", "¿Mmm? Estoy confundido.", "Хм? Я запутался.", "うーん？ わからない。", "هُمْ؟ أَنا مُحْتار."}},
        {"Cookies.m4a", 0.4, nullptr, {"some cookies!", "饼干！", "Des biscuits !", "¡Galletas!", "Печенье!", "クッキー！", "بَسْكَويت!"}},
        {"Cotton.m4a", 1.0, [](Track& s) { s.noise(0, 1.0, 0.35, 1500, 200, Env{0.05, 0.05}, 11, 6, 0.7); }},
        {"double eye blink.m4a", 0.4, [](Track& s) { s.tone(0.02, 0.07, 1200, 1800, Wave::Sine, 0.4, Env{0.005, 0.05}); s.tone(0.2, 0.07, 1200, 1800, Wave::Sine, 0.4, Env{0.005, 0.05}); }},
        {"Drops.m4a", 0.6, [](Track& s) { s.tone(0.02, 0.12, 1500, 500, Wave::Sine, 0.5, Env{0.003, 0.08}); s.tone(0.3, 0.12, 1400, 450, Wave::Sine, 0.45, Env{0.003, 0.08}); }},
        {"dryer_sound.m4a", 1.2, [](Track& s) { s.noise(0, 1.2, 0.35, 2500, 300, Env{0.05, 0.05}, 12); s.tone(0, 1.2, 180, 180, Wave::Saw, 0.08, Env{0.05, 0.05}, 30, 0.01); }},
        {"Eating .m4a", 1.0, [](Track& s) { for (int k = 0; k < 4; ++k) s.noise(k * 0.22, 0.12, 0.45, 900, 100, Env{0.01, 0.08}, 13 + k); }},
        {"Eye Blink.m4a", 0.25, [](Track& s) { s.tone(0.02, 0.08, 1300, 1900, Wave::Sine, 0.4, Env{0.005, 0.05}); }},
        {"Female.m4a", 0.4, nullptr, {"female.", "女孩。", "Une fille.", "Una niña.", "Девочка.", "おんなのこ。", "أُنْثى."}},
        {"Flying Be.m4a", 1.2, [](Track& s) { s.tone(0, 1.2, 230, 240, Wave::Triangle, 0.35, Env{0.05, 0.1}, 12, 0.05); s.tone(0, 1.2, 460, 480, Wave::Saw, 0.06, Env{0.05, 0.1}, 12, 0.05); }},
        {"Food.m4a", 0.4, nullptr, {"yummy food!", "食物！", "À manger !", "¡Comida!", "Еда!", "ごはん！", "طَعام!"}},
        {"Frog.m4a", 0.8, [](Track& s) { for (int k = 0; k < 2; ++k) s.tone(0.02 + k * 0.35, 0.25, 190, 140, Wave::Square, 0.35, Env{0.01, 0.1}, 30, 0.15); }},
        {"Mellowtusk_title.m4a", 1.6, [](Track& s) { s.melody(0.02, "C5 E5 G5 C6", 0.14, Wave::Triangle, 0.4, 1.4); bell(s, 0.6, "E6 G6 C7", 0.12, 0.2); }},
        {"germ.m4a", 0.6, [](Track& s) { s.tone(0.02, 0.5, 240, 120, Wave::Sine, 0.55, Env{0.01, 0.2}, 8, 0.2); s.noise(0.02, 0.2, 0.2, 1200, 200, Env{0.01, 0.1}, 14); }},
        {"Give me high five.m4a", 0.4, nullptr, {"give me high five!", "跟我击个掌！", "Tape dans ma main !", "¡Choca esos cinco!", "Дай пять!", "ハイタッチ しよう！", "أَعْطِني خَمْسَة!"}, [](Track& s, double at) { s.noise(at + 0.05, 0.08, 0.5, 5000, 800, Env{0.002, 0.06}, 15); }},
        {"Gurgelling.m4a", 1.4, [](Track& s) { s.noise(0, 1.4, 0.3, 700, 80, Env{0.05, 0.1}, 16, 14, 0.8); pops(s, 0.05, 1.25, 14, 200, 420, 17, 0.3); }},
        {"Happy.m4a", 0.4, nullptr, {"yay, I'm happy!", "耶，我好开心！", "Youpi, je suis content !", "¡Bien, estoy feliz!", "Ура, я счастлив!", "わーい、うれしい！", "يَيْ، أَنا سَعيد!"}},
        {"hit.m4a", 0.35, [](Track& s) { s.tone(0.0, 0.25, 150, 60, Wave::Sine, 0.7, Env{0.002, 0.2}); s.noise(0, 0.08, 0.4, 800, 0, Env{0.001, 0.06}, 18); }},
        {"hotdog yummy.m4a", 0.4, nullptr, {"hot dog, yummy!", "热狗，好好吃！", "Un hot-dog, miam !", "¡Perrito caliente, qué rico!", "Хот-дог, вкусно!", "ホットドッグ、おいしい！", "هوت دوغ، لَذيذ!"}},
        {"Huuu.m4a", 0.4, nullptr, {"hoo, that's better!", "呼！", "Ouf !", "¡Uf!", "Уф!", "ふう！", "أوف!"}},
        {"I look awesome.m4a", 0.4, nullptr, {"I look awesome!", "我看起来棒极了！", "Je suis super beau !", "¡Me veo genial!", "Я выгляжу классно!", "ぼく、かっこいい！", "أَنا أَبْدو رائِعًا!"}},
        {"I need a help.m4a", 0.4, nullptr, {"I need a help.", "我需要帮助。", "J'ai besoin d'aide.", "Necesito ayuda.", "Мне нужна помощь.", "たすけて。", "أَحْتاجُ مُساعَدَة."}},
        {"ICE.m4a", 0.9, [](Track& s) { for (int k = 0; k < 5; ++k) s.noise(k * 0.06, 0.03, 0.35, 9000, 3000, Env{0.001, 0.02}, 20 + k); bell(s, 0.3, "A6 E7", 0.14, 0.25); }},
        {"Its Cool.m4a", 0.4, nullptr, {"it's cool!", "好凉快！", "C'est frais !", "¡Qué fresquito!", "Прохладно!", "すずしい！", "إِنَّهُ بارِد!"}},
        {"Laser.m4a", 1.0, [](Track& s) { for (int k = 0; k < 8; ++k) s.tone(k * 0.125, 0.1, 1800, 900, Wave::Triangle, 0.3, Env{0.003, 0.05}); }},
        {"Medical Box.m4a", 0.5, [](Track& s) { s.noise(0, 0.04, 0.4, 3000, 300, Env{0.001, 0.03}, 28); bell(s, 0.05, "G5 C6", 0.12, 0.35); }},
        {"Menu coming from up.m4a", 0.6, [](Track& s) { s.noise(0, 0.55, 0.3, 4000, 400, Env{0.2, 0.2}, 29); s.tone(0.05, 0.45, 300, 900, Wave::Sine, 0.3, Env{0.05, 0.15}); }},
        {"Normal.m4a", 0.4, nullptr, {"I feel normal.", "正常。", "Normal.", "Normal.", "Нормально.", "ふつう。", "عادي."}},
        {"Ohh.m4a", 0.4, nullptr, {"oh, hello!", "哦！", "Oh !", "¡Oh!", "О!", "おお！", "أوه!"}},
        {"ohhh its painful.m4a", 0.4, nullptr, {"ohh, it's painful.", "哦，好疼啊。", "Oh, ça fait mal.", "Oh, me duele.", "Ох, больно.", "ああ、いたい。", "أوه، هٰذا مُؤْلِم."}},
        {"Ohhohh.m4a", 0.4, nullptr, {"uh oh!", "哦，哦！", "Oh, oh !", "¡Oh, oh!", "О, о!", "おお、おお！", "أوه، أوه!"}},
        {"Ohoo Where should I go.m4a", 0.4, nullptr, {"oh oh, where should I go?", "哦哦，我该去哪里？", "Oh oh, où dois-je aller ?", "Oh oh, ¿a dónde debo ir?", "О-о, куда мне идти?", "おお、どこへ いけば いいの？", "أوه أوه، إِلى أَيْنَ أَذْهَب؟"}},
        {"oi.m4a", 0.4, nullptr, {"oi, my face!", "哎！", "Ouille !", "¡Uy!", "Ой!", "おっ！", "أَيْ!"}},
        {"Particle.m4a", 0.9, [](Track& s) { bell(s, 0.0, "C7 E7 G7 C8", 0.08, 0.2); pops(s, 0.3, 0.8, 6, 2500, 4000, 30, 0.15); }},
        {"pimple.m4a", 0.8, [](Track& s) { s.noise(0, 0.8, 0.3, 1000, 100, Env{0.05, 0.05}, 31, 8, 0.8); s.pop(0.4, 500, 0.35); }},
        {"Plucker.m4a", 0.25, [](Track& s) { s.noise(0, 0.05, 0.5, 9000, 4000, Env{0.001, 0.04}, 32); s.tone(0.0, 0.05, 2000, 1600, Wave::Square, 0.2, Env{0.001, 0.04}); }},
        {"SAD.m4a", 0.4, nullptr, {"oh no, I'm sad.", "哦不，我好难过。", "Oh non, je suis triste.", "Oh no, estoy triste.", "Ой нет, мне грустно.", "ああ、かなしい。", "أوه لا، أَنا حَزين."}},
        {"Shower.m4a", 1.2, [](Track& s) { s.noise(0, 1.2, 0.35, 5000, 300, Env{0.05, 0.05}, 33); pops(s, 0.05, 1.1, 10, 800, 1800, 34, 0.15); }},
        {"SIP.m4a", 0.8, [](Track& s) { s.noise(0, 0.8, 0.35, 2000, 500, Env{0.05, 0.05}, 35, 20, 0.6); }},
        {"Small germ.m4a", 0.4, [](Track& s) { s.tone(0.01, 0.2, 1500, 400, Wave::Sine, 0.45, Env{0.003, 0.1}); s.pop(0.18, 300, 0.4); }},
        {"Soap.m4a", 1.0, [](Track& s) { s.noise(0, 1.0, 0.15, 1500, 200, Env{0.05, 0.05}, 36); pops(s, 0.02, 0.9, 12, 500, 1500, 37, 0.3); }},
        {"Spitting.m4a", 0.5, [](Track& s) { s.pop(0.02, 300, 0.5); s.noise(0.06, 0.25, 0.45, 6000, 1000, Env{0.005, 0.2}, 38); }},
        {"Spray.m4a", 1.0, [](Track& s) { s.noise(0, 1.0, 0.35, 9000, 3000, Env{0.03, 0.03}, 39); }},
        {"Steam.m4a", 1.2, [](Track& s) { s.noise(0, 1.2, 0.3, 6000, 1500, Env{0.1, 0.1}, 40, 0.8, 0.4); }},
        {"Swallow.m4a", 0.45, [](Track& s) { s.tone(0.01, 0.25, 400, 150, Wave::Sine, 0.6, Env{0.01, 0.1}); s.tone(0.2, 0.15, 90, 60, Wave::Sine, 0.5, Env{0.005, 0.1}); }},
        {"tired.m4a", 0.4, nullptr, {"ah, I'm tired.", "啊，我好累。", "Ah, je suis fatigué.", "Ah, estoy cansado.", "Ах, я устал.", "ああ、つかれた。", "آه، أَنا تَعْبان."}},
        {"Towel Rub 2.m4a", 1.0, [](Track& s) { for (int k = 0; k < 5; ++k) s.noise(k * 0.2, 0.17, 0.4, 2500, 300, Env{0.04, 0.1}, 41 + k); }},
        {"Vaccume.m4a", 1.2, [](Track& s) { s.tone(0, 1.2, 110, 110, Wave::Saw, 0.2, Env{0.05, 0.05}); s.noise(0, 1.2, 0.3, 3000, 200, Env{0.05, 0.05}, 46, 3, 0.2); }},
        {"Water.m4a", 1.2, [](Track& s) { s.noise(0, 1.2, 0.35, 3500, 200, Env{0.05, 0.05}, 47, 7, 0.3); pops(s, 0.05, 1.1, 8, 600, 1200, 48, 0.15); }},
        {"whale.m4a", 1.3, [](Track& s) { s.tone(0.02, 0.6, 200, 320, Wave::Sine, 0.5, Env{0.15, 0.1}, 5, 0.02); s.tone(0.6, 0.65, 320, 210, Wave::Sine, 0.5, Env{0.05, 0.3}, 5, 0.02); s.tone(0.02, 1.2, 400, 560, Wave::Sine, 0.08, Env{0.2, 0.4}); }},
        {"What a bad day today .m4a", 0.4, nullptr, {"what a bad day today.", "今天真是糟糕的一天。", "Quelle mauvaise journée aujourd'hui.", "¡Qué mal día hoy!", "Какой сегодня плохой день.", "きょうは さいあくな いちにちだ。", "يا لَهُ مِنْ يَوْمٍ سَيِّئٍ اليَوْم."}},
        {"wow sweet cake.m4a", 0.4, nullptr, {"wow, a sweet cake!", "哇，甜甜的蛋糕！", "Oh, un gâteau tout sucré !", "¡Guau, un pastel dulce!", "Ух ты, сладкий торт!", "わあ、あまい ケーキ！", "واو، كَعْكَةٌ حُلْوَة!"}},
        {"Yummy Pastery.m4a", 0.4, nullptr, {"yummy pastry!", "好吃的点心！", "Miam, une pâtisserie !", "¡Qué rico pastelito!", "Вкусная выпечка!", "おいしい おかし！", "مُعَجَّناتٌ لَذيذَة!"}},
        {"Band aid_4.m4a", 0.5, [](Track& s) { s.pop(0.02, 500, 0.45); bell(s, 0.1, "G6 D7", 0.1, 0.25); }},
        {"fork_remove.m4a", 0.6, [](Track& s) { s.pop(0.0, 700, 0.45); s.tone(0.05, 0.22, 300, 650, Wave::Sine, 0.45, Env{0.01, 0.05}, 9, 0.05); s.tone(0.27, 0.28, 650, 300, Wave::Sine, 0.45, Env{0.01, 0.2}, 9, 0.05); }},
        {"Thank_You.mp3", 0.4, nullptr, {"thank you!", "谢谢你！", "Merci !", "¡Gracias!", "Спасибо!", "ありがとう！", "شُكْرًا لَك!"}, [](Track& s, double at) { bell(s, at + 0.05, "C6 E6 G6", 0.1, 0.22); }},
        {"Bandaid Removing.mp3", 0.6, [](Track& s) { s.noise(0.02, 0.45, 0.5, 7000, 700, Env{0.01, 0.1}, 49, 40, 0.6); }},
    };
    // In the noise() calls above, the numbers after the seed are tremolo rate and depth: Belch.m4a
    // has seed 9, 26 Hz and 0.8, so its gain swings between 0.2 and 1. The last two of a tone()
    // call are vibrato rate and depth, 0.15 in Frog.m4a meaning 15 % either way. Loops divide by a
    // double, as in k / 6.0, since whole-number division would start all six brush strokes at 0.
    // Adding k to the seed gives each stroke its own noise.
    return t;
}

// Lists the fonts as an output name with the system files it can be taken from. The name is what
// the game looks up, so it needn't match the source: debussy.ttf stands for a different typeface.
// The paths are absolute and depend on the font packages of the machine that runs the generator.
const std::vector<FontRow>& fontTable() {
    // A row may give several source paths, as debussy.ttf does; RobotoCondensed-Italic.ttf has a
    // single one and so no alternative within this table.
    static const std::vector<FontRow> t = {
        // The story text face.
        {"RobotoCondensed-Italic.ttf", {"/usr/share/fonts/truetype/roboto/unhinted/RobotoCondensed-Italic.ttf"}},
        // The high-five label asks for the family "debussy"; a playful face under that name lets
        // an asset lookup find something friendly before falling back to the system.
        {"debussy.ttf", {"/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf",
                         "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}},
    };
    return t;
}
// clang-format on

}  // namespace assetgen
