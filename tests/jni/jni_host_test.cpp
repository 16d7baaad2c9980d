// The host bridge over a real Java VM: the game's static calls reach the Java host by their exact
// names and signature, lookups that fail are skipped and leave nothing behind on the VM, and the
// host's messages reach the message bridge and run on the main thread.
//
// JNI allows one VM per process, so all tests share the one made on first use, and the binary is
// run twice: against the host classes, and (--classpath=DIR --host=without-show-more) against a
// host built without showMore under the same class path. -Xcheck:jni makes misuse of JNI fatal.
#include <gtest/gtest.h>
#include <jni.h>

#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "jni/JniHost.h"
#include "sprig/Director.h"
#include "sprig/Log.h"
#include "sprig/MessageBridge.h"
#include "sprig/Platform.h"
#include "sprig/Ref.h"
#include "sprig/Scene.h"

namespace {

// Class names use slashes, the form FindClass takes; the dotted spelling is one of the failing
// lookups tested below.
constexpr const char* kHost = "com/vendrik/mellowtusk/Mellowtusk";
// No parameters, returning the host class itself. JNI matches the return type too, so the same
// method name with "()V" is not found.
constexpr const char* kSig = "()Lcom/vendrik/mellowtusk/Mellowtusk;";
// A second Java class with near misses, such as an instance hideMore and a getInstance that
// throws. Its static int hits counts the calls that got through.
constexpr const char* kPartial = "com/vendrik/mellowtusk/test/PartialHost";

// Default values that main may replace from the command line. The class path is read once, when
// vm() first runs, so a later change has no effect.
std::string g_classPath = MT_JNI_CLASSPATH;
std::string g_host = "full";
// Null until vm() is first called, which is how main knows whether there is a VM to destroy.
JavaVM* g_vm = nullptr;

JavaVM* vm() {
    // The static initialiser runs once, so a failed creation is remembered as null and not tried
    // again.
    static JavaVM* shared = g_vm =
        sprig::createJavaVM(g_classPath, {"-Xcheck:jni", "-Xrs", "-XX:-UsePerfData"});
    return shared;
}

// GetEnv finds the environment of the calling thread and does not attach it, so this gives null on
// a thread the VM does not know. The pointer is valid only on the thread that asked for it.
JNIEnv* env() {
    JNIEnv* e = nullptr;
    if (!vm() || vm()->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6) != JNI_OK) return nullptr;
    return e;
}

// The test's own JNI calls: any exception is a failure of the test.
void noException(JNIEnv* e, const char* where) {
    // The exception is printed and cleared, since few JNI calls are allowed while one is pending;
    // the failure is recorded and the test goes on.
    if (!e->ExceptionCheck()) return;
    e->ExceptionDescribe();
    e->ExceptionClear();
    ADD_FAILURE() << "Java exception in " << where;
}

// NewString takes UTF-16 units and a length, so a lone surrogate or an embedded NUL reaches Java
// unchanged. The copy is needed because jchar and char16_t are different types.
jstring javaString(JNIEnv* e, const std::u16string& text) {
    std::vector<jchar> units(text.begin(), text.end());
    return e->NewString(units.data(), jsize(units.size()));
}

// Asks the Java class for the names of the calls it recorded, in order. The tests count on each
// take starting a new list, and on a failed lookup giving an empty one after noException has
// failed the test.
std::vector<std::string> takeCalls(const char* cls) {
    JNIEnv* e = env();
    std::vector<std::string> calls;
    jclass c = e->FindClass(cls);
    noException(e, "FindClass");
    if (!c) return calls;
    jmethodID m = e->GetStaticMethodID(c, "takeCalls", "()[Ljava/lang/String;");
    noException(e, "GetStaticMethodID takeCalls");
    auto list = m ? static_cast<jobjectArray>(e->CallStaticObjectMethod(c, m)) : nullptr;
    noException(e, "takeCalls");
    for (jsize i = 0; list && i < e->GetArrayLength(list); ++i) {
        auto s = static_cast<jstring>(e->GetObjectArrayElement(list, i));
        const char* utf = e->GetStringUTFChars(s, nullptr);
        calls.emplace_back(utf);
        e->ReleaseStringUTFChars(s, utf);
        // Native code called from main has no Java frame that would free local references on
        // return, so each element's reference is dropped here before the next is fetched.
        e->DeleteLocalRef(s);
    }
    if (list) e->DeleteLocalRef(list);
    e->DeleteLocalRef(c);
    return calls;
}

