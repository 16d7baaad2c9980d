// Particle files, emission over simulated time, position types and determinism, checked through
// the quads a recording device receives (no GL).
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../common/HostilePlists.h"
#include "render_fake_device.h"
#include "sprig/FileUtils.h"
#include "sprig/Log.h"
#include "sprig/Particles.h"
#include "sprig/Platform.h"
#include "sprig/Renderer.h"

namespace sprig {
namespace {

namespace fs = std::filesystem;
using test::FakeDevice;

// Checks particle systems from the outside, by their parsed settings, particle counts, log lines
// and the vertices they submit for drawing. The helpers build property lists and an embedded
// picture in memory, and the fixture writes them to a temporary asset folder, from which
// ParticleSystem::create loads them. Each test then steps update with fixed time slices and reads
// the result back through the recording device as one centre per quad. Tests share the
// process-wide file, log, platform and renderer singletons, so the fixture must set them up before
// a system is created and release them in order afterwards.
constexpr float kFrame = 1.0f / 60.0f;

// Turns each group of three bytes into four characters of six bits. A short last group is filled
// with zero bits and marked with '=': one leftover byte gives two characters and "==", two give
// three and "=". Empty input gives an empty string.
std::string base64(const std::vector<uint8_t>& in) {
    static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < in.size(); i += 3) {
        uint32_t v = uint32_t(in[i]) << 16;
        if (i + 1 < in.size()) v |= uint32_t(in[i + 1]) << 8;
        if (i + 2 < in.size()) v |= in[i + 2];
        out += abc[(v >> 18) & 63];
        out += abc[(v >> 12) & 63];
        out += i + 1 < in.size() ? abc[(v >> 6) & 63] : '=';
        out += i + 2 < in.size() ? abc[v & 63] : '=';
        // The length tested includes the line breaks already added. The first break comes after 76
        // characters and makes the length 78; the next comes at 230, which is 152 characters
        // further on. A break can only fall between groups of four.
        if (out.size() % 77 == 76) out += "\n\t";  // files wrap their base64 text
    }
    return out;
}

// Compresses in a single deflate call. This works because the output buffer has at least the size
// deflateBound gives for the whole input, so Z_FINISH can complete without a second round.
std::vector<uint8_t> gzip(const std::vector<uint8_t>& in) {
    z_stream s{};
    // 15 is the largest window, and adding 16 makes zlib write a gzip header and trailer instead
    // of its own. Without the 16 the bytes would be a zlib stream, not a gzip file.
    deflateInit2(&s, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    std::vector<uint8_t> out(deflateBound(&s, uLong(in.size())) + 32);
    s.next_in = const_cast<Bytef*>(in.data());
    s.avail_in = uInt(in.size());
    s.next_out = out.data();
    s.avail_out = uInt(out.size());
    deflate(&s, Z_FINISH);
    // The buffer was sized for the worst case; only the bytes really written may stay, or the
    // encoded text would end in padding. total_out has to be read before deflateEnd releases the
    // stream.
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Keys as the designer tools write them; values are XML elements.
std::string plistXml(const std::map<std::string, std::string>& entries) {
    // Values go in as they are, without escaping, so callers pass complete elements whose text
    // holds no '<' or '&'. The map writes the keys in sorted order, whatever order a test lists
    // them in.
    std::string s =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">\n<dict>\n";
    for (auto& [k, v] : entries) s += "\t<key>" + k + "</key>\n\t" + v + "\n";
    return s + "</dict>\n</plist>\n";
}

// std::to_string writes six decimals, so 0.75 becomes 0.750000, and anything finer is lost.
std::string real(double v) { return "<real>" + std::to_string(v) + "</real>"; }
std::string integer(long v) { return "<integer>" + std::to_string(v) + "</integer>"; }
std::string text(const std::string& v) { return "<string>" + v + "</string>"; }

// What a test compares for one drawn particle. The four corners are reduced to their mean, so size
// and rotation do not disturb a position check.
struct Quad {
    Vec2 centre;
    uint32_t tex;
    BlendFunc blend;
};

// Gives every test its own asset folder, an empty particle cache, a captured log and a renderer on
// a fake device. Tests that keep a system as a raw pointer rely on the autorelease pool, which is
// drained only in TearDown.
class Particles : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("sprig-particles-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        oldRoot = FileUtils::instance().assetRoot();
        FileUtils::instance().setAssetRoot(dir.string());
        EventLog::instance().resetAssetReports();
        EventLog::instance().setSink([this](const std::string& l) { log.push_back(l); });
        ParticleSystem::purgeCache();
        auto d = std::make_unique<FakeDevice>();
        // The raw pointer is taken before the device moves into the renderer, which owns it from
        // then on. It is valid only until TearDown resets the renderer.
        dev = d.get();
        renderer = std::make_unique<Renderer>(std::move(d));
        Renderer::setCurrent(renderer.get());
        // A fixed seed makes each test draw the same random numbers whichever tests ran before it.
        Platform::instance().seedRandom(1);
    }
    void TearDown() override {
        // The cache and the pooled objects are released while the renderer still exists, since
        // systems and their textures may be destroyed here.
        ParticleSystem::purgeCache();
        AutoreleasePool::instance().drain();
        renderer.reset();
        // The sink captures this fixture, so it has to be removed before the fixture is destroyed;
        // a later log line would otherwise call into a dead object.
        EventLog::instance().setSink(nullptr);
        FileUtils::instance().setAssetRoot(oldRoot);
        fs::remove_all(dir);
    }
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // next line loads it. Binary mode keeps zero bytes and line ends unchanged.
    void write(const std::string& name, const std::string& body) {
        std::ofstream(dir / name, std::ios::binary) << body;
    }
    // Counts the log lines that contain the text, not its occurrences: a line that holds it twice
    // counts once.
    int count(const std::string& needle) const {
        int n = 0;
        for (auto& l : log) n += l.find(needle) != std::string::npos;
        return n;
    }
    // Draws node (as a root at the origin) and returns its quads.
    std::vector<Quad> drawn(Node* node) {
        // The device keeps adding to its list, so draws from an earlier call must go first, or a
        // second look at the same node would return old quads too.
        dev->draws.clear();
        renderer->beginTarget(0, 0, 0, 320, 480, 320, 480);
        node->visit(*renderer, Affine{});
        renderer->endTarget();
        std::vector<Quad> out;
        // One draw can hold many particles. Its vertices are read in fours, each corner adding a
        // quarter to the centre, and an incomplete group at the end is ignored.
        for (auto& d : dev->draws)
            for (size_t i = 0; i + 3 < d.vertices.size(); i += 4) {
                Vec2 c;
                for (size_t k = 0; k < 4; ++k) c += Vec2{d.vertices[i + k].x, d.vertices[i + k].y} * 0.25f;
                out.push_back({c, d.tex, d.blend});
            }
        return out;
    }
    static void run(ParticleSystem* ps, float seconds) {
        // The number of steps is rounded, not cut off: 0.75 s is 45 frames even if the float
        // division lands slightly below 45.
        for (int i = 0, n = int(std::lround(seconds / kFrame)); i < n; ++i) ps->update(kFrame);
    }

    fs::path dir;
    std::string oldRoot;
    std::vector<std::string> log;
    FakeDevice* dev = nullptr;
    std::unique_ptr<Renderer> renderer;
};

ParticleConfig stillParticles(int max, float life) {
    ParticleConfig c;
    c.maxParticles = max;
    c.life = life;
    // A frame at this rate is worth about 16 particles (1000 / 60), plenty for the tests that ask
    // for one. Those that ask for 50 or 100 set the rate to 0 instead.
    c.emissionRate = 1000;  // all of them on the first frame
    c.startSize = 4;
    c.startColor = c.endColor = {1, 1, 1, 1};
    return c;
}

TEST_F(Particles, FileGivesBothEmitterKindsAndItsEmbeddedTexture) {
    // A 2 x 1 texture: opaque red, then half-transparent white.
    Image tex;
    tex.width = 2;
    tex.height = 1;
    tex.rgba = {255, 0, 0, 255, 255, 255, 255, 128};
    ASSERT_TRUE(tex.savePng((dir / "t.png").string(), true));
    // The picture is packed as it appears inside a particle file: PNG bytes, then gzip, then
    // base64 text.
    const std::string embedded = base64(gzip(readBytes(dir / "t.png")));
    // With the file gone, and "not-shipped.png" never written, the pixels checked below can only
    // come from the embedded data.
    fs::remove(dir / "t.png");

    std::map<std::string, std::string> common = {
        {"maxParticles", integer(40)},
        {"duration", integer(-1)},
        {"particleLifespan", real(0.75)},
        {"particleLifespanVariance", real(0.25)},
        {"angle", real(90)},
        {"angleVariance", real(10)},
        {"startParticleSize", real(32)},
        {"finishParticleSize", real(-1)},
        {"FinishParticleSizeVariance", real(3)},  // the case some tools write
        {"startColorRed", real(1)},
        {"startColorAlpha", text("0.5")},
        {"blendFuncSource", integer(770)},
        {"blendFuncDestination", integer(1)},
        {"sourcePositionx", real(12)},
        {"sourcePositiony", real(34)},
        {"sourcePositionVariancex", real(5)},
        {"textureFileName", text("not-shipped.png")},
        {"textureImageData", text(embedded)}};
    auto gravity = common;
    // insert leaves an existing key alone, so the keys added here must not be in the common set,
    // or their values would be dropped silently.
    gravity.insert({{"emitterType", integer(0)},
                    {"gravityx", real(3)},
                    {"gravityy", real(-200)},
                    {"speed", real(150)},
                    {"speedVariance", real(20)},
                    {"radialAcceleration", real(-7)},
                    {"tangentialAccelVariance", real(2)}});
    auto radius = common;
    radius.insert({{"emitterType", integer(1)},
                   {"maxRadius", real(60)},
                   {"maxRadiusVariance", real(4)},
                   {"minRadius", real(8)},
                   {"rotatePerSecond", real(-90)},
                   {"rotatePerSecondVariance", real(15)}});
    write("gravity.plist", plistXml(gravity));
    write("radius.plist", plistXml(radius));

    RefPtr<ParticleSystem> g = ParticleSystem::create("gravity.plist");
    RefPtr<ParticleSystem> r = ParticleSystem::create("radius.plist");
    for (ParticleSystem* ps : {g.get(), r.get()}) {
        SCOPED_TRACE(ps->fileName());
        const ParticleConfig& c = ps->config();
        EXPECT_EQ(c.maxParticles, 40);
        EXPECT_EQ(c.duration, ParticleConfig::kDurationInfinity);
        EXPECT_FLOAT_EQ(c.life, 0.75f);
        EXPECT_FLOAT_EQ(c.lifeVar, 0.25f);
        EXPECT_FLOAT_EQ(c.angle, 90);
        EXPECT_FLOAT_EQ(c.endSize, ParticleConfig::kSizeSameAsStart);
        EXPECT_FLOAT_EQ(c.endSizeVar, 3);
        // The file gives this value as a string element, not a number, and it must still be read
        // as 0.5.
        EXPECT_FLOAT_EQ(c.startColor.a, 0.5f);
        EXPECT_EQ(c.sourcePosition, Vec2(12, 34));
        EXPECT_EQ(ps->position(), Vec2(0, 0))
            << "the source is inside the system; its position is the game's";
        EXPECT_EQ(c.sourcePositionVar, Vec2(5, 0));
        EXPECT_EQ(c.blend, (BlendFunc{BlendFunc::SRC_ALPHA, BlendFunc::ONE}));
        // Premultiplied texture and colours: source alpha would apply alpha twice.
        EXPECT_EQ(ps->blendFunc(), (BlendFunc{BlendFunc::ONE, BlendFunc::ONE}));
        ASSERT_NE(ps->texture(), nullptr);
        const Image& img = ps->texture()->image();
        ASSERT_EQ(img.width, 2);
        ASSERT_EQ(img.height, 1);
        // The colour channels are multiplied by alpha: white at alpha 128 becomes 255 * 128 / 255
        // = 128, while the opaque red pixel stays as it was.
        EXPECT_EQ(std::vector<uint8_t>(img.rgba.begin(), img.rgba.end()),
                  (std::vector<uint8_t>{255, 0, 0, 255, 128, 128, 128, 128}));
        EXPECT_TRUE(ps->isActive());
        NodeDescription d;
        ps->describe(d);
        EXPECT_EQ(d.image, ps->fileName()) << "the dump names the file as the game asked for it";
    }
    EXPECT_EQ(g->config().mode, EmitterMode::Gravity);
    EXPECT_EQ(g->config().gravity, Vec2(3, -200));
    EXPECT_FLOAT_EQ(g->config().speed, 150);
    EXPECT_FLOAT_EQ(g->config().radialAccel, -7);
    EXPECT_FLOAT_EQ(g->config().tangentialAccelVar, 2);
    EXPECT_EQ(r->config().mode, EmitterMode::Radius);
    EXPECT_FLOAT_EQ(r->config().maxRadius, 60);
    EXPECT_FLOAT_EQ(r->config().maxRadiusVar, 4);
    EXPECT_FLOAT_EQ(r->config().minRadius, 8);
    EXPECT_FLOAT_EQ(r->config().rotatePerSecond, -90);
    // The embedded picture stands in for the missing file without a report.
    EXPECT_EQ(count("asset-missing"), 0);
}

TEST_F(Particles, DurationStopsEmissionAndLiveParticlesFinishTheirLives) {
    ParticleConfig c = stillParticles(100, 0.3f);
    c.emissionRate = 0;  // 100 / 0.3 s
    c.lifeVar = 0.1f;
    // The live count covers every system in the process, so the test compares with this starting
    // value and not with zero.
    const int before = ParticleSystem::liveParticleCount();
    RefPtr<Node> parent = Node::create();
    // This reference keeps the system alive after it removes itself from its parent, so its count
    // can still be read and it can be reset below.
    RefPtr<ParticleSystem> ps = ParticleSystem::createWithConfig(c);
    parent->addChild(ps.get());
    ps->setDuration(0.5f);
    ps->setAutoRemoveOnFinish(true);

    // Emits for 0.5 s of updates: frames 1..29 end before it, frame 30 reaches it.
    int peak = 0;
    for (int frame = 1; frame < 30; ++frame) {
        ps->update(kFrame);
        EXPECT_TRUE(ps->isActive()) << "frame " << frame;
        peak = std::max(peak, ps->particleCount());
    }
    EXPECT_GT(peak, 50);
    EXPECT_LE(peak, 100);
    ps->update(kFrame);
    EXPECT_FALSE(ps->isActive());
    ASSERT_GT(ps->particleCount(), 0) << "live particles outlast the emitter";

    // The 25 frames last about 0.417 s, longer than the longest possible life of 0.4 s. The loop
    // ends early once the system has left its parent.
    int last = ps->particleCount();
    // Lifespans are 0.3 ± 0.1 s.
    for (int frame = 0; frame < 25 && ps->parent(); ++frame) {
        ps->update(kFrame);
        EXPECT_LE(ps->particleCount(), last) << "nothing is emitted after the duration";
        last = ps->particleCount();
    }
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_EQ(ParticleSystem::liveParticleCount(), before);
    EXPECT_EQ(ps->parent(), nullptr) << "auto-removed once finished";
    EXPECT_TRUE(parent->children().empty());

    // A reset starts it again.
    ps->resetSystem();
    ps->update(kFrame);
    EXPECT_TRUE(ps->isActive());
    EXPECT_GT(ps->particleCount(), 0);
}

TEST_F(Particles, MissingOrBrokenFileGivesAnEmptySystemReportedOnce) {
    // One file breaks off inside an element; the next is well-formed, but its root is an array
    // where a dictionary is needed.
    write("broken.plist", "<?xml version=\"1.0\"?><plist><dict><key>maxParticles</key><integer>5");
    write("array.plist",
          "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><integer>1</integer></array></plist>");
    write("binary-junk.plist", std::string("bplist00\x01\x02\x03", 11));
    for (const char* name : {"missing.plist", "broken.plist", "array.plist", "binary-junk.plist"}) {
        SCOPED_TRACE(name);
        // The second round shows that a repeated request still gives an empty system but adds no
        // second report.
        for (int i = 0; i < 2; ++i) {
            ParticleSystem* ps = ParticleSystem::create(name);
            ASSERT_NE(ps, nullptr);
            EXPECT_EQ(ps->totalParticles(), 0);
            EXPECT_FALSE(ps->isActive());
            run(ps, 0.5f);
            EXPECT_EQ(ps->particleCount(), 0);
            EXPECT_TRUE(drawn(ps).empty());
            EXPECT_EQ(ps->fileName(), name);
        }
        EXPECT_EQ(count(std::string("asset-missing ") + name), 1);
    }
}

// Hostile files: nested far deeper, or far larger, than any particle file. The property-list
// library recurses per level and would overflow the stack; such files are refused before it sees
// them, with the reason in the log line, and the game gets an empty system.
using hostile::deepBinaryPlist;
using hostile::deepXmlPlist;

TEST_F(Particles, FilesBeyondAnyParticleFileAreRefusedBeforeTheyAreParsed) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // The filler alone is as long as the size limit, so the XML around it pushes the file over.
    // Half of it, used at the end of the test, fits.
    const std::string filler(ParticleConfig::kMaxFileBytes, 'x');
    const Case cases[] = {
        {"deep.plist", deepXmlPlist(50000), "nested"},
        {"deep-binary.plist", deepBinaryPlist(100000), "objects"},
        // 29 objects, 2^29 nodes once every reference is a node of its own.
        {"shared-binary.plist", hostile::sharedBinaryPlist(29), "nodes"},
        {"circular-binary.plist",
         hostile::binaryPlist({hostile::binaryArray({1}), hostile::binaryArray({0})}), "refer to themselves"},
        // Not quite the binary signature: read as XML, so judged as XML.
        {"deep-not-binary.plist", "bplist01" + deepXmlPlist(50000), "nested"},
        {"large.plist", plistXml({{"maxParticles", integer(5)}, {"padding", text(filler)}}), "larger than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleConfig parsed;
        std::string why;
        // The parser is asked directly first, which exposes the reason; the same bytes then go
        // through a file, to check the empty system and the log.
        EXPECT_FALSE(ParticleConfig::parse(c.bytes, parsed, &why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        write(c.name, c.bytes);
        ParticleSystem* ps = ParticleSystem::create(c.name);
        ASSERT_NE(ps, nullptr);
        EXPECT_EQ(ps->totalParticles(), 0);
        EXPECT_EQ(count(std::string("asset-missing ") + c.name), 1);
        int named = 0;
        for (auto& l : log)
            named += l.find(c.name) != std::string::npos && l.find(c.reason) != std::string::npos;
        EXPECT_EQ(named, 1) << "one log line names the file and says why";
    }
    // Within the limits, nesting, size and shared objects are no reason to refuse: an emitter
    // whose padding array shares its members 2^12 times over.
    {
        // Objects refer to each other by their index in this list, so the order matters: 0 is the
        // dictionary, 1 to 3 its keys and the number, 4 the first array. The explicit length is
        // needed because the bytes contain zeros, which would end a plain C string.
        std::vector<std::string> objects = {
            std::string("\xD2\x00\x01\x00\x02\x00\x03\x00\x04", 9),  // {maxParticles: 5, pad: [...]}
            std::string("\x5C") + "maxParticles", std::string("\x53") + "pad", std::string("\x10\x05", 2)};
        // These arrays take indexes 4 to 15, and each names the next one twice. The last refers to
        // 16, the empty array pushed after the loop, which is thus reached 4096 times from only 17
        // objects.
        for (uint16_t i = 0; i < 12; ++i)
            objects.push_back(hostile::binaryArray({uint16_t(5 + i), uint16_t(5 + i)}));
        objects.push_back(hostile::binaryArray({}));
        ParticleConfig shared;
        std::string why;
        EXPECT_TRUE(ParticleConfig::parse(hostile::binaryPlist(objects), shared, &why)) << why;
        EXPECT_EQ(shared.maxParticles, 5);
    }
    ParticleConfig parsed;
    EXPECT_TRUE(ParticleConfig::parse(
        plistXml({{"maxParticles", integer(5)}, {"padding", text(filler.substr(0, filler.size() / 2))}}),
        parsed));
    EXPECT_EQ(parsed.maxParticles, 5);
}

struct PositionCase {
    ParticlePositionType type;
    Vec2 expected;  // where the particle shows after both moves
};

class ParticlePositions : public Particles, public ::testing::WithParamInterface<PositionCase> {};

// The particle is emitted before anything moves, and all three types must show it at 110, the
// parent's 100 plus the system's 10. Only the two moves that follow tell the types apart.
TEST_P(ParticlePositions, LiveParticlesFollowTheirPositionType) {
    RefPtr<Node> parent = Node::create();
    parent->setPosition(100, 100);
    ParticleSystem* ps = ParticleSystem::createWithConfig(stillParticles(1, 10));
    ps->setPosition(10, 10);
    ps->setPositionType(GetParam().type);
    parent->addChild(ps);
    ps->update(kFrame);
    ASSERT_EQ(ps->particleCount(), 1);
    auto q = drawn(parent.get());
    ASSERT_EQ(q.size(), 1u);
    EXPECT_NEAR(q[0].centre.x, 110, 1e-3);
    EXPECT_NEAR(q[0].centre.y, 110, 1e-3);
    EXPECT_NE(q[0].tex, 0u) << "without a texture particles are soft dots, not solid boxes";
    EXPECT_TRUE(ps->drawsSoftDots());

    // The system moves by 20 and its parent by 100, different amounts, so the result shows which
    // move was followed: 110 is neither, 210 the parent's alone, 230 both. No update runs in
    // between, so the drawing alone must account for the moves.
    ps->setPosition(30, 10);
    parent->setPosition(200, 100);
    q = drawn(parent.get());
    ASSERT_EQ(q.size(), 1u);
    EXPECT_NEAR(q[0].centre.x, GetParam().expected.x, 1e-3);
    EXPECT_NEAR(q[0].centre.y, GetParam().expected.y, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Types, ParticlePositions,
                         ::testing::Values(PositionCase{ParticlePositionType::Free, {110, 110}},
                                           PositionCase{ParticlePositionType::Relative, {210, 110}},
                                           PositionCase{ParticlePositionType::Grouped, {230, 110}}));

TEST_F(Particles, GravityAndRadiusEmittersMoveTheirParticles) {
    {
        ParticleConfig c = stillParticles(1, 10);
        c.speed = 100;
        c.angle = 0;  // along +x
        c.gravity = {0, -60};
        ParticleSystem* ps = ParticleSystem::createWithConfig(c);
        // This update emits the particle and already moves it, which makes 61 steps with the 60
        // that follow. In step n the vertical speed is -n, so the height is -(1 + ... + 61) / 60,
        // about -31.52.
        ps->update(kFrame);
        run(ps, 1.0f);
        auto q = drawn(ps);
        ASSERT_EQ(q.size(), 1u);
        // 61 steps of 1/60 s, velocity updated before position.
        EXPECT_NEAR(q[0].centre.x, 100 * (1 + kFrame), 0.01);
        EXPECT_NEAR(q[0].centre.y, -30 * (1 + kFrame) * (1 + 2 * kFrame), 0.01);
    }
    {
        ParticleConfig c = stillParticles(1, 1);
        c.mode = EmitterMode::Radius;
        c.maxRadius = 50;
        c.minRadius = 10;
        c.rotatePerSecond = 90;
        c.sourcePosition = {5, 7};  // the circle's centre
        ParticleSystem* ps = ParticleSystem::createWithConfig(c);
        // A very short step emits the particle and hardly moves it: the radius shrinks by 40 *
        // 0.002 = 0.08 and the angle grows by 0.18 degrees, about 0.16 sideways, within the
        // tolerance of 0.2.
        ps->update(0.002f);
        auto q = drawn(ps);
        ASSERT_EQ(q.size(), 1u);
        EXPECT_NEAR(q[0].centre.x, 5 - 50, 0.2) << "angle 0 starts on the -x side at the outer radius";
        EXPECT_NEAR(q[0].centre.y, 7, 0.2);
        // Both steps add up to 0.5 s, half the life: the radius is 50 - 40 / 2 = 30 and the angle
        // 90 * 0.5 = 45 degrees.
        ps->update(0.498f);
        q = drawn(ps);
        ASSERT_EQ(q.size(), 1u);
        const Vec2 fromCentre = q[0].centre - Vec2{5, 7};
        EXPECT_NEAR(fromCentre.length(), 30, 0.01) << "halfway from maxRadius to minRadius";
        const float a = 45 * 3.14159265f / 180;
        EXPECT_NEAR(fromCentre.x, -30 * std::cos(a), 0.01);
        EXPECT_NEAR(fromCentre.y, -30 * std::sin(a), 0.01);
    }
}

TEST_F(Particles, SameSeedReplaysTheSameParticles) {
    ParticleConfig c = stillParticles(50, 1);
    c.emissionRate = 0;
    c.lifeVar = 0.5f;
    c.speed = 80;
    c.speedVar = 40;
    c.angleVar = 180;
    c.startSizeVar = 3;
    c.sourcePositionVar = {20, 20};
    auto runOnce = [&](uint32_t seed) {
        // The seed is set before the system is created, so that every random number the run uses
        // comes after it.
        Platform::instance().seedRandom(seed);
        ParticleSystem* ps = ParticleSystem::createWithConfig(c);
        run(ps, 0.75f);
        std::vector<float> xy;
        for (auto& q : drawn(ps)) xy.insert(xy.end(), {q.centre.x, q.centre.y});
        return xy;
    };
    auto a = runOnce(7), b = runOnce(7), other = runOnce(8);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    // A different seed must change the picture; otherwise the equality above would also hold for
    // emitters that ignore the random numbers.
    EXPECT_NE(a, other);
}

}  // namespace
}  // namespace sprig
