// What the fuzz targets share: a quiet event log, a scratch folder, a running scene, and a check
// that aborts (so libFuzzer keeps the input) when an invariant of the engine's answer breaks.
#pragma once
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "sprig/Director.h"
#include "sprig/Log.h"
#include "sprig/Scene.h"

namespace fuzz {

// A target runs millions of inputs and most of them log a complaint; MT_FUZZ_LOG=1 shows them
// when replaying one input by hand.
inline void quietLog() {
    const char* v = std::getenv("MT_FUZZ_LOG");
    if (v && *v && std::string(v) != "0")
        sprig::EventLog::instance().setSink(
            [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
    else
        sprig::EventLog::instance().setSink([](const std::string&) {});
}

// A private folder for the files a target writes (one per process, so parallel jobs never
// share one), removed when the process exits normally.
inline const std::string& scratchDir() {
    // Never destroyed: the exit handler that removes the folder runs after static destructors.
    static const std::string* dir = [] {
        const char* base = std::getenv("TMPDIR");
        std::string tmpl = std::string(base && *base ? base : "/tmp") + "/mt-fuzz-XXXXXX";
        if (!::mkdtemp(tmpl.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        auto* path = new std::string(tmpl);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(scratchDir(), ec);
        });
        return path;
    }();
    return *dir;
}

inline bool writeFile(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

// The director with an empty scene running, so nodes added to it enter and run their actions.
inline sprig::Scene* runningScene() {
    sprig::Director& d = sprig::Director::instance();
    if (!d.runningScene()) d.runWithScene(sprig::Scene::create());
    return d.runningScene();
}

// One frame, without drawing (no GL context exists here).
inline void frame() { sprig::Director::instance().mainLoop(false); }

}  // namespace fuzz

// Aborts with the broken condition named; libFuzzer reports it as a crash and keeps the input.
#define FUZZ_CHECK(cond)                                                                        \
    do {                                                                                        \
        if (!(cond)) {                                                                          \
            std::fprintf(stderr, "FUZZ_CHECK failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
            std::abort();                                                                       \
        }                                                                                       \
    } while (0)