// The class and its static int field must exist, because each lookup's result goes straight into
// the next call.
int staticInt(const char* cls, const char* field) {
    JNIEnv* e = env();
    jclass c = e->FindClass(cls);
    jfieldID f = e->GetStaticFieldID(c, field, "I");
    int v = e->GetStaticIntField(c, f);
    noException(e, field);
    e->DeleteLocalRef(c);
    return v;
}

// activeCount covers the calling thread's group and its subgroups, so a native thread attached to
// the main group counts until it detaches.
int javaActiveThreads() {
    JNIEnv* e = env();
    jclass c = e->FindClass("java/lang/Thread");
    jmethodID m = e->GetStaticMethodID(c, "activeCount", "()I");
    int n = e->CallStaticIntMethod(c, m);
    noException(e, "Thread.activeCount");
    e->DeleteLocalRef(c);
    return n;
}

// Calls a static void method with one String argument (null for nullopt).
void sendString(const char* cls, const char* method, const std::optional<std::u16string>& text) {
    JNIEnv* e = env();
    jclass c = e->FindClass(cls);
    jmethodID m = e->GetStaticMethodID(c, method, "(Ljava/lang/String;)V");
    // nullopt becomes a null reference, so the Java method receives null and not an empty string.
    jstring s = text ? javaString(e, *text) : nullptr;
    e->CallStaticVoidMethod(c, m, s);
    noException(e, method);
    if (s) e->DeleteLocalRef(s);
    e->DeleteLocalRef(c);
}

bool messageMethodBound() {
    // Bound at the first call and remembered for the whole process, so later tests see the same
    // outcome without registering again.
    static const bool bound = sprig::registerMessageNative(vm(), kHost, "sendToGame");
    return bound;
}

// Fixture for both hosts: every test that gets through SetUp has a new bridge over the shared VM,
// its own list of log lines and a capture of standard output that TearDown searches for VM
// warnings.
class JniTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Making the VM before the capture starts keeps its start-up output out of the text
        // searched in TearDown.
        ASSERT_NE(vm(), nullptr) << "no Java VM for " << g_classPath;
        // The VM reports misuse of JNI (-Xcheck:jni) on its standard output.
        ::testing::internal::CaptureStdout();
        // TearDown also runs when a derived SetUp skipped or the assertion above failed; this flag
        // keeps it from ending a capture that was never started.
        m_capturing = true;
        // The sink holds a pointer to this fixture, so TearDown has to remove it before the
        // fixture is destroyed.
        sprig::EventLog::instance().setSink([this](const std::string& line) { m_log.push_back(line); });
        sprig::Platform::instance().setHost(sprig::createJniHostBridge(vm()));
        m_bridge = sprig::Platform::instance().host();
        // Throws away calls recorded by earlier tests, so that each test can compare the whole
        // list.
        takeCalls(kHost);
    }
    void TearDown() override {
        sprig::Platform::instance().setHost(nullptr);
        sprig::EventLog::instance().setSink(nullptr);
        if (JNIEnv* e = env()) {
            EXPECT_FALSE(e->ExceptionCheck()) << "an exception was left pending";
        }
        if (!m_capturing) return;
        const std::string out = ::testing::internal::GetCapturedStdout();
        // The capture swallowed this output, so it is printed again for whoever reads the test
        // run.
        std::fputs(out.c_str(), stdout);
        EXPECT_EQ(out.find("WARNING"), std::string::npos) << "the VM warned about the use of JNI";
    }
    // Counts lines, not occurrences: each line adds 0 or 1 however often it contains the text.
    int linesWith(const std::string& part) const {
        int n = 0;
        for (const std::string& line : m_log) n += line.find(part) != std::string::npos;
        return n;
    }

    std::vector<std::string> m_log;
    // Borrowed from Platform; not to be used once TearDown has set the host to null.
    sprig::HostBridge* m_bridge = nullptr;
    bool m_capturing = false;
};

class JniHost : public JniTest {
protected:
    void SetUp() override {
        // The skip returns before the base SetUp, so there is no capture and m_bridge stays null.
        if (g_host != "full") GTEST_SKIP() << "runs against the full host";
        JniTest::SetUp();
    }
};

