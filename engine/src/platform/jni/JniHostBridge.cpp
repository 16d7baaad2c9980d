#include <jni.h>

#include <cstdint>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "jni/JniHost.h"
#include "sprig/Log.h"
#include "sprig/MessageBridge.h"

namespace sprig {

namespace {

constexpr jint kJniVersion = JNI_VERSION_1_6;
// Room for the class, the method's result and an exception with its text.
constexpr jint kLocalRefs = 8;

// Java strings are UTF-16; the bridge and its JSON parser take standard UTF-8. JNI's own
// "UTF" functions give modified UTF-8, which spells characters outside the BMP as two
// three-byte surrogates and would make such a message unreadable. A lone surrogate becomes U+FFFD.
std::string utf8FromJava(JNIEnv* env, jstring s) {
    const jsize n = env->GetStringLength(s);
    std::vector<jchar> units(static_cast<size_t>(n));
    if (n > 0) env->GetStringRegion(s, 0, n, units.data());
    std::string out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        uint32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00u);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// Clears the pending exception and returns its toString() for the log.
std::string takeException(JNIEnv* env) {
    jthrowable t = env->ExceptionOccurred();
    if (!t) return "no exception given";
    env->ExceptionClear();
    std::string text = "an exception that cannot describe itself";
    jclass cls = env->GetObjectClass(t);
    jmethodID toString = cls ? env->GetMethodID(cls, "toString", "()Ljava/lang/String;") : nullptr;
    jstring s = nullptr;
    if (toString) s = static_cast<jstring>(env->CallObjectMethod(t, toString));
    if (env->ExceptionCheck())
        env->ExceptionClear();
    else if (s)
        text = utf8FromJava(env, s);
    if (s) env->DeleteLocalRef(s);
    if (cls) env->DeleteLocalRef(cls);
    env->DeleteLocalRef(t);
    return text;
}

// Detaches, when the thread ends, a thread that the bridge attached.
struct ThreadAttachment {
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local ThreadAttachment t_attachment;

// Null when the thread cannot be attached. Attached as a daemon so that a game thread that uses
// the bridge never holds the VM up at exit.
JNIEnv* envForThisThread(JavaVM* vm) {
    JNIEnv* env = nullptr;
    jint r = vm->GetEnv(reinterpret_cast<void**>(&env), kJniVersion);
    if (r == JNI_OK) return env;
    if (r != JNI_EDETACHED) return nullptr;
    JavaVMAttachArgs args{kJniVersion, nullptr, nullptr};
    if (vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), &args) != JNI_OK) return nullptr;
    t_attachment.vm = vm;
    return env;
}

// Keeps an exception that was already pending on the thread out of the way of the bridge's own
// JNI calls (which must not run with one pending), and puts it back afterwards: it is the
// caller's, not the bridge's, to handle.
class PendingExceptionGuard {
public:
    explicit PendingExceptionGuard(JNIEnv* env) : m_env(env), m_prior(env->ExceptionOccurred()) {
        if (m_prior) m_env->ExceptionClear();
    }
    ~PendingExceptionGuard() {
        if (!m_prior) return;
        m_env->Throw(m_prior);
        m_env->DeleteLocalRef(m_prior);
    }
    PendingExceptionGuard(const PendingExceptionGuard&) = delete;
    PendingExceptionGuard& operator=(const PendingExceptionGuard&) = delete;

private:
    JNIEnv* m_env;
    jthrowable m_prior;
};

// Local references made inside die with the frame, which matters on a native thread: it has no
// Java frame to take them away, so they would pile up for as long as the thread lives.
class LocalFrame {
public:
    explicit LocalFrame(JNIEnv* env) : m_env(env), m_pushed(env->PushLocalFrame(kLocalRefs) == 0) {}
    ~LocalFrame() {
        if (m_pushed) m_env->PopLocalFrame(nullptr);
    }
    bool pushed() const { return m_pushed; }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;

private:
    JNIEnv* m_env;
    bool m_pushed;
};

bool holdsNul(const std::string& s) { return s.find('\0') != std::string::npos; }

// For the log, which takes C strings.
std::string printable(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\0')
            out += "\\0";
        else
            out.push_back(c);
    }
    return out;
}

// The result, whatever its type, is dropped; an object result dies with the local frame.
void callDiscardingResult(JNIEnv* env, jclass cls, jmethodID m, char returnType) {
    switch (returnType) {
        case 'V':
            env->CallStaticVoidMethod(cls, m);
            break;
        case 'Z':
            (void)env->CallStaticBooleanMethod(cls, m);
            break;
        case 'B':
            (void)env->CallStaticByteMethod(cls, m);
            break;
        case 'C':
            (void)env->CallStaticCharMethod(cls, m);
            break;
        case 'S':
            (void)env->CallStaticShortMethod(cls, m);
            break;
        case 'I':
            (void)env->CallStaticIntMethod(cls, m);
            break;
        case 'J':
            (void)env->CallStaticLongMethod(cls, m);
            break;
        case 'F':
            (void)env->CallStaticFloatMethod(cls, m);
            break;
        case 'D':
            (void)env->CallStaticDoubleMethod(cls, m);
            break;
        default:
            (void)env->CallStaticObjectMethod(cls, m);
            break;
    }
}

class JniHostBridge final : public HostBridge {
public:
    explicit JniHostBridge(JavaVM* vm) : m_vm(vm) {}

    bool hasStaticMethod(const std::string& cls, const std::string& method, const std::string& sig) override {
        return lookUp(cls, method, sig, false);
    }
    bool callStaticMethod(const std::string& cls, const std::string& method,
                          const std::string& sig) override {
        return lookUp(cls, method, sig, true);
    }

private:
    bool lookUp(const std::string& cls, const std::string& method, const std::string& sig, bool call);
    void reportOnce(const std::string& key, const std::string& line);

