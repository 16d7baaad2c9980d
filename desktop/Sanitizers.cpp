// Default sanitizer settings of the game binary (sanitizer builds only).
#if defined(__SANITIZE_ADDRESS__)
// The GL driver is loaded with dlopen and keeps thread-local state; tracking that dynamic TLS
// makes the leak checker read stale ranges and crash, so it is left to the static TLS scan.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
// Without dynamic TLS tracking, fontconfig's per-thread caches (allocated once, kept for the
// life of the process) look unreachable.
// The window system's client libraries keep one-time allocations (seen with a bare SDL window
// program too).
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libdbus-1.so\n"; }
#endif