TEST_F(JniHost, CallsReachTheHostByTheirExactNameAndSignature) {
    const std::vector<std::string> names{"mainScreenTrue", "showMore", "mainScreenFalse", "hideMore",
                                         "getInstance"};
    for (const std::string& name : names) {
        EXPECT_TRUE(m_bridge->hasStaticMethod(kHost, name, kSig)) << name;
        EXPECT_TRUE(sprig::callHostStatic(kHost, name, kSig)) << name;
        // Exactly one line for the pair of calls above: the query must not log a host call, only
        // the call itself.
        EXPECT_EQ(linesWith("host " + name), 1) << name;
    }
    // Compares order as well as content, so a call that arrived twice or out of turn fails here.
    EXPECT_EQ(takeCalls(kHost), names);
    EXPECT_EQ(linesWith("JNI:"), 0);
}

TEST_F(JniHost, ALookupThatFailsCallsNothingAndLeavesNoException) {
    using std::string;
    struct Case {
        string cls, method, sig;
        const char* what;
    };
    // Strings with a NUL need an explicit length, or the constructor would stop at the NUL and
    // leave a valid name. "showMore" is 8 characters, the NUL 1 and "Lost" 4, which makes 13.
    const Case cases[] = {
        {kHost, "showMore", "()V", "another return type"},
        {kHost, "showMore", "()Ljava/lang/Object;", "a wider return type"},
        {kHost, "showMore", "()Lcom/vendrik/mellowtusk/Mellowtusk", "a signature cut short"},
        {kHost, "showMore", "", "no signature"},
        {kHost, "showMore", "()", "no return type"},
        {kHost, "ShowMore", kSig, "another case"},
        {kHost, "isMainScreen", "()Z", "an instance method"},
        {kHost, "sendToGame", "(Ljava/lang/String;)V", "a method that takes a parameter"},
        {kHost, string("showMore\0Lost", 13), kSig, "a NUL in the method name"},
        {string("com/vendrik/mellowtusk/Mellowtusk\0x", 35), "showMore", kSig, "a NUL in the class path"},
        {kHost, "showMore", string("()Lcom/vendrik/mellowtusk/Mellowtusk;\0", 38), "a NUL in the signature"},
        {kHost, "show\xff", kSig, "a name that is not UTF-8"},
        {"com/vendrik/mellowtusk/Absent", "showMore", kSig, "no such class"},
        {"com.vendrik.mellowtusk.Mellowtusk", "showMore", kSig, "a class name with dots"},
        {"", "showMore", kSig, "an empty class path"},
        {kPartial, "showMore", kSig, "a static method of another type"},
        {kPartial, "hideMore", kSig, "an instance method of the right type"},
        {kPartial, "mainScreenFalse", kSig, "a host without the method"},
        {"com/vendrik/mellowtusk/test/BrokenHost", "mainScreenTrue", kSig, "a class that cannot initialise"},
    };
    // Taken as a baseline because the counter lives in the Java class and outlasts a single test.
    const int hitsBefore = staticInt(kPartial, "hits");
    for (const Case& c : cases) {
        const size_t logBefore = m_log.size();
        // The second round repeats a lookup already known to fail. Two rounds of two calls ask
        // four times, yet only one log line may appear.
        for (int round = 0; round < 2; ++round) {
            EXPECT_FALSE(m_bridge->hasStaticMethod(c.cls, c.method, c.sig)) << c.what;
            EXPECT_FALSE(m_bridge->callStaticMethod(c.cls, c.method, c.sig)) << c.what;
            EXPECT_FALSE(env()->ExceptionCheck()) << c.what;
        }
        // Fatal on purpose: the next line reads m_log.back(), which needs a line to be there.
        ASSERT_EQ(m_log.size(), logBefore + 1) << c.what << ": logged once";
        EXPECT_NE(m_log.back().find("JNI: the host has no static method"), std::string::npos) << m_log.back();
    }
    EXPECT_EQ(takeCalls(kHost), std::vector<std::string>{});
    EXPECT_EQ(staticInt(kPartial, "hits"), hitsBefore);
}

TEST_F(JniHost, AnExceptionFromTheHostIsCaughtAndLoggedOnce) {
    for (int round = 0; round < 3; ++round) {
        // True means the method was found and called, even though it threw; the exception shows
        // only in the log.
        EXPECT_TRUE(m_bridge->callStaticMethod(kPartial, "getInstance", kSig));
        EXPECT_FALSE(env()->ExceptionCheck());
    }
    EXPECT_EQ(linesWith("JNI: the host's com/vendrik/mellowtusk/test/PartialHost.getInstance " +
                        std::string(kSig) + " threw java.lang.IllegalStateException: no activity yet"),
              1);
}

