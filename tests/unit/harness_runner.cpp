// The script runner against the real director: which frame each input reaches the game in,
// where drags put their moves, units, and how a run ends (status, quit, expect-scene, the
// director ending).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sprig/Application.h"
#include "sprig/Director.h"
#include "sprig/Harness.h"
#include "sprig/MessageBridge.h"
#include "sprig/Scene.h"

namespace {
std::vector<std::string>* g_events = nullptr;
uint64_t g_base = 0;

void record(const std::string& what) {
    char f[32];
    std::snprintf(f, sizeof f, "f%llu ",
                  (unsigned long long)(sprig::Director::instance().frameCount() - g_base));
    g_events->push_back(f + what);
}

std::string at(const char* what, int id, sprig::Vec2 p) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s %d %.9g,%.9g", what, id, double(p.x), double(p.y));
    return buf;
}
}  // namespace

// Records what reaches the game, stamped with the frame (counted from the start of the run).
class HarnessRunnerLayer : public sprig::Layer {
public:
    static HarnessRunnerLayer* create() { return sprig::createAutoreleased<HarnessRunnerLayer>(); }
    bool init() override {
        if (!Layer::init()) return false;
        setTouchEnabled(true);
        setKeypadEnabled(true);
        return true;
    }
    void touchesBegan(const sprig::TouchSet& s, sprig::TouchEvent*) override { each("down", s); }
    void touchesMoved(const sprig::TouchSet& s, sprig::TouchEvent*) override { each("move", s); }
    void touchesEnded(const sprig::TouchSet& s, sprig::TouchEvent*) override { each("up", s); }
    void touchesCancelled(const sprig::TouchSet& s, sprig::TouchEvent*) override { each("cancel", s); }
    void keyBackClicked() override { record("back"); }
    void onPing(sprig::Node*, void*) { record("ping"); }
    void endOnFrame2(float) {
        if (sprig::Director::instance().frameCount() - g_base == 2) sprig::Director::instance().end();
    }

private:
    void each(const char* what, const sprig::TouchSet& s) {
        for (sprig::Touch* t : s) record(at(what, t->id(), t->location()));
    }
};

namespace {

using namespace sprig;

class RecordingApp : public Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { record("background"); }
    void applicationWillEnterForeground() override { record("foreground"); }
};

struct Result {
    int status;
    uint64_t frames;
    std::vector<std::string> events;
};

class HarnessRunner : public ::testing::Test {
protected:
    void SetUp() override {
        g_events = &m_events;
        m_layer = HarnessRunnerLayer::create();
        Scene* s = Scene::create();
        s->addChild(m_layer);
        Director::instance().runWithScene(s);
    }
    void TearDown() override {
        Director::reset();
        g_events = nullptr;
    }

    Result play(const std::string& text) {
        std::string error;
        std::vector<Command> script = parseScript(text, "t.txt", error);
        EXPECT_EQ(error, "");
        Options opt;
        opt.headless = true;
        opt.script = "t.txt";
        m_events.clear();
        g_base = Director::instance().frameCount();
        int status = ScriptRunner(opt, m_app, std::move(script)).run();
        return {status, Director::instance().frameCount() - g_base, m_events};
    }

    std::vector<std::string> m_events;
    HarnessRunnerLayer* m_layer = nullptr;
    RecordingApp m_app;
};

using Events = std::vector<std::string>;

