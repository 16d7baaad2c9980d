// The face of every stage: the double-tap reaction, the touch that ends the breathing, the face
// that follows the finger, each character's parts on their rest points and the idle expressions
// (the rows of kStages in StageFrameCases.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "StageFrameCases.h"

using namespace stageframe;

namespace {

// ================================================================================================
// The face
// ================================================================================================

class StageFace : public ::testing::TestWithParam<StageCase> {};

// Three double taps meet a wince of 1 s. Counting from the first hit, the second pair lands about
// 0.6 s later, while the wince still shows, and makes no sound; the third comes more than 1 s
// after the hit, with the normal face back, and hits again.
TEST_P(StageFace, DoubleTapWincesOnceUntilTheNormalFace) {
    const StageCase& st = GetParam();
    GameRun run = play(toStage(st, 1) + waitUntil(st, 0.5) + doubleTapAt(kOnFace) + "wait 0.6\n" +
                       doubleTapAt(kOnFace) + "wait 1\n" + doubleTapAt(canvas(700, 650)) + "wait 0.5\n");
    ASSERT_EQ(run.status, 0) << run;
    std::vector<double> hits = playTimes(run, "hit.m4a");
    std::vector<double> normals = playTimes(run, "Normal.m4a");
    ASSERT_EQ(hits.size(), 2u) << run;
    // The first hit's normal face comes 1 s later; only then does a double tap wince again.
    bool normalBetween = false;
    for (double t : normals) normalBetween = normalBetween || (t > hits[0] && t < hits[1]);
    EXPECT_TRUE(normalBetween) << run;
    EXPECT_GT(hits[1] - hits[0], 1.0);
    auto firstNormalAfter = [&](double t) -> double {
        for (double n : normals)
            if (n > t) return n;
        // NAN makes the comparison below fail instead of passing when no normal face followed.
        return NAN;
    };
    EXPECT_NEAR(firstNormalAfter(hits[0]) - hits[0], 1.0, 0.05);
}

TEST_P(StageFace, ATouchEndsTheLayersBreathOrRenewsIt) {
    const StageCase& st = GetParam();
    // A tap on the normal face: its end gives the face, hair and front layers 1 s to 1.0, then 1 s
    // to the stage's second scale; the body layer breathes on as before.
    GameRun run = play(toStage(st, 1) + waitUntil(st, 1.0) + tapAt(kOnFace) +
                       "dump up\nwait 1.5\ndump a\nwait 0.5\ndump b\n");
    ASSERT_EQ(run.status, 0) << run;
    const double start = stageStart(run, st);
    // The touch's end is the zero of the new breath, so this dump must come straight after the
    // tap.
    const double up = run.dump("up")["t"].number();
    // Dump a falls 1.5 s after the touch, halfway through the second leg, so the scale is the mean
    // of 1.0 and the second scale: 1.01 would give 1.005. Dump b falls at 2 s, where the leg ends.
    const std::pair<const char*, double> dumps[2] = {{"a", (1.0 + st.strokeBreath) / 2},
                                                     {"b", st.strokeBreath}};
    for (const auto& [name, want] : dumps) {
        Json d = run.dump(name);
        Json stage = stageLayer(d, st);
        ASSERT_TRUE(stage) << d;
        SCOPED_TRACE(std::string("dump ") + name + ", " + std::to_string(d["t"].number() - up) +
                     " s after the touch");
        for (int i = 2; i <= 4; ++i) {
            EXPECT_NEAR(stage["children"][i]["scale"][0].number(), want, 1e-3) << i;
            // A count of one shows that the new breath took the old one's place; had both run on,
            // there would be two.
            EXPECT_EQ(stage["children"][i]["actions"].integer(), 1) << i;
        }
        // The body is still measured from the stage's start, since the touch did not restart its
        // breath.
        EXPECT_NEAR(stage["children"][1]["scale"][0].number(), breath(d["t"].number() - start, 1.005), 3e-4);
    }
}

// The finger goes down in the middle of a growing phase, so half a second later a breathing layer
// clearly has another scale and a still one has not. One frame runs between the press and dump a
// to let the press take effect.
TEST_P(StageFace, AHeldTouchStopsTheBreathOnlyWhereTheStageSaysSo) {
    const StageCase& st = GetParam();
    // The layers grow from 1.0 towards their peak between 1 s and 2 s of the stage's age.
    GameRun run = play(toStage(st, 1) + waitUntil(st, 1.5) + "down 0 " + at(kOnFace) +
                       "\nframes 1\ndump a\nwait 0.5\ndump b\nup 0 " + at(kOnFace) + "\n");
    ASSERT_EQ(run.status, 0) << run;
    const double start = stageStart(run, st);
    Json a = stageLayer(run.dump("a"), st), b = stageLayer(run.dump("b"), st);
    ASSERT_TRUE(a && b) << run;
    const double ageB = run.dump("b")["t"].number() - start;
    for (int i = 2; i <= 4; ++i) {
        const double at = a["children"][i]["scale"][0].number(), bt = b["children"][i]["scale"][0].number();
        // Standing still is checked against the layer's own earlier scale, at 1e-6, and not
        // against a fixed value, as the scale depends on the moment of the press. The other branch
        // expects the curve at the age of dump b, as if there were no finger.
        if (st.touchStopsBreathing)
            EXPECT_NEAR(bt, at, 1e-6) << "layer " << i << " stands still under the finger";
        else
            EXPECT_NEAR(bt, breath(ageB, i == 4 ? 1.01 : 1.005), 3e-4) << "layer " << i << " breathes on";
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, StageFace, ::testing::ValuesIn(kStages), stageName);

struct FollowCase {
    const char* name;
    // Characters 1 and 3 are seen in profile, 2 and 4 are the frogs; the parts that follow the
    // finger differ between the two kinds.
    int character;
    bool expressionFirst;  // a hit is showing when the finger comes
};

class StageFollow : public ::testing::TestWithParam<OnStage<FollowCase>> {};

// Takes the position of each part before the touch and after the move, and compares them pair by
// pair. With a hit showing, nothing may move; with the normal face, the parts that should follow
// must have left their place, and the layers must also be where the factors put them.
TEST_P(StageFollow, FaceFollowsOnlyTheNormalFace) {
    const StageCase& st = std::get<0>(GetParam());
    const FollowCase& c = std::get<1>(GetParam());
    // Two points, so that the glide of the first touch and the direct move can be told apart by
    // where the layers end.
    const Point finger = canvas(600, 850), further = canvas(650, 900);
    std::string script = toStage(st, c.character) + waitUntil(st, 0.5);
    // The hit's actions are over 0.2 s after it and its normal face comes 1 s after it: the finger
    // comes and goes in between. A glide takes 0.5 s, and the double tap's own glides outlast
    // the taps, so the dump before waits for them.
    if (c.expressionFirst) script += doubleTapAt(kOnFace) + "wait 0.6\n";
    // 0.55 s is just longer than the glide of 0.5 s, so dump glided shows its end. Dump during is
    // taken before the finger lifts.
    script += "dump before\ndown 0 " + at(finger) + "\nwait 0.55\ndump glided\nmove 0 " + at(further) +
              "\nframes 2\ndump during\nup 0 " + at(further) + "\n";
    GameRun run = play(script);
    ASSERT_EQ(run.status, 0) << run;
    EXPECT_EQ(countPlays(run, "hit.m4a"), c.expressionFirst ? 1 : 0);

    Json before = run.dump("before"), during = run.dump("during");
    const int n = c.character;
    // parts and now are parallel lists: a part goes into both at the same place, since the loop
    // below pairs them by index.
    std::vector<std::pair<std::string, Json>> parts;
    for (int i = 2; i <= 4; ++i)
        parts.push_back({"layer " + std::to_string(i), stageLayer(before, st)["children"][i]});
    std::vector<Json> now;
    for (int i = 2; i <= 4; ++i) now.push_back(stageLayer(during, st)["children"][i]);
    std::vector<std::string> images = {character("Char%d_Eyeball_r.png", n),
                                       character("Char%d_Eyeball_l.png", n)};
    for (auto& image : images) {
        parts.push_back({image, before.findImage(image)});
        now.push_back(during.findImage(image));
    }
    parts.push_back({"lips", imagePrefix(before, character("Char%d_Lips", n))});
    now.push_back(imagePrefix(during, character("Char%d_Lips", n)));

    const bool frog = n == 2 || n == 4;
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string& what = parts[i].first;
        // images[1] is the left eyeball. In profile it is parked far outside the window and stays;
        // a frog's lips stay at their place on the face layer, which carries them. So character 1
        // moves everything here but the left eyeball, and character 2 everything but the lips.
        const bool moves = !c.expressionFirst && !(what == images[1] && !frog) && !(what == "lips" && frog);
        Point was = position(parts[i].second), is = position(now[i]);
        if (moves)
            EXPECT_FALSE(near(is, was, 0.05)) << what << " follows the finger";
        else
            EXPECT_TRUE(near(is, was, 1e-3)) << what;
    }
    if (!c.expressionFirst) {
        // The touch's start glides the three layers from their rest (0, 0) by finger x factor.
        const double frogGlide[3] = {0.01, 0.01, 0.02};
        // The expected place is the first point times a factor: a finger at (200, 300) and 0.01
        // give (2, 3). The frogs have fixed factors, the profiles those of the stage.
        Json glided = stageLayer(run.dump("glided"), st);
        for (int i = 0; i < 3; ++i) {
            const double k = frog ? frogGlide[i] : st.glide[i];
            EXPECT_TRUE(
                near(position(glided["children"][i + 2]), {finger.first * k, finger.second * k}, 1e-3))
                << "layer " << i + 2;
        }
        // The face layer, set at once by the move: rest (0, 0) + finger x factor.
        const double k = frog ? 0.01 : 0.005;
        EXPECT_TRUE(near(position(now[0]), {further.first * k, further.second * k}, 1e-3));
    }
}

INSTANTIATE_TEST_SUITE_P(Stage, StageFollow,
                         ::testing::Combine(::testing::ValuesIn(kStages),
                                            ::testing::Values(FollowCase{"profile_normal", 1, false},
                                                              FollowCase{"profile_hit", 1, true},
                                                              FollowCase{"frog_normal", 2, false},
                                                              FollowCase{"frog_hit", 2, true})),
                         [](const auto& info) { return onStageName(info, std::get<1>(info.param).name); });

// Rest points (layout units) as the stage places the parts.
struct Rest {
    // An empty pair in a row is a point that EveryPartRestsOnItsPoint does not read for that
    // character, such as the left eye of character 3.
    Point ear1, ear2, face, hair, whiteL, whiteR, ballL, ballR, lidL, lidR, lips;
    // gear1 is the goggles of characters 1, 2 and 4 but the cap of character 3; cap is read for
    // character 2 only.
    Point body, overlay, gear1, gear2, cap;
};
// One row of rest points a line.
// clang-format off
const Rest kRest[4] = {
    {{537, 450}, {536, 460}, {350, 317}, {421, 664}, {297, 510}, {451, 604}, {295, 512}, {441, 598}, {294, 521},
     {445, 594}, {281, 363}, {350, 317}, {}, {176, 439}, {347, 315}, {}},
    {{541, 512}, {536, 523}, {377, 589}, {423, 488}, {234, 661}, {456, 675}, {232, 673}, {454, 695}, {231, 655},
     {450, 687}, {343, 468}, {427, 202}, {372, 573}, {232, 617}, {397, 597}, {378, 840}},
    {{558, 390}, {545, 399}, {325, 382}, {433, 408}, {}, {462, 563}, {}, {448, 568}, {}, {461, 575}, {302, 322},
     {339, 365}, {}, {467, 790}, {}, {}},
    {{541, 499}, {532, 502}, {331, 550}, {353, 736}, {177, 634}, {445, 683}, {184, 650}, {449, 695}, {194, 636},
     {445, 687}, {296, 457}, {419, 192}, {338, 542}, {200, 608}, {378, 591}, {}},
};
// clang-format on

class StageRig : public ::testing::TestWithParam<OnStage<int>> {};

// Builds the list of parts the character should have, then looks each one up in a single dump.
// Breathing does not disturb the numbers: it scales the layers, while the parts keep their own
// position and scale.
TEST_P(StageRig, EveryPartRestsOnItsPoint) {
    const StageCase& st = std::get<0>(GetParam());
    const int n = std::get<1>(GetParam());
    const std::string shot = outputFile(std::string(st.shots) + "_character" + std::to_string(n) + ".png");
    GameRun run = play(toStage(st, n) + "wait 1\ndump d\nscreenshot " + shot + "\n");
    ASSERT_EQ(run.status, 0) << run;
    Json d = run.dump("d");
    Json stage = stageLayer(d, st);
    const Rest& r = kRest[n - 1];
    const bool frog = n == 2 || n == 4;

    struct Part {
        std::string image;
        int layer;  // 1 body, 2 face, 3 hair, 4 front
        int z;
        Point rest;
        double sx, sy;
    };
    // Large parts are stretched by a separate factor for each axis, eyes and lips by kU on both.
    const double cs[2] = {kSX, kSY};
    // A stage's earScale above 0 replaces both factors by earScale * kSX, so the ears keep their
    // proportions; 0 leaves them stretched like the other large parts.
    const double ear[2] = {st.earScale > 0 ? st.earScale * kSX : kSX,
                           st.earScale > 0 ? st.earScale * kSX : kSY};
    // The second ear uses character 1's image for every character, and its place comes from
    // ear2Away where the stage has such a table. The lips lie on the face layer of a frog but, in
    // profile, on the body layer at z 10.
    std::vector<Part> parts = {
        {character("character%d_body.png", n), 1, 0, r.body, cs[0], cs[1]},
        {character("character%d_right_ear1.png", n), 4, 4, r.ear1, ear[0], ear[1]},
        {"character1_right_ear3.png", 4, 5, st.ear2Away ? st.ear2Away[n - 1] : r.ear2, ear[0], ear[1]},
        {character("Char%d_Face.png", n), 2, 0, r.face, cs[0], cs[1]},
        {character("Char%d_Hair.png", n), 3, 0, r.hair, cs[0], cs[1]},
        {character("Char%d_Eye_White_Part_R.png", n), 4, 0, r.whiteR, kU, kU},
        {character("Char%d_Eyeball_r.png", n), 4, 0, r.ballR, kU, kU},
        {character("Char%d_EyeClose5_R.png", n), 4, 0, r.lidR, kU, kU},
        {character("Char%d_Lips14.png", n), frog ? 2 : 1, frog ? 0 : 10, r.lips, kU, kU},
    };
    // A frog shows both eyes: the left one lies on the face layer, the right one on the front
    // layer. Its goggles are split between the same two layers.
    if (frog) {
        parts.push_back({character("Char%d_Face1.png", n), 2, 10, r.overlay, cs[0], cs[1]});
        parts.push_back({character("Char%d_Eye_White_Part_L.png", n), 2, 0, r.whiteL, kU, kU});
        parts.push_back({character("Char%d_Eyeball_l.png", n), 2, 0, r.ballL, kU, kU});
        parts.push_back({character("Char%d_EyeClose5_L.png", n), 2, 0, r.lidL, kU, kU});
        parts.push_back({character("Char%d_Goggles.png", n), 2, 0, r.gear1, cs[0], cs[1]});
        parts.push_back({character("Char%d_Goggles1.png", n), 4, 3, r.gear2, cs[0], cs[1]});
    }
    if (n == 1) {
        parts.push_back({"Char1_Goggles.png", 2, 20, r.gear1, cs[0], cs[1]});
        parts.push_back({"Char1_Goggles1.png", 4, 0, r.gear2, cs[0], cs[1]});
    }
    if (n == 2) parts.push_back({"char2_cap_1.png", 3, 0, r.cap, cs[0], cs[1]});
    if (n == 3) parts.push_back({"char3_cap.png", 3, 20, r.gear1, cs[0], cs[1]});

    for (const Part& p : parts) {
        Json layer = stage["children"][p.layer];
        // Searching the one layer, not the whole dump, makes a part on the wrong layer count as
        // missing.
        Json node = layer.findNode([&](const Json& j) { return j["image"].string() == p.image; });
        ASSERT_TRUE(node) << p.image << " on layer " << p.layer << "\n" << layer;
        // A point far outside the window is as exact as a float that large.
        const Point want = canvas(p.rest.first, p.rest.second);
        // The two limits meet at a coordinate of 1000: below it 1e-3 holds, while one of
        // 10,000,000 is allowed 10 units.
        const double tolerance =
            std::max(1e-3, 1e-6 * std::max(std::fabs(want.first), std::fabs(want.second)));
        EXPECT_TRUE(near(position(node), want, tolerance)) << p.image;
        EXPECT_EQ(node["z"].integer(), p.z) << p.image;
        EXPECT_NEAR(node["scale"][0].number(), p.sx, 1e-4) << p.image;
        EXPECT_NEAR(node["scale"][1].number(), p.sy, 1e-4) << p.image;
        EXPECT_TRUE(node["visible"].boolean()) << p.image;
    }
    // A node is placed by its anchor and turns about it, so with another anchor the same rest
    // point would put the ear elsewhere.
    for (const char* ear : {"character%d_right_ear1.png", "character1_right_ear3.png"}) {
        Json e = d.findImage(character(ear, n));
        EXPECT_NEAR(e["anchor"][0].number(), 0.2, 1e-6);
        EXPECT_NEAR(e["anchor"][1].number(), 0.2, 1e-6);
    }
    if (!frog) {
        // In profile: the left eye is built but stays far outside the window.
        for (const char* image :
             {"Char%d_Eye_White_Part_L.png", "Char%d_Eyeball_l.png", "Char%d_EyeClose2_L.png"}) {
            Json part = d.findImage(character(image, n));
            ASSERT_TRUE(part) << image;
            EXPECT_GT(part["world"][1].number(), 1e6) << image;
        }
    }
    EXPECT_TRUE(std::filesystem::exists(shot));
}

INSTANTIATE_TEST_SUITE_P(Stage, StageRig,
                         ::testing::Combine(::testing::ValuesIn(kStages), ::testing::Values(1, 2, 3, 4)),
                         [](const auto& info) {
                             return onStageName(info, "character" + std::to_string(std::get<1>(info.param)));
                         });

// Runs for the profile characters alone, as a frog's left eye is in view and its eyeball follows
// the finger.
class StageProfile : public ::testing::TestWithParam<OnStage<int>> {};

TEST_P(StageProfile, LeftEyeNeverMovesThroughTheIdleFaces) {
    const StageCase& st = std::get<0>(GetParam());
    const int n = std::get<1>(GetParam());
    // Dumps every 0.35 s through 45 s of idle faces, with a drag on the face, a double tap and a
    // look at the food now and then.
    // The faces are drawn at random, and every stage and character draws differently on its way
    // there: each run uses a seed whose draws show every face within it.
    const int samples = 130;
    // The comparison gives 0 for character 1 and 1 for character 3, the two entries of the stage's
    // seeds.
    const char* profileSeed = st.profileSeed[n == 3];
    const std::vector<std::string> seed =
        *profileSeed ? std::vector<std::string>{"--seed", profileSeed} : std::vector<std::string>{};
    std::string script = toStage(st, n);
    for (int i = 0; i < samples; ++i) {
        script += "wait 0.35\ndump -\n";
        if (i == 20 || i == 100) script += "drag 100 200 250 380 0.4 8\n";
        if (i == 40) script += doubleTapAt(kOnFace);
        if (i == 70) script += tapAt(foodButton(st)) + "wait 1.5\n" + tapAt(kCloseMark);
    }
    GameRun run = play(script, seed);
    ASSERT_EQ(run.status, 0) << run;
    std::vector<Json> dumps = run.stdoutDumps();
    ASSERT_EQ(dumps.size(), size_t(samples));

    std::set<std::string> faces;
    for (auto& l : run.lines("sound"))
        if (l.detail.rfind("play ", 0) == 0) faces.insert(l.detail.substr(5, l.detail.find(" id=") - 5));
    // A face that did not come up would leave the left eye unchecked for it, so each clip must
    // have played.
    for (const char* clip : {"Happy.m4a", "SAD.m4a", "tired.m4a", "hit.m4a", "oi.m4a", "Eye Blink.m4a",
                             "Confused.m4a", "double eye blink.m4a"})
        EXPECT_TRUE(faces.count(clip)) << clip << " did not come up; the run proves less than it should";

    const std::string left[3] = {character("Char%d_Eye_White_Part_L.png", n),
                                 character("Char%d_Eyeball_l.png", n),
                                 character("Char%d_EyeClose2_L.png", n)};
    const Json first = dumps.front();
    for (const std::string& image : left) {
        Json start = first.findImage(image);
        ASSERT_TRUE(start) << image;
        for (size_t i = 0; i < dumps.size(); ++i) {
            Json part = dumps[i].findImage(image);
            ASSERT_TRUE(part) << image << " changed its image by dump " << i;
            // Text is compared, not numbers: no tolerance applies, and the slightest printed
            // difference counts.
            EXPECT_EQ(part["position"].text(), start["position"].text()) << image << " dump " << i;
            EXPECT_EQ(part["scale"].text(), start["scale"].text()) << image << " dump " << i;
            EXPECT_EQ(part["visible"].boolean(), start["visible"].boolean()) << image << " dump " << i;
            // An action that has started but not yet changed anything would pass the lines above.
            EXPECT_EQ(part["actions"].integer(), 0) << image << " dump " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Stage, StageProfile,
                         ::testing::Combine(::testing::ValuesIn(kStages), ::testing::Values(1, 3)),
                         [](const auto& info) {
                             return onStageName(info, "character" + std::to_string(std::get<1>(info.param)));
                         });

}  // namespace
