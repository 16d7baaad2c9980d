// Play-harness scripts: typed by people, recorded by the window, attached to bug reports. Any
// text must parse into commands inside the documented limits or fail with one "FILE:LINE:"
// message, never both and never a crash.
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "sprig/Harness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error = "stale";
    std::vector<sprig::Command> script = sprig::parseScript(text, "fuzz.script", error);
    if (!error.empty()) {
        FUZZ_CHECK(script.empty());
        FUZZ_CHECK(error.rfind("fuzz.script:", 0) == 0);
        FUZZ_CHECK(error.find('\n') == std::string::npos);
        return 0;
    }
    int lastLine = 0;
    for (const sprig::Command& c : script) {
        FUZZ_CHECK(c.line > lastLine);
        lastLine = c.line;
        FUZZ_CHECK(c.frames >= 0 && c.frames <= sprig::kMaxScriptFrames);
        FUZZ_CHECK(c.finger >= 0 && c.finger <= sprig::kMaxFinger);
        FUZZ_CHECK(c.moves >= 0 && c.moves <= sprig::kMaxDragMoves);
        FUZZ_CHECK(std::isfinite(c.point.x) && std::isfinite(c.point.y));
        FUZZ_CHECK(std::isfinite(c.to.x) && std::isfinite(c.to.y));
        const bool takesText =
            c.kind == sprig::CommandKind::Host || c.kind == sprig::CommandKind::Screenshot ||
            c.kind == sprig::CommandKind::Dump || c.kind == sprig::CommandKind::ExpectScene;
        FUZZ_CHECK(!takesText || !c.text.empty());
        FUZZ_CHECK(c.text.find('\n') == std::string::npos);
    }
    return 0;
}
