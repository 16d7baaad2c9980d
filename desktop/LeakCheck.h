// Sanitizer builds: a leak check at the end of main(), while the GL driver's worker threads are
// idle; left to the end of the process it races with the driver tearing its threads down in
// exit handlers. (Sanitizers.cpp holds the sanitizer settings the driver needs.)
//
// Libraries loaded at run time (the GL driver, sound plugins) are unloaded when the window and
// the sound device close. Their one-time allocations then have no module to be named by, so no
// suppression can match them and the check fails on every window run: keepLibrariesLoaded()
// marks every library loaded so far never to be unloaded; call it before tearing down.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#include <sanitizer/lsan_interface.h>
inline void runLeakCheckNow() { __lsan_do_leak_check(); }
inline void keepLibrariesLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            // A reference of our own that is never released, flagged never to unload.
            if (info->dlpi_name && *info->dlpi_name)
                (void)dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}
#else
inline void runLeakCheckNow() {}
inline void keepLibrariesLoaded() {}
#endif