    JavaVM* m_vm;
    std::mutex m_lock;
    std::set<std::string> m_reported;
};

bool JniHostBridge::lookUp(const std::string& cls, const std::string& method, const std::string& sig,
                           bool call) {
    const std::string what = printable(cls + "." + method + " " + sig);
    auto missing = [&](const std::string& why) {
        reportOnce("missing " + what, "JNI: the host has no static method " + what + " (" + why + ")");
        return false;
    };
    // JNI takes the names as C strings: a NUL would end one early and find another method.
    if (holdsNul(cls) || holdsNul(method) || holdsNul(sig)) return missing("a name holds a NUL character");
    if (sig.size() < 3 || sig.compare(0, 2, "()") != 0)
        return missing("only methods without parameters can be called");

    JNIEnv* env = envForThisThread(m_vm);
    if (!env) return missing("this thread cannot be attached to the Java VM");
    PendingExceptionGuard guard(env);
    LocalFrame frame(env);
    if (!frame.pushed()) return missing(takeException(env));

    jclass c = env->FindClass(cls.c_str());
    if (!c) return missing(takeException(env));
    jmethodID m = env->GetStaticMethodID(c, method.c_str(), sig.c_str());
    if (!m) return missing(takeException(env));
    if (call) {
        callDiscardingResult(env, c, m, sig[2]);
        if (env->ExceptionCheck()) {
            const std::string why = takeException(env);
            reportOnce("threw " + what, "JNI: the host's " + what + " threw " + why);
        }
    }
    return true;
}

void JniHostBridge::reportOnce(const std::string& key, const std::string& line) {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (!m_reported.insert(key).second) return;
    }
    logLine("%s", line.c_str());
}

// The host's `static native void METHOD(String json)`. Runs on whichever host thread sends; the
// bridge only queues the text there, and problems with it are logged when the main loop reads it.
void JNICALL receiveMessage(JNIEnv* env, jclass, jstring json) {
    try {
        // A null text reaches the bridge as an empty one, which it logs as not JSON.
        std::string text = json ? utf8FromJava(env, json) : std::string();
        if (holdsNul(text)) {
            // Cannot travel as a C string whole; the bridge rejects it as JSON all the same.
            MessageBridge::instance().post(std::move(text));
            return;
        }
        sprig_bridge_receive(text.c_str());
    } catch (const std::bad_alloc&) {
        // Nothing may unwind into the VM.
        if (jclass oom = env->FindClass("java/lang/OutOfMemoryError"))
            env->ThrowNew(oom, "message too large");
    }
}

const char* createError(jint r) {
    switch (r) {
        case JNI_EDETACHED:
            return "thread detached";
        case JNI_EVERSION:
            return "JNI version not supported";
        case JNI_ENOMEM:
            return "not enough memory";
        case JNI_EEXIST:
            return "a VM already exists";
        case JNI_EINVAL:
            return "invalid arguments or options";
        default:
            return "general failure";
    }
}

}  // namespace

std::unique_ptr<HostBridge> createJniHostBridge(JavaVM* vm) {
    if (!vm) return nullptr;
    return std::make_unique<JniHostBridge>(vm);
}

JavaVM* createJavaVM(const std::string& classPath, const std::vector<std::string>& options) {
    JavaVM* existing = nullptr;
    jsize count = 0;
    if (JNI_GetCreatedJavaVMs(&existing, 1, &count) == JNI_OK && count > 0) {
        logLine("JNI: a Java VM already runs in this process, and JNI allows only one");
        return nullptr;
    }
    std::vector<std::string> texts{"-Djava.class.path=" + classPath};
    texts.insert(texts.end(), options.begin(), options.end());
    std::vector<JavaVMOption> vmOptions(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) vmOptions[i] = {texts[i].data(), nullptr};
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = jint(vmOptions.size());
    args.options = vmOptions.data();
    // A mistyped option should fail here, not be silently dropped.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    jint r = JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args);
    if (r != JNI_OK) {
        logLine("JNI: the Java VM could not be created (%s, %d)", createError(r), int(r));
        return nullptr;
    }
    return vm;
}

bool registerMessageNative(JavaVM* vm, const std::string& classPath, const std::string& method) {
    static constexpr const char* kSignature = "(Ljava/lang/String;)V";
    auto fail = [&](const std::string& why) {
        logLine("JNI: cannot bind the message method %s.%s (%s)", printable(classPath).c_str(),
                printable(method).c_str(), why.c_str());
        return false;
    };
    if (!vm) return fail("no Java VM");
    if (holdsNul(classPath) || holdsNul(method)) return fail("a name holds a NUL character");
    JNIEnv* env = envForThisThread(vm);
    if (!env) return fail("this thread cannot be attached to the Java VM");
    PendingExceptionGuard guard(env);
    LocalFrame frame(env);
    if (!frame.pushed()) return fail(takeException(env));
    jclass c = env->FindClass(classPath.c_str());
    if (!c) return fail(takeException(env));
    // The native is bound as a static one; binding it to an instance method would hand it the
    // wrong second argument.
    if (!env->GetStaticMethodID(c, method.c_str(), kSignature)) return fail(takeException(env));
    const JNINativeMethod native{const_cast<char*>(method.c_str()), const_cast<char*>(kSignature),
                                 reinterpret_cast<void*>(&receiveMessage)};
    if (env->RegisterNatives(c, &native, 1) != JNI_OK) return fail(takeException(env));
    return true;
}

}  // namespace sprig