TEST_F(HarnessRunner, InputReachesTheGameInTheFrameAfterItsLine) {
    struct Case {
        const char* script;
        uint64_t frames;
        Events events;
    };
    const Case cases[] = {
        {"tap 100 200", 2, {"f1 down 0 100,200", "f2 up 0 100,200"}},
        // Lines without a frame between them share the next frame, in order.
        {"down 1 10 10\ndown 2 20 20\nframes 1\nmove 1 11 11\nup 2 20 20\nwait 0.05\ncancel 1\n",
         5,
         {"f1 down 1 10,10", "f1 down 2 20,20", "f2 move 1 11,11", "f2 up 2 20,20", "f5 cancel 1 11,11"}},
        // Input left at the end of the script still gets a frame, and a wait of 0 runs none.
        {"frames 2\nwait 0\nback", 3, {"f3 back"}},
        {"background\nframes 1\nforeground\nframes 1", 2, {"f1 background", "f2 foreground"}},
        {"units canvas\ntap 768 1024\nunits points\ntap 768 1024",
         4,
         {"f1 down 0 320,480", "f2 up 0 320,480", "f3 down 0 768,1024", "f4 up 0 768,1024"}},
        // A raw line before a tap joins the tap's first frame.
        {"down 3 1 1\ntap 5 5\nup 3 1 1",
         3,
         {"f1 down 3 1,1", "f1 down 0 5,5", "f2 up 0 5,5", "f3 up 3 1,1"}},
    };
    for (const Case& c : cases) {
        Result r = play(c.script);
        EXPECT_EQ(r.status, 0) << c.script;
        EXPECT_EQ(r.frames, c.frames) << c.script;
        EXPECT_EQ(r.events, c.events) << c.script;
    }
}

TEST_F(HarnessRunner, DragSpreadsItsMovesOverItsFrames) {
    struct Case {
        const char* script;
        uint64_t frames;
        Events events;
    };
    const Case cases[] = {
        // 0.05 s = 3 frames: one move a frame, the up with the last.
        {"drag 0 0 60 30 0.05",
         4,
         {"f1 down 0 0,0", "f2 move 0 20,10", "f3 move 0 40,20", "f4 move 0 60,30", "f4 up 0 60,30"}},
        // More moves than frames: move k in frame 1 + ceil(k * 3 / 6).
        {"drag 0 0 30 0 0.05 6",
         4,
         {"f1 down 0 0,0", "f2 move 0 5,0", "f2 move 0 10,0", "f3 move 0 15,0", "f3 move 0 20,0",
          "f4 move 0 25,0", "f4 move 0 30,0", "f4 up 0 30,0"}},
        // Fewer moves than frames: evenly spaced, the last one in the last frame.
        {"drag 0 0 30 0 0.1 2", 7, {"f1 down 0 0,0", "f4 move 0 15,0", "f7 move 0 30,0", "f7 up 0 30,0"}},
        // A drag of no time still moves once, in the frame after the down.
        {"drag 5 6 7 8 0", 2, {"f1 down 0 5,6", "f2 move 0 7,8", "f2 up 0 7,8"}},
        {"units canvas\ndrag 0 0 768 1024 0.0167 1",
         3,
         {"f1 down 0 0,0", "f3 move 0 320,480", "f3 up 0 320,480"}},
    };
    for (const Case& c : cases) {
        Result r = play(c.script);
        EXPECT_EQ(r.status, 0) << c.script;
        EXPECT_EQ(r.frames, c.frames) << c.script;
        EXPECT_EQ(r.events, c.events) << c.script;
    }
}

TEST_F(HarnessRunner, HostMessagesGoThroughTheBridge) {
    MessageBridge::instance().add("test", "Ping", callSelND(&HarnessRunnerLayer::onPing), m_layer);
    Result r = play("host {\"calling_method_name\": \"Ping\"}\nframes 3");
    MessageBridge::instance().removeGroup("test");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.frames, 3u);
    // Delivered in frame 1 as a call-function action, which (like every action started during a
    // frame) first runs in the next frame's action step.
    EXPECT_EQ(r.events, (Events{"f2 ping"}));
}

TEST_F(HarnessRunner, HowARunEnds) {
    // quit ends at once, skipping the rest.
    Result q = play("frames 2\nquit\nframes 10\ntap 1 1");
    EXPECT_EQ(q.status, 0);
    EXPECT_EQ(q.frames, 2u);

    // expect-scene compares with the running scene's game layer; a mismatch stops with status 1.
    Result ok = play("frames 1\nexpect-scene HarnessRunnerLayer\nframes 1");
    EXPECT_EQ(ok.status, 0);
    EXPECT_EQ(ok.frames, 2u);
    ::testing::internal::CaptureStderr();
    Result bad = play("frames 1\nexpect-scene HelloWorld\nframes 5");
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.frames, 1u);
    EXPECT_EQ(err,
              "t.txt:2: expect-scene: expected 'HelloWorld', the running scene is 'HarnessRunnerLayer'\n");

    // The game ending the director ends the run too.
    m_layer->schedule(schedSel(&HarnessRunnerLayer::endOnFrame2));
    Result ended = play("frames 10\ndump -");
    EXPECT_EQ(ended.status, 0);
    EXPECT_EQ(ended.frames, 2u);
}