TEST_F(JniHost, MethodsOfEveryReturnTypeAreCalledAndTheirResultDropped) {
    const std::pair<const char*, const char*> methods[] = {
        {"pingVoid", "()V"},   {"pingBoolean", "()Z"},
        {"pingByte", "()B"},   {"pingChar", "()C"},
        {"pingShort", "()S"},  {"pingInt", "()I"},
        {"pingLong", "()J"},   {"pingFloat", "()F"},
        {"pingDouble", "()D"}, {"pingString", "()Ljava/lang/String;"},
        {"pingArray", "()[I"}, {"mainScreenTrue", kSig},
    };
    const int before = staticInt(kPartial, "hits");
    for (const auto& [name, sig] : methods)
        EXPECT_TRUE(m_bridge->callStaticMethod(kPartial, name, sig)) << name;
    // Each of the 12 methods raises the counter by one, so a call that was skipped or made twice
    // changes the sum.
    EXPECT_EQ(staticInt(kPartial, "hits"), before + int(std::size(methods)));
}

TEST_F(JniHost, AnExceptionThatWasAlreadyPendingIsLeftToItsOwner) {
    JNIEnv* e = env();
    jclass runtime = e->FindClass("java/lang/RuntimeException");
    // Covers a method that exists and one that does not. JNI permits few calls while an exception
    // is pending, yet the bridge must still do its work and leave the caller's exception pending
    // afterwards.
    for (bool present : {true, false}) {
        e->ThrowNew(runtime, "the caller's");
        const char* method = present ? "getInstance" : "absent";
        EXPECT_EQ(m_bridge->callStaticMethod(kHost, method, kSig), present) << method;
        jthrowable t = e->ExceptionOccurred();
        ASSERT_NE(t, nullptr) << method;
        // Cleared before IsInstanceOf, which is not among the calls JNI allows with an exception
        // pending.
        e->ExceptionClear();
        EXPECT_TRUE(e->IsInstanceOf(t, runtime));
        e->DeleteLocalRef(t);
    }
    e->DeleteLocalRef(runtime);
    // One entry: getInstance ran despite the pending exception, and the absent method reached
    // nothing.
    EXPECT_EQ(takeCalls(kHost), std::vector<std::string>{"getInstance"});
}

TEST_F(JniHost, OtherThreadsAreAttachedForTheCallAndDetachedWhenTheyEnd) {
    const int threadsBefore = javaActiveThreads();
    // More than the 16 local references JNI guarantees a native thread, so even one left over per
    // call would exceed that.
    constexpr int kCalls = 24;
    // With -Xcheck:jni the VM also warns (see TearDown) when local references pile up on a thread
    // without a Java frame, as they would if each call's references outlived it.
    for (int t = 0; t < 2; ++t) {
        int made = 0;
        bool attached = false;
        std::thread worker([&] {
            for (int i = 0; i < kCalls; ++i) made += m_bridge->callStaticMethod(kHost, "getInstance", kSig);
            JNIEnv* e = nullptr;
            // GetEnv does not attach, so JNI_OK here shows that the bridge left the thread
            // attached after its calls.
            attached = vm()->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6) == JNI_OK;
        });
        // The join also makes the worker's writes to made and attached visible here, so they need
        // no lock.
        worker.join();
        EXPECT_EQ(made, kCalls);
        EXPECT_TRUE(attached);
    }
    // Two threads of 24 calls give 48 entries; the parentheses select the constructor that repeats
    // one value.
    EXPECT_EQ(takeCalls(kHost), std::vector<std::string>(2 * kCalls, "getInstance"));
    // An unchanged count shows that both workers were detached once they had ended.
    EXPECT_EQ(javaActiveThreads(), threadsBefore);
}

// ---- messages from the host ---------------------------------------------------------------

class Receiver : public sprig::Layer {
public:
    static Receiver* create() { return sprig::createAutoreleased<Receiver>(); }
    // Records how often and on which thread it ran; both arguments are unused.
    void onStepBack(sprig::Node*, void*) {
        ++runs;
        ranOn = std::this_thread::get_id();
    }
    int runs = 0;
    std::thread::id ranOn;
};

