// The mixer, driven directly (no audio device): clips are handed in as decoded slots, so every
// output sample is known exactly. Test clips hold values a 16-bit sample stores exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <vector>

#include "../../engine/src/audio/sdl/AudioMixer.h"
#include "../../engine/src/audio/sdl/ClipLoader.h"

using sprig::AudioMixer;
using sprig::ClipSlot;

namespace {

// Plays short synthetic clips through a mixer and compares the returned samples with values worked
// out by hand. A helper builds each stereo slot, the test hands the mixer a raw pointer to it
// while keeping ownership, and mix pulls a block of frames that the assertions read. Commands such
// as play, stop and pause come first and are heard in the next block, so the order of commands and
// mix calls is the timeline of a test. Putting different sounds on the left and right channels
// lets one output show two sources separately. Block lengths are often multiples of the fade
// length, so that a fade has finished by the last frame.
constexpr int kFade = AudioMixer::kFadeFrames;

// The stored sample of v (-1..1, a multiple of 1/32768).
int16_t stored(float v) { return int16_t(std::lround(v * 32768.0f)); }

// A decoded stereo clip whose left channel is f(i) and right channel r(i).
template <class L, class R>
std::unique_ptr<ClipSlot> clipOf(int64_t frames, L left, R right) {
    auto slot = std::make_unique<ClipSlot>("test");
    for (int64_t i = 0; i < frames; ++i) {
        slot->pcm.samples.push_back(stored(left(i)));
        slot->pcm.samples.push_back(stored(right(i)));
    }
    slot->state.store(ClipSlot::State::Ready);
    return slot;
}

// A flat level makes wraps inaudible, so a change in the output can only come from gain, from
// voices starting or ending, or from clipping. Giving one channel 0 leaves it free for another
// clip.
std::unique_ptr<ClipSlot> constant(int64_t frames, float l, float r) {
    return clipOf(
        frames, [=](int64_t) { return l; }, [=](int64_t) { return r; });
}

// The ramp clip: left tells the position (modulo 2^15), right is 0. Values stay below 1.
float rampValue(int64_t i) { return float(i % 32768) / 32768.0f; }
std::unique_ptr<ClipSlot> ramp(int64_t frames) {
    return clipOf(frames, rampValue, [](int64_t) { return 0.0f; });
}

struct Output {
    // Samples are interleaved, left then right, so frame 3 sits at indices 6 and 7.
    std::vector<float> s;
    float left(size_t i) const { return s[2 * i]; }
    float right(size_t i) const { return s[2 * i + 1]; }
    size_t frames() const { return s.size() / 2; }
};

Output mix(AudioMixer& m, int frames) {
    Output o;
    o.s.assign(size_t(frames) * 2, 123.0f);  // mix must overwrite, not add to what is there
    m.mix(o.s.data(), frames);
    return o;
}

// Largest jump between neighbouring left samples: a click shows as a big one.
float largestStep(const Output& o) {
    // Only neighbours inside one Output are compared, so the action under test has to come before
    // the mix call that is measured.
    float worst = 0;
    for (size_t i = 1; i < o.frames(); ++i) worst = std::max(worst, std::fabs(o.left(i) - o.left(i - 1)));
    return worst;
}

TEST(AudioMixer, OneShotPlaysExactlyThenEnds) {
    AudioMixer m;
    auto clip = ramp(300);
    m.play(1, clip.get(), false);
    Output o = mix(m, 500);
    // Exact equality also shows that a new clip starts at full gain: a fade-in would scale the
    // first frames.
    for (size_t i = 0; i < 300; ++i) ASSERT_EQ(o.left(i), rampValue(int64_t(i))) << i;
    for (size_t i = 300; i < 500; ++i) ASSERT_EQ(o.left(i), 0.0f) << i;
    EXPECT_EQ(m.activeVoices(), 0);
}

// Mixed in blocks of awkward sizes so the wrap falls inside blocks, at their edges and across them.
TEST(AudioMixer, LoopWrapsExactly) {
    AudioMixer m;
    auto clip = ramp(100);
    m.play(1, clip.get(), true);
    size_t t = 0;
    // With a 100-frame clip, 37 + 63 ends exactly on the wrap, 100 is one whole loop, and 1 leaves
    // the position at frame 1. The 256 block then covers t = 201 to 456 and wraps twice, at 300
    // and 400.
    for (int block : {37, 63, 100, 1, 256, 999, 100}) {
        Output o = mix(m, block);
        for (size_t i = 0; i < o.frames(); ++i, ++t) ASSERT_EQ(o.left(i), rampValue(int64_t(t % 100))) << t;
    }
    EXPECT_EQ(m.activeVoices(), 1);
}

TEST(AudioMixer, StopByHandleFadesOnlyThatClip) {
    AudioMixer m;
    auto a = constant(50, 0.25f, 0.0f), b = constant(70, 0.0f, 0.125f);
    m.play(10, a.get(), true);
    m.play(11, b.get(), true);
    mix(m, 300);
    m.stop(10);
    m.stop(999);  // no such handle: nothing happens
    Output o = mix(m, 2 * kFade);
    // A linear fade from 0.25 to 0 over kFade frames moves 0.25 / kFade a frame; the extra 1e-6
    // allows for float rounding.
    EXPECT_LE(largestStep(o), 0.25f / kFade + 1e-6f) << "the stop clicks";
    EXPECT_EQ(o.left(size_t(kFade)), 0.0f);
    EXPECT_EQ(o.left(2 * size_t(kFade) - 1), 0.0f);
    for (size_t i = 0; i < o.frames(); ++i) ASSERT_EQ(o.right(i), 0.125f) << i;
    EXPECT_EQ(m.activeVoices(), 1);
}

TEST(AudioMixer, StopBeforeTheClipIsDecodedMeansItNeverPlays) {
    AudioMixer m;
    ClipSlot pending("later");
    m.play(5, &pending, false);
    EXPECT_EQ(mix(m, 64).left(0), 0.0f);
    EXPECT_EQ(m.activeVoices(), 1);  // waiting for its clip
    m.stop(5);
    mix(m, 64);
    pending.pcm.samples.assign(200, stored(0.5f));
    pending.state.store(ClipSlot::State::Ready);
    Output o = mix(m, 100);
    EXPECT_EQ(o.left(0), 0.0f);
    EXPECT_EQ(m.activeVoices(), 0);
}

TEST(AudioMixer, ClipStartsFromItsFirstFrameWhenTheDecodeFinishes) {
    AudioMixer m;
    ClipSlot pending("later");
    m.play(5, &pending, false);
    Output before = mix(m, 512);
    for (float v : before.s) ASSERT_EQ(v, 0.0f);
    pending.pcm = ramp(200)->pcm;
    pending.state.store(ClipSlot::State::Ready);
    Output o = mix(m, 300);
    for (size_t i = 0; i < 200; ++i) ASSERT_EQ(o.left(i), rampValue(int64_t(i))) << i;

    ClipSlot failed("broken");
    failed.state.store(ClipSlot::State::Failed);
    m.play(6, &failed, true);
    for (float v : mix(m, 256).s) ASSERT_EQ(v, 0.0f);
    EXPECT_EQ(m.activeVoices(), 0);
}

// Each row: what happens to a looping effect and to the music after an action, and whether the
// effect continues from where it was held.
struct AllCase {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*action)(AudioMixer&);
    bool effectAfter;  // the effect is heard once the action has settled
    bool musicAfter;
};