TEST_F(HarnessRunner, ARecordedSessionReplaysEachEventInItsFrame) {
    char path[] = "/tmp/harness-record-XXXXXX";
    int fd = ::mkstemp(path);
    ASSERT_GE(fd, 0);
    ::close(fd);

    // A windowed session: input queued before some frames, several events in one frame, points
    // that are not round numbers.
    Director& d = Director::instance();
    ScriptRecorder rec;
    std::string error;
    ASSERT_TRUE(rec.open(path, "replay with --seed 3", error)) << error;
    m_events.clear();
    g_base = d.frameCount();
    auto frame = [&] {
        d.mainLoop(false);
        rec.frameDone();
    };
    frame();
    rec.touch(TouchPhase::Began, 0, {0.1f, 479.99f});
    d.queueTouch(TouchPhase::Began, 0, {0.1f, 479.99f});
    rec.touch(TouchPhase::Began, 1, {1.0f / 3, 2});
    d.queueTouch(TouchPhase::Began, 1, {1.0f / 3, 2});
    frame();
    frame();
    rec.touch(TouchPhase::Moved, 0, {100.123456f, 200});
    d.queueTouch(TouchPhase::Moved, 0, {100.123456f, 200});
    rec.touch(TouchPhase::Cancelled, 1, {});
    d.queueTouch(TouchPhase::Cancelled, 1, {});
    frame();
    rec.touch(TouchPhase::Ended, 0, {100.123456f, 200});
    d.queueTouch(TouchPhase::Ended, 0, {100.123456f, 200});
    rec.backKey();
    d.queueBackKey();
    frame();
    frame();
    rec.close();
    const Events original = m_events;
    ASSERT_EQ(original.size(), 6u);

    std::vector<Command> script;
    ASSERT_TRUE(loadScript(path, script, error)) << error;
    std::ifstream f(path);
    std::stringstream text;
    text << f.rdbuf();
    EXPECT_EQ(text.str().rfind("# replay with --seed 3\nframes 1\ndown 0 ", 0), 0u) << text.str();
    Result replay = play(text.str());
    EXPECT_EQ(replay.frames, 6u);
    EXPECT_EQ(replay.events, original);
    ::unlink(path);
}

TEST_F(HarnessRunner, DumpWritesAWholeDocumentToFileOrStdout) {
    char dir[] = "/tmp/harness-runner-XXXXXX";
    ASSERT_TRUE(::mkdtemp(dir));
    const std::string file = std::string(dir) + "/after.json";
    ::testing::internal::CaptureStdout();
    Result r = play("frames 3\ndump " + file + "\ndump -");
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(r.status, 0);
    std::ifstream f(file);
    std::stringstream ss;
    ss << f.rdbuf();
    EXPECT_EQ(ss.str(), out);  // same state, same text
    // t is the log's clock, which the director's frame count drives (it runs on across tests).
    ASSERT_EQ(out.rfind("{\"t\": ", 0), 0u) << out;
    double t = std::strtod(out.c_str() + 6, nullptr);
    EXPECT_DOUBLE_EQ(t, std::round(double(Director::instance().frameCount()) / 60 * 1000) / 1000);
    EXPECT_NE(out.find(", \"scene\": \"HarnessRunnerLayer\", \"root\": {\"type\": \"Scene\", "),
              std::string::npos)
        << out;
    EXPECT_EQ(out.back(), '\n');
    EXPECT_EQ(out.find('\n'), out.size() - 1);
    std::remove(file.c_str());
    ::rmdir(dir);
}

}  // namespace