// Adds a running scene with a registered Receiver, so a message sent from Java can be followed
// through the message bridge to its handler.
class JniMessages : public JniHost {
protected:
    void SetUp() override {
        JniHost::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        // Java throws UnsatisfiedLinkError when a native method is called unbound, so the binding
        // comes before any message.
        ASSERT_TRUE(messageMethodBound());
        m_receiver = Receiver::create();
        sprig::Scene* scene = sprig::Scene::create();
        scene->addChild(m_receiver);
        sprig::Director::instance().runWithScene(scene);
        // The second name is what a message must carry as calling_method_name to reach this
        // handler.
        sprig::MessageBridge::instance().add("HelloWorldSelectors", "ChangeLabelSelector",
                                             sprig::callSelND(&Receiver::onStepBack), m_receiver);
    }
    void TearDown() override {
        // The handler goes first, while its receiver still exists; the scene and the autorelease
        // pool are emptied after it.
        sprig::MessageBridge::instance().removeGroup("HelloWorldSelectors");
        sprig::Director::reset();
        sprig::AutoreleasePool::instance().drain();
        JniHost::TearDown();
    }
    // Delivery takes a frame, and the handler, a call-function action, runs in the one after.
    void twoFrames() {
        for (int i = 0; i < 2; ++i) sprig::Director::instance().mainLoop(false);
    }

    Receiver* m_receiver = nullptr;
};