// GoogleTest finds this overload by argument type and prints the row's name in messages instead of
// its raw bytes.
void PrintTo(const AllCase& c, std::ostream* os) { *os << c.name; }

class AllEffects : public ::testing::TestWithParam<AllCase> {};

TEST_P(AllEffects, ActsOnEveryEffectAndLeavesTheMusic) {
    const AllCase& c = GetParam();
    AudioMixer m;
    auto fx1 = constant(64, 0.25f, 0.0f), fx2 = constant(80, 0.125f, 0.0f), music = constant(90, 0.0f, 0.5f);
    m.play(1, fx1.get(), true);
    m.play(2, fx2.get(), true);
    m.playMusic(music.get(), true);
    mix(m, 200);
    c.action(m);
    Output o = mix(m, 3 * kFade);
    // Both effects fade together, so the steepest allowed slope is that of their sum, 0.25 + 0.125
    // = 0.375.
    EXPECT_LE(largestStep(o), 0.375f / kFade + 1e-6f) << "clicks";
    size_t last = o.frames() - 1;
    EXPECT_EQ(o.left(last), c.effectAfter ? 0.375f : 0.0f);
    EXPECT_EQ(o.right(last), c.musicAfter ? 0.5f : 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, AllEffects,
    ::testing::Values(AllCase{"StopAll", [](AudioMixer& m) { m.stopAll(); }, false, true},
                      AllCase{"PauseAll", [](AudioMixer& m) { m.pauseAll(); }, false, true},
                      AllCase{"PauseThenResume",
                              [](AudioMixer& m) {
                                  m.pauseAll();
                                  m.resumeAll();
                              },
                              true, true},
                      AllCase{"StopAllThenResume",
                              [](AudioMixer& m) {
                                  // Stopping is final: the resume that follows must not revive the
                                  // effects, unlike the pause row above.
                                  m.stopAll();
                                  m.resumeAll();
                              },
                              false, true},
                      AllCase{"PauseMusic", [](AudioMixer& m) { m.pauseMusic(); }, true, false},
                      AllCase{"StopMusic", [](AudioMixer& m) { m.stopMusic(); }, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AudioMixer, PausedEffectResumesWhereItWasHeld) {
    AudioMixer m;
    auto clip = ramp(100000);
    m.play(1, clip.get(), false);
    mix(m, 1000);
    m.pauseAll();
    mix(m, kFade);  // the fade-out still moves through the clip
    // The fade has run out by now, so these 5000 frames are silent and must not move the clip
    // position.
    Output held = mix(m, 5000);
    for (float v : held.s) ASSERT_EQ(v, 0.0f);
    m.resumeAll();
    mix(m, kFade);
    Output o = mix(m, 10);
    // 1000 frames were played, then kFade during the fade-out and kFade during the fade-in; the
    // held frames add nothing.
    EXPECT_EQ(o.left(0), rampValue(1000 + 2 * kFade));
    m.resumeAll();  // resuming what plays changes nothing
    EXPECT_EQ(mix(m, 1).left(0), rampValue(1000 + 2 * kFade + 10));
}

TEST(AudioMixer, ResumeMusicContinuesIt) {
    AudioMixer m;
    auto music = ramp(100000);
    m.playMusic(music.get(), true);
    mix(m, 500);
    m.pauseMusic();
    // Only the first kFade of these frames advance the music; the other 1000 pass while it is
    // held, so they are absent from the expected position.
    mix(m, kFade + 1000);
    m.resumeMusic();
    mix(m, kFade);
    EXPECT_EQ(mix(m, 1).left(0), rampValue(500 + 2 * kFade));
}

TEST(AudioMixer, NewMusicReplacesTheOldWithoutAJump) {
    AudioMixer m;
    auto first = constant(100, 0.5f, 0.0f), second = constant(100, 0.0f, 0.25f);
    m.playMusic(first.get(), true);
    mix(m, 300);
    m.playMusic(second.get(), true);
    Output o = mix(m, 2 * kFade);
    EXPECT_LE(largestStep(o), 0.5f / kFade + 1e-6f);
    EXPECT_EQ(o.left(o.frames() - 1), 0.0f);
    // The new music is at full level from its first frame, so it overlaps the old one, which is
    // still fading out on the left.
    for (size_t i = 0; i < o.frames(); ++i) ASSERT_EQ(o.right(i), 0.25f) << i;
}

// Volume rows: which control, the new level, and what the effect (0.5 left) and music (0.5 right)
// settle at.
struct VolumeCase {
    const char* name;
    bool music;
    float volume;
    float effectLevel, musicLevel;
};

void PrintTo(const VolumeCase& c, std::ostream* os) { *os << c.name; }

class Volume : public ::testing::TestWithParam<VolumeCase> {};

TEST_P(Volume, AppliesToWhatIsPlayingWithoutAJump) {
    const VolumeCase& c = GetParam();
    AudioMixer m;
    auto fx = constant(100, 0.5f, 0.0f), music = constant(100, 0.0f, 0.5f);
    m.play(1, fx.get(), true);
    m.playMusic(music.get(), true);
    mix(m, 300);
    if (c.music)
        m.setMusicVolume(c.volume);
    else
        m.setEffectsVolume(c.volume);
    Output o = mix(m, 4 * kFade);
    // The largest change in the table is a mute, from 0.5 to 0, so a volume change may move no
    // faster than a full fade over kFade frames.
    EXPECT_LE(largestStep(o), 0.5f / kFade + 1e-6f);
    size_t last = o.frames() - 1;
    EXPECT_FLOAT_EQ(o.left(last), c.effectLevel);
    EXPECT_FLOAT_EQ(o.right(last), c.musicLevel);
}

// Volumes are clamped to the range 0 to 1: 7 leaves the effect at 0.5 and -1 silences the music.
// In between the level scales, as in 0.5 * 0.25 = 0.125 for MusicQuarter.
INSTANTIATE_TEST_SUITE_P(Levels, Volume,
                         ::testing::Values(VolumeCase{"EffectsHalf", false, 0.5f, 0.25f, 0.5f},
                                           VolumeCase{"EffectsMute", false, 0.0f, 0.0f, 0.5f},
                                           VolumeCase{"EffectsAboveOneIsOne", false, 7.0f, 0.5f, 0.5f},
                                           VolumeCase{"MusicQuarter", true, 0.25f, 0.5f, 0.125f},
                                           VolumeCase{"MusicMute", true, 0.0f, 0.5f, 0.0f},
                                           VolumeCase{"MusicNegativeIsMute", true, -1.0f, 0.5f, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AudioMixer, MutedMusicStartedLaterStaysSilent) {
    AudioMixer m;
    m.setMusicVolume(0.0f);
    auto music = constant(100, 0.5f, 0.5f);
    m.playMusic(music.get(), true);
    // Silence is required from the very first frame, so the gain must start at 0 rather than glide
    // down from 1. The loop keeps the whole temporary Output alive, not just its vector.
    for (float v : mix(m, 1000).s) ASSERT_EQ(v, 0.0f);
}

TEST(AudioMixer, LoudMixIsClippedNotWrapped) {
    AudioMixer m;
    // Two copies add up to 1.8 and -1.8, which must be held at 1 and -1.
    auto loud = constant(100, 0.9f, -0.9f);
    m.play(1, loud.get(), true);
    m.play(2, loud.get(), true);
    Output o = mix(m, 10);
    EXPECT_EQ(o.left(5), 1.0f);
    EXPECT_EQ(o.right(5), -1.0f);
}

TEST(AudioMixer, WhenEveryVoiceIsBusyTheOldestOneShotMakesRoom) {
    AudioMixer m;
    const float quiet = 1.0f / 1024;
    auto loop = constant(100, 0.0f, quiet), shot = constant(100000, quiet, 0.0f);
    m.play(1, loop.get(), true);  // the oldest, but a loop: kept
    for (uint32_t h = 2; h <= uint32_t(AudioMixer::kEffectVoices); ++h) m.play(h, shot.get(), false);
    mix(m, 10);
    EXPECT_EQ(m.activeVoices(), AudioMixer::kEffectVoices);
    m.play(100, shot.get(), false);  // steals handle 2, the oldest one-shot
    mix(m, 10);
    m.stop(2);  // already gone: must not touch the new clip
    Output o = mix(m, 10);
    EXPECT_EQ(m.activeVoices(), AudioMixer::kEffectVoices);
    EXPECT_FLOAT_EQ(o.right(9), quiet);
    EXPECT_NEAR(o.left(9), quiet * float(AudioMixer::kEffectVoices - 1), 1e-6f);
}

// A clip decoded from a mono file keeps one channel; the mixer hears it at full level on both
// sides, sample for sample what the same clip stored as stereo gives, on every path of the mix.
TEST(AudioMixer, AMonoClipSoundsOnBothSidesAsItsStereoCopy) {
    struct Case {
        const char* name;
        bool loop;
        float volume;   // effects volume set after the start (1: unchanged)
        int stopAfter;  // frames mixed before a stop (0: none)
    };
    const Case cases[] = {
        {"one shot", false, 1.0f, 0},
        {"looped across its end", true, 1.0f, 0},
        {"while the level ramps", false, 0.3f, 0},
        {"fading out on a stop", true, 1.0f, 300},
    };
    const int64_t frames = 700;
    auto wave = [](int64_t i) { return float((i * 37) % 2001 - 1000) / 1024.0f; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto stereo = clipOf(frames, wave, wave);
        auto mono = std::make_unique<ClipSlot>("mono");
        mono->pcm.channels = 1;
        for (int64_t i = 0; i < frames; ++i) mono->pcm.samples.push_back(stored(wave(i)));
        mono->state.store(ClipSlot::State::Ready);
        std::vector<Output> heard;
        for (ClipSlot* clip : {mono.get(), stereo.get()}) {
            AudioMixer m;
            m.play(1, clip, c.loop);
            Output o = mix(m, 100);
            if (c.volume != 1.0f) m.setEffectsVolume(c.volume);
            if (c.stopAfter) {
                Output more = mix(m, c.stopAfter - 100);
                o.s.insert(o.s.end(), more.s.begin(), more.s.end());
                m.stop(1);
            }
            Output rest = mix(m, 1000);
            o.s.insert(o.s.end(), rest.s.begin(), rest.s.end());
            heard.push_back(o);
        }
        ASSERT_EQ(heard[0].s, heard[1].s);
        for (size_t i = 0; i < heard[0].frames(); ++i) ASSERT_EQ(heard[0].left(i), heard[0].right(i)) << i;
        EXPECT_EQ(heard[0].left(3), wave(3)) << "the stored value, at full level";
    }
}

// More commands than the ring holds between two mixes all arrive, in order.
TEST(AudioMixer, CommandsBeyondTheRingArriveInOrder) {
    AudioMixer m;
    auto clip = constant(100, 0.25f, 0.0f);
    // Each handle sends a play and a stop, so 6 * kRingSize commands queue up before the first
    // mix. A stop overtaking its play would leave that loop sounding for good.
    const uint32_t n = 3 * AudioMixer::kRingSize;
    for (uint32_t h = 1; h <= n; ++h) {
        m.play(h, clip.get(), true);
        m.stop(h);
    }
    m.play(n + 1, clip.get(), true);
    Output o = mix(m, 2 * kFade);
    EXPECT_EQ(m.activeVoices(), 1);
    EXPECT_EQ(o.left(o.frames() - 1), 0.25f);
    m.stop(n + 1);  // the last one is the one playing
    mix(m, 2 * kFade);
    EXPECT_EQ(m.activeVoices(), 0);
}

}  // namespace
