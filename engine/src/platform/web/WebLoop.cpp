// The browser's animation frames as the main loop, and the writable folder's storage.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <memory>

#include "web/WebPlatform.h"

namespace sprig {

namespace {

EM_BOOL onAnimationFrame(double milliseconds, void* data) {
    auto* frame = static_cast<std::function<bool(double)>*>(data);
    if ((*frame)(milliseconds / 1000.0)) return EM_TRUE;
    delete frame;
    return EM_FALSE;
}

// One write to IndexedDB at a time; a request during a write is done after it.
// The JavaScript below keeps its own layout (the C++ formatter would break it).
// clang-format off
EM_JS(void, sprig_web_sync_storage, (), {
    var S = Module.sprigStorage = Module.sprigStorage || { busy: false, again: false };
    if (S.busy) { S.again = true; return; }
    S.busy = true;
    FS.syncfs(false, function(err) {
        S.busy = false;
        if (err) console.warn('STORAGE: the data folder could not be saved: ' + err);
        if (Module.onStorageSaved) Module.onStorageSaved(err ? String(err) : null);
        if (S.again) { S.again = false; _sprig_web_sync_again(); }
    });
});
// clang-format on

}  // namespace

void runOnAnimationFrames(std::function<bool(double seconds)> frame) {
    emscripten_request_animation_frame_loop(&onAnimationFrame,
                                            new std::function<bool(double)>(std::move(frame)));
}

void saveWritableFolder() { sprig_web_sync_storage(); }

}  // namespace sprig

extern "C" EMSCRIPTEN_KEEPALIVE void sprig_web_sync_again() { sprig::saveWritableFolder(); }