TEST_F(JniMessages, TheHostsMessagesReachTheHandlerAsJson) {
    // Stops inside the open params string, so each case adds its own text and then the closing
    // quote and brace.
    const std::u16string head =
        u"{\"calling_method_name\":\"ChangeLabelSelector\",\"calling_method_params\":\"";
    struct Case {
        const char* what;
        std::optional<std::u16string> text;
        int runs;
    };
    // runs is how many times the handler should run. The NUL case checks that the whole text is
    // parsed: cut at the NUL it would be a valid message and run once, but with the trailing junk
    // it is dropped.
    const Case cases[] = {
        {"the host's message", head + u"\"}", 1},
        {"params beyond the BMP", head + u"\U0001F418 tusk\"}", 1},
        {"accented params", head + u"caf\u00e9\"}", 1},
        {"a lone surrogate", head + char16_t(0xD83D) + u"\"}", 1},
        {"no params", u"{\"calling_method_name\":\"ChangeLabelSelector\"}", 1},
        {"an unregistered name", u"{\"calling_method_name\":\"OpenDoor\"}", 0},
        {"not JSON", u"ChangeLabelSelector", 0},
        {"a NUL before trailing text", head + u"\"}" + char16_t(0) + u"junk", 0},
        {"null", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        const int before = m_receiver->runs;
        const size_t logBefore = m_log.size();
        sendString(kHost, "sendToGame", c.text);
        // The Java call only hands the message over; the handler must wait for the frames below.
        EXPECT_EQ(m_receiver->runs, before) << c.what << ": ran inside the host's call";
        twoFrames();
        EXPECT_EQ(m_receiver->runs, before + c.runs) << c.what;
        if (c.runs == 0) {
            EXPECT_GT(m_log.size(), logBefore) << c.what << ": dropped without a word";
        }
    }
}

TEST_F(JniMessages, MessagesSentFromTheHostsThreadsRunOnTheMainThread) {
    const std::u16string json =
        u"{\"calling_method_name\":\"ChangeLabelSelector\",\"calling_method_params\":\"\"}";
    // The check after the frames relies on send returning only once the message has been handed
    // over.
    sendString("com/vendrik/mellowtusk/test/HostThread", "send", json);
    EXPECT_EQ(m_receiver->runs, 0);
    twoFrames();
    EXPECT_EQ(m_receiver->runs, 1);
    // This thread drives mainLoop, so the handler must have run here and not on the Java thread
    // that sent the message.
    EXPECT_EQ(m_receiver->ranOn, std::this_thread::get_id());

    // The host's own helper for the back key sends the same message.
    JNIEnv* e = env();
    jclass host = e->FindClass(kHost);
    e->CallStaticVoidMethod(host, e->GetStaticMethodID(host, "changeLabelSelector", "()V"));
    noException(e, "changeLabelSelector");
    e->DeleteLocalRef(host);
    twoFrames();
    EXPECT_EQ(m_receiver->runs, 2);
}

TEST_F(JniHost, AMessageMethodThatCannotBeBoundIsReported) {
    // RegisterNatives matches by name and signature and is not told whether a method is static, so
    // a native instance method needs a case of its own.
    const std::pair<const char*, const char*> cases[] = {
        {"com/vendrik/mellowtusk/Absent", "sendToGame"},
        {kHost, "sendToGam"},
        {kHost, "takeCalls"},            // not native, another signature
        {kHost, "changeLabelSelector"},  // not native, another signature
        {kPartial, "instanceSend"},      // native, but not static
        {kPartial, "intSend"},           // native, another parameter
    };
    for (const auto& [cls, method] : cases) {
        const size_t logBefore = m_log.size();
        EXPECT_FALSE(sprig::registerMessageNative(vm(), cls, method)) << method;
        // A failed RegisterNatives leaves a NoSuchMethodError pending, which must be gone by the
        // time the call returns.
        EXPECT_FALSE(env()->ExceptionCheck()) << method;
        ASSERT_EQ(m_log.size(), logBefore + 1) << method;
        EXPECT_NE(m_log.back().find("JNI: cannot bind the message method"), std::string::npos)
            << m_log.back();
    }
    EXPECT_FALSE(sprig::registerMessageNative(nullptr, kHost, "sendToGame"));
    EXPECT_EQ(sprig::createJniHostBridge(nullptr), nullptr);
}

TEST_F(JniHost, ThereIsOnlyOneVmAProcess) {
    // SetUp has already made the VM, so this second attempt has to give null and log the reason.
    EXPECT_EQ(sprig::createJavaVM(g_classPath), nullptr);
    EXPECT_EQ(linesWith("JNI: a Java VM already runs in this process"), 1);
}

// ---- a host without showMore, under the game's class path ---------------------------------

class JniHostWithoutShowMore : public JniTest {
protected:
    void SetUp() override {
        if (g_host != "without-show-more") GTEST_SKIP() << "runs with --host=without-show-more";
        JniTest::SetUp();
    }
};

TEST_F(JniHostWithoutShowMore, TheMissingCallIsSkippedAndTheOthersArrive) {
    // What the title and then character selection call when they are built, then a back key.
    const std::pair<const char*, bool> calls[] = {
        {"mainScreenTrue", true}, {"showMore", false}, {"mainScreenFalse", true},
        {"showMore", false},      {"hideMore", true},  {"getInstance", true},
    };
    for (const auto& [name, made] : calls) {
        // A missing method gives false and nothing more; the calls after it must still arrive.
        EXPECT_EQ(sprig::callHostStatic(kHost, name, kSig), made) << name;
        EXPECT_FALSE(env()->ExceptionCheck()) << name;
    }
    // The extra parentheses keep the macro from splitting its arguments at the commas in the
    // braces.
    EXPECT_EQ(takeCalls(kHost),
              (std::vector<std::string>{"mainScreenTrue", "mainScreenFalse", "hideMore", "getInstance"}));
    // showMore is tried twice and callHostStatic notes each miss, whereas the bridge's own line
    // about the failed lookup, checked next, appears once.
    EXPECT_EQ(linesWith("host missing showMore"), 2);
    EXPECT_EQ(linesWith("JNI: the host has no static method com/vendrik/mellowtusk/Mellowtusk.showMore"), 1);
    // This host has no message method either.
    EXPECT_FALSE(sprig::registerMessageNative(vm(), kHost, "sendToGame"));
    EXPECT_FALSE(env()->ExceptionCheck());
}

}  // namespace

// InitGoogleTest removes the flags it knows from argv, so the loop sees only this binary's own
// options.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // rfind with position 0 can match only at the start, which makes it a prefix test. The
        // prefix is 12 characters long, hence substr(12); "--host=" is 7.
        if (arg.rfind("--classpath=", 0) == 0) {
            g_classPath = arg.substr(12);
        } else if (arg.rfind("--host=", 0) == 0) {
            // The fixtures compare this value exactly, so anything but "full" or
            // "without-show-more" makes every test skip.
            g_host = arg.substr(7);
        } else {
            std::fprintf(stderr, "jni_tests: unknown argument %s\n", argv[i]);
            // Stops before any test runs, so a mistyped option cannot pass as a run with the
            // defaults.
            return 2;
        }
    }
    const int status = RUN_ALL_TESTS();
    // Waits for the VM's own threads; the process could not make another VM anyway.
    if (g_vm) g_vm->DestroyJavaVM();
    return status;
}
