#include "render/PictureWriter.h"

#include <map>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "render/PngFile.h"
#include "sprig/Log.h"

namespace sprig {

namespace {

struct Job {
    PendingPng file;
    Image picture;
    bool withAlpha = false;
    bool ok = false;  // written by the worker, read after the join
    std::thread worker;
    void run() { ok = finishPendingPng(file, picture, withAlpha); }
};

}  // namespace

struct PictureWriter::State {
    std::vector<std::unique_ptr<Job>> jobs;
    std::map<std::string, Image> kept;
};

PictureWriter& PictureWriter::instance() {
    static PictureWriter w;
    return w;
}

PictureWriter::PictureWriter() : m_state(new State) {}

PictureWriter::~PictureWriter() {
    // A process ending mid-write still leaves a complete file (or the earlier one).
    for (auto& j : m_state->jobs)
        if (j->worker.joinable()) j->worker.join();
    delete m_state;
}

bool PictureWriter::start(const std::string& path, Image img, bool withAlpha) {
    // Two writes racing to one path could rename in either order: the earlier one ends first.
    for (auto& j : m_state->jobs)
        if (j->file.path() == path) {
            finish();
            break;
        }
    PendingPng file;
    if (!openPendingPng(path, file, pngSizeBound(img.width, img.height, withAlpha))) return false;
    // What decoding the file will give: RGB holds the premultiplied colour over black, opaque;
    // RGBA round-trips premultiplied pixels exactly.
    Image kept = img;
    if (!withAlpha)
        for (size_t i = 3; i < kept.rgba.size(); i += 4) kept.rgba[i] = 255;
    kept.premultiplied = true;
    m_state->kept[path] = std::move(kept);

    auto job = std::make_unique<Job>();
    job->file = std::move(file);
    job->picture = std::move(img);
    job->withAlpha = withAlpha;
    Job* j = job.get();
    try {
        job->worker = std::thread([j] { j->run(); });
    } catch (const std::system_error&) {
        j->run();  // no thread to be had: written here and now, as before
    }
    m_state->jobs.push_back(std::move(job));
    return true;
}

bool PictureWriter::finish() {
    bool all = true;
    for (auto& j : m_state->jobs) {
        if (j->worker.joinable()) j->worker.join();
        if (!j->ok) {
            all = false;
            const std::string& path = j->file.path();
            logLine("RENDER: writing %s failed; an earlier file there is left as it was", path.c_str());
            EventLog::instance().event("save", path + " failed");
            m_state->kept.erase(path);
        }
    }
    m_state->jobs.clear();
    return all;
}

bool PictureWriter::take(const std::string& path, Image& out) {
    auto it = m_state->kept.find(path);
    if (it == m_state->kept.end()) return false;
    out = std::move(it->second);
    m_state->kept.erase(it);
    return true;
}

bool PictureWriter::busy() const { return !m_state->jobs.empty(); }

}  // namespace sprig
