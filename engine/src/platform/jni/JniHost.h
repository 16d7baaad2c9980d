// The host bridge over a Java VM: the host's static methods are found and called through JNI,
// and the host's messages reach the message bridge through a native method it declares.
// Built only where a JDK is present (target sprig_jni).
#pragma once
#include <jni.h>

#include <memory>
#include <string>
#include <vector>

#include "sprig/Platform.h"

namespace sprig {

// A HostBridge that looks classes up with FindClass and methods with GetStaticMethodID, from
// whichever thread asks: a thread the VM does not know yet is attached (as a daemon, detached
// again when the thread ends). Only methods without parameters ("()...") can be found, since
// they are called with none. A failed lookup, or a Java exception, is logged once per method and
// cleared; it never reaches the caller. The VM must outlive the bridge. Null when vm is null.
std::unique_ptr<HostBridge> createJniHostBridge(JavaVM* vm);

// Creates the process's Java VM with the class path (entries joined by ':') and extra VM options
// such as "-Xcheck:jni". The calling thread becomes attached. JNI allows one VM per process,
// and none after it was destroyed: a second call logs why and returns null, as does any failure.
JavaVM* createJavaVM(const std::string& classPath, const std::vector<std::string>& options = {});

// Binds the host class's `static native void METHOD(String json)` to the message bridge's native
// entry point, so that the host can send its JSON messages from any of its threads. False (and
// logged) when the class or the native method is not there.
bool registerMessageNative(JavaVM* vm, const std::string& classPath, const std::string& method);

}  // namespace sprig
