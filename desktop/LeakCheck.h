// Sanitizer builds: a leak check at the end of main(), while the GL driver's worker threads are
// idle; left to the end of the process it races with the driver tearing its threads down in
// exit handlers. (Sanitizers.cpp holds the sanitizer settings the driver needs.)
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
inline void runLeakCheckNow() { __lsan_do_leak_check(); }
#else
inline void runLeakCheckNow() {}
#endif
