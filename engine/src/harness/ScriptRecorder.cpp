// Records a windowed session as a script. Input reaches the director queued for the next frame,
// and the script's input lines are queued the same way, so writing each frame's input before
// the "frames" line that covers the frame replays every event in the frame it happened in.
#include <cerrno>
#include <cstring>
#include <string>

#include "sprig/Harness.h"

namespace sprig {

namespace {

// %.9g prints every float so that parsing it back gives the same float.
std::string coordinates(Vec2 p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9g %.9g", double(p.x), double(p.y));
    return buf;
}

}  // namespace

bool ScriptRecorder::open(const std::string& path, const std::string& header, std::string& error) {
    close();
    m_path = path;
    m_failure.clear();
    m_file = std::fopen(path.c_str(), "w");
    if (!m_file) {
        error = path + ": cannot create the recording: " + std::strerror(errno);
        return false;
    }
    m_pendingFrames = 0;
    if (!header.empty()) line("# " + header);
    return true;
}

void ScriptRecorder::close() {
    if (!m_file) return;
    if (m_pendingFrames > 0) line("frames " + std::to_string(m_pendingFrames));
    m_pendingFrames = 0;
    if (std::fclose(m_file) != 0) fail();
    m_file = nullptr;
}

void ScriptRecorder::fail() {
    if (m_failure.empty()) m_failure = m_path + ": cannot write the recording: " + std::strerror(errno);
}

void ScriptRecorder::line(const std::string& text) {
    if (!m_file || failed()) return;
    std::fputs(text.c_str(), m_file);
    std::fputc('\n', m_file);
    // Flushed a line at a time: a session that crashes is the one worth replaying.
    if (std::fflush(m_file) != 0 || std::ferror(m_file)) fail();
}

void ScriptRecorder::input(const std::string& text) {
    if (!m_file) return;
    if (m_pendingFrames > 0) {
        line("frames " + std::to_string(m_pendingFrames));
        m_pendingFrames = 0;
    }
    line(text);
}

void ScriptRecorder::touch(TouchPhase phase, int finger, Vec2 world) {
    const std::string id = std::to_string(finger);
    switch (phase) {
        case TouchPhase::Began:
            input("down " + id + " " + coordinates(world));
            break;
        case TouchPhase::Moved:
            input("move " + id + " " + coordinates(world));
            break;
        case TouchPhase::Ended:
            input("up " + id + " " + coordinates(world));
            break;
        case TouchPhase::Cancelled:
            input("cancel " + id);
            break;
    }
}

void ScriptRecorder::backKey() { input("back"); }
void ScriptRecorder::background() { input("background"); }
void ScriptRecorder::foreground() { input("foreground"); }

}  // namespace sprig
