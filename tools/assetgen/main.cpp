// assetgen: writes the placeholder asset pack (images, particle descriptions, sounds, fonts) that
// the game loads by file name, flat into one folder.
//
//   assetgen OUTDIR [--jobs N] [--only TEXT]
//   assetgen --list-words     prints every spoken clip: language, file (as the pack holds it), words
//   assetgen --icons PACKDIR OUTDIR        (the web app's icons, from a generated pack: Icons.cpp)
//
// Every file is written through a temporary name and a rename, so a reader never sees half a file.
// The last file written is OUTDIR/assetgen.stamp, a manifest of what was made; the build uses it
// as its stamp.
#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Asset.h"
#include "Audio.h"
#include "Fonts.h"
#include "Icons.h"
#include "Particles.h"

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

// Turns the asset tables into one flat list of jobs, runs them on a thread pool and reports the
// outcome. Image rows are expanded into one job per file name, while particle, sound and font rows
// give one job each. Workers take jobs from a shared counter and store a result or an error in the
// job itself, which main reads only after joining them. Particle jobs render their texture again
// from the image table, so no job waits for another. Font setup must come before the pool starts
// and font shutdown after it ends.
enum class Kind { Image, Particle, Sound, Font };

struct Job {
    Kind kind;
    std::string name;
    const ImageRow* image = nullptr;
    int i = 0, j = 0;
    const ParticleRow* particle = nullptr;
    const SoundRow* sound = nullptr;
    int lang = 0;     // spoken clips: index into voiceLanguages()
    int speech = -1;  // spoken clips: the clip's utterance in the SpeechQueue
    const FontRow* font = nullptr;
    double cost = 1;
    // Results.
    std::string error;
    std::string info;
};

// A pattern with fewer than two conversions ignores the surplus arguments, so fixed names pass
// through unchanged. Results are cut at 255 characters.
std::string formatName(const char* pattern, int i, int j) {
    char buf[256];
    std::snprintf(buf, sizeof buf, pattern, i, j);
    return buf;
}

// Counts only the exact pair "%d". A padded form such as "%02d" is not counted, so its row would
// not be expanded over its number list.
int countPercentD(const char* p) {
    int n = 0;
    for (const char* c = p; *c; ++c)
        if (c[0] == '%' && c[1] == 'd') ++n;
    return n;
}

std::vector<Job> expandImages() {
    std::vector<Job> jobs;
    for (const ImageRow& s : imageTable()) {
        int n = countPercentD(s.pattern);
        // A number list the pattern does not use is replaced by a single 0, so the loops still run
        // once. With first = {1,2,3} and second = {0,1}, a pattern with two %d gives 6 jobs, with
        // one %d 3 jobs, and with none 1 job.
        std::vector<int> a = n >= 1 ? s.first : std::vector<int>{0};
        std::vector<int> b = n >= 2 ? s.second : std::vector<int>{0};
        for (int i : a)
            for (int j : b) {
                Job job;
                job.kind = Kind::Image;
                job.name = formatName(s.pattern, i, j);
                job.image = &s;
                job.i = i;
                job.j = j;
                // A 400x300 image costs 1 + 120000 / 40000 = 4. Placed rows get a flat 3 because
                // their size may be known only after measuring.
                job.cost = s.place ? 3 : 1 + double(s.w) * s.h / 40000.0;
                jobs.push_back(std::move(job));
            }
    }
    return jobs;
}

// Renders one image row; the caller owns the returned surface.
cairo_surface_t* renderImage(const ImageRow& row, int i, int j, const std::string& name, std::string& err) {
    ImageCtx ctx;
    ctx.row = &row;
    ctx.i = i;
    ctx.j = j;
    ctx.name = name;
    ctx.rng = Rng(hashName(name));
    int w = row.w, h = row.h;
    cairo_matrix_t m;
    cairo_matrix_init_identity(&m);
    if (row.place) {
        Placement p = row.place(ctx);
        if (p.w <= 0 || p.h <= 0) {
            // Fit around the ink so that the anchor lands on the rest point.
            cairo_surface_t* rec = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
            cairo_t* rcr = cairo_create(rec);
            ctx.cr = rcr;
            row.paint(ctx);
            cairo_destroy(rcr);
            double x, y, rw, rh;
            cairo_recording_surface_ink_extents(rec, &x, &y, &rw, &rh);
            cairo_surface_destroy(rec);
            if (rw <= 0 || rh <= 0) {
                x = p.px - 1;
                y = p.py - 1;
                rw = rh = 2;
            }
            double mx = p.margin * p.kx, my = p.margin * p.ky;
            double left = p.px - x + mx, right = x + rw - p.px + mx;
            double below = p.py - y + my, above = y + rh - p.py + my;
            double wc = std::max(p.ax > 0 ? left / p.ax : 0.0, p.ax < 1 ? right / (1 - p.ax) : 0.0);
            double hc = std::max(p.ay > 0 ? below / p.ay : 0.0, p.ay < 1 ? above / (1 - p.ay) : 0.0);
            p.w = std::max(2, int(std::ceil(wc / p.kx)));
            p.h = std::max(2, int(std::ceil(hc / p.ky)));
        }
        w = p.w;
        h = p.h;
        // Layout units (y up) to pixels (y down), anchor pixel on the placement point.
        cairo_matrix_init(&m, 1 / p.kx, 0, 0, -1 / p.ky, -p.px / p.kx + p.ax * w,
                          p.py / p.ky + (1 - p.ay) * h);
    }
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096) {
        err = "bad image size " + std::to_string(w) + "x" + std::to_string(h);
        return nullptr;
    }
    cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surf);
    cairo_set_matrix(cr, &m);
    ctx.cr = cr;
    ctx.w = w;
    ctx.h = h;
    ctx.rng = Rng(hashName(name));
    row.paint(ctx);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) err = cairo_status_to_string(cairo_status(cr));
    cairo_destroy(cr);
    cairo_surface_flush(surf);
    return surf;
}

// Cairo calls this repeatedly with consecutive chunks of the PNG, so it must append rather than
// assign.
cairo_status_t appendToString(void* closure, const unsigned char* data, unsigned int len) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), len);
    return CAIRO_STATUS_SUCCESS;
}

// The temporary sits next to the target, which keeps the rename on one file system. The target is
// untouched until that rename, so a failed write leaves an earlier file in place.
bool writeFileAtomically(const fs::path& path, const std::string& bytes, std::string& err) {
    fs::path tmp = path;
    tmp += ".tmp";
    {
        // The inner block closes the stream before the rename.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        if (!out) {
            err = "cannot write " + tmp.string();
            return false;
        }
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec) {
        err = "cannot rename into " + path.string() + ": " + ec.message();
        return false;
    }
    return true;
}

void runImage(Job& job, const fs::path& out) {
    cairo_surface_t* s = renderImage(*job.image, job.i, job.j, job.name, job.error);
    if (!s) return;
    std::string png;
    if (cairo_surface_write_to_png_stream(s, appendToString, &png) != CAIRO_STATUS_SUCCESS)
        job.error = "png encoding failed";
    job.info = std::to_string(cairo_image_surface_get_width(s)) + "x" +
               std::to_string(cairo_image_surface_get_height(s));
    cairo_surface_destroy(s);
    if (job.error.empty()) writeFileAtomically(out / job.name, png, job.error);
}

void runParticle(Job& job, const fs::path& out, const std::map<std::string, const Job*>& images) {
    Emitter e;
    job.particle->setup(e);
    // Set after setup, so the row's texture wins over anything setup stored there.
    e.texture = job.particle->texture;
    auto it = images.find(e.texture);
    if (it == images.end()) {
        job.error = "texture " + e.texture + " is not in the image table";
        return;
    }
    const Job& tex = *it->second;
    // Renders with the image job's own name and numbers, and therefore the same seed, instead of
    // reading a file that another worker may not have written yet.
    cairo_surface_t* s = renderImage(*tex.image, tex.i, tex.j, tex.name, job.error);
    if (!s) return;
    std::string png;
    cairo_surface_write_to_png_stream(s, appendToString, &png);
    cairo_surface_destroy(s);
    writeFileAtomically(out / job.name, particlePlist(e, png), job.error);
    job.info = e.texture;
}

// A spoken clip: the words, a short lead-in, then the row's flourish from where the words end; at
// least the row's length, and no silence after the last sound but a short tail.
// One thread speaks every utterance in the jobs' order while the workers draw and encode; a spoken
// clip's job waits for its words. A fixed order keeps the synthesiser's carried-over state, and
// so every clip, the same on every run and thread count.
class SpeechQueue {
public:
    int add(int lang, const char* words) {
        m_items.push_back({lang, words, {}, {}, false});
        return int(m_items.size()) - 1;
    }
    void start() {
        m_thread = std::thread([this] {
            for (Item& it : m_items) {
                std::vector<float> samples;
                std::string err = speak(it.lang, it.words, samples);
                std::lock_guard<std::mutex> hold(m_lock);
                it.samples = std::move(samples);
                it.error = std::move(err);
                it.done = true;
                m_ready.notify_all();
            }
        });
    }
    // Waits for utterance `k`; its samples are moved out.
    std::string take(int k, std::vector<float>& samples) {
        std::unique_lock<std::mutex> hold(m_lock);
        Item& it = m_items[size_t(k)];
        m_ready.wait(hold, [&] { return it.done; });
        samples = std::move(it.samples);
        return it.error;
    }
    void join() {
        if (m_thread.joinable()) m_thread.join();
    }

private:
    struct Item {
        int lang;
        const char* words;
        std::vector<float> samples;
        std::string error;
        bool done;
    };
    std::vector<Item> m_items;  // fixed before start()
    std::mutex m_lock;
    std::condition_variable m_ready;
    std::thread m_thread;
};

std::string makeSpoken(const SoundRow& row, SpeechQueue& speech, int k, Track& t) {
    std::vector<float> voice;
    std::string err = speech.take(k, voice);
    if (!err.empty()) return err;
    constexpr double kLead = 0.03;
    t.mix(kLead, voice);
    double end = kLead + double(voice.size()) / t.rate();
    if (row.then) {
        t.mix(end + 1.0, {0.0f});  // room for the flourish
        row.then(t, end);
    }
    t.trimTail(0.06);
    if (t.seconds() < row.seconds) t.mix(row.seconds, {0.0f});
    return "";
}

void runSound(Job& job, const fs::path& out, SpeechQueue& speech) {
    const SoundRow& row = *job.sound;
    bool spoken = row.spoken();
    Track t(spoken ? 0.01 : row.seconds, spoken ? kSpeechRate : 44100);
    if (spoken) {
        job.error = makeSpoken(row, speech, job.speech, t);
        if (!job.error.empty()) return;
    } else {
        row.make(t);
    }
    // About -21 dBFS RMS for effects (the music a little lower), never above -3 dBFS peak.
    bool music = row.name == std::string("BG.m4a");
    t.normalizeLoudness(music ? 0.07 : 0.09, 0.7);
    t.fadeEdges();
    // The muxer picks the container by name, so encode to a temporary with the same extension,
    // in the clip's own folder.
    fs::path dest = out / job.name;
    std::error_code mk;
    fs::create_directories(dest.parent_path(), mk);
    std::string ext = dest.extension().string();
    fs::path tmpExt = dest.parent_path() / ("." + dest.filename().string() + ".part" + ext);
    // Speech is band-limited at 22 kHz, so it keeps its clarity at half the effects' bit rate.
    std::string err = encodeSound(tmpExt.string(), t.samples(), t.rate(), spoken ? 48 : 96);
    if (!err.empty()) {
        job.error = err;
        std::error_code ec;
        fs::remove(tmpExt, ec);
        return;
    }
    std::error_code ec;
    fs::rename(tmpExt, dest, ec);
    if (ec) job.error = "cannot rename: " + ec.message();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2fs", t.seconds());
    job.info = buf;
}

// Copies the first source that opens, byte for byte, so the order of the sources is their
// priority. Once one has opened, a failed write is reported and no later source is tried.
void runFont(Job& job, const fs::path& out) {
    for (const std::string& src : job.font->sources) {
        std::ifstream in(src, std::ios::binary);
        if (!in) continue;
        std::stringstream ss;
        ss << in.rdbuf();
        if (writeFileAtomically(out / job.name, ss.str(), job.error)) job.info = src;
        return;
    }
    job.error = "no source font found (install the Debian font packages from scripts/install-deps.sh)";
}

// The pack's licence notes: what made its files, and the licences of the voices and fonts in it.
std::string licenceNotes() {
    return "Licence notes of the generated asset pack\n"
           "=========================================\n"
           "\n"
           "Pictures, particle descriptions, sound effects and music are drawn and synthesised by the\n"
           "project's own generator (tools/assetgen) and share the project's terms.\n"
           "\n" +
           voiceCredits() +
           "\n"
           "Fonts\n"
           "-----\n"
           "RobotoCondensed-Italic.ttf: Roboto, Apache License 2.0.\n"
           "debussy.ttf: Comic Neue Bold, SIL Open Font License 1.1 (DejaVu Sans Bold, under the\n"
           "Bitstream Vera licence, where Comic Neue is not installed).\n";
}

int listWords() {
    for (const SoundRow& s : soundTable()) {
        if (!s.spoken()) continue;
        for (int lang = 0; lang < kVoiceLanguages; ++lang) {
            const char* w = s.words[size_t(lang)];
            if (!w) continue;
            std::string file =
                lang == 0 ? s.name : std::string(voiceLanguages()[size_t(lang)].code) + "/" + s.name;
            std::printf("%s\t%s\t%s\n", voiceLanguages()[size_t(lang)].code, file.c_str(), w);
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--list-words") return listWords();
    if (argc == 4 && std::string(argv[1]) == "--icons") return writeIcons(argv[2], argv[3]);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTDIR [--jobs N] [--only TEXT] | --list-words\n", argv[0]);
        return 2;
    }
    fs::path out = argv[1];
    unsigned threads = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
    std::string only;
    for (int a = 2; a < argc; ++a) {
        std::string arg = argv[a];
        if (arg == "--jobs" && a + 1 < argc)
            threads = unsigned(std::max(1, std::atoi(argv[++a])));
        else if (arg == "--only" && a + 1 < argc)
            only = argv[++a];
        else {
            std::fprintf(stderr, "assetgen: unknown argument %s\n", arg.c_str());
            return 2;
        }
    }
    auto t0 = std::chrono::steady_clock::now();
    std::error_code ec;
    fs::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "assetgen: cannot create %s: %s\n", out.string().c_str(), ec.message().c_str());
        return 1;
    }
    std::string fonts = initFonts();
    quietAudioLogs();

    std::vector<Job> jobs = expandImages();
    std::map<std::string, const Job*> imageByName;
    for (const ParticleRow& p : particleTable()) {
        Job j;
        j.kind = Kind::Particle;
        j.name = p.name;
        j.particle = &p;
        j.cost = 1;
        jobs.push_back(j);
    }
    for (const SoundRow& s : soundTable()) {
        Job j;
        j.kind = Kind::Sound;
        j.name = s.name;
        j.sound = &s;
        j.cost = 2 + s.seconds * 4;
        jobs.push_back(j);
        // Every other language that has the words gets the clip in its folder, under the same name.
        for (int lang = 1; s.spoken() && lang < kVoiceLanguages; ++lang) {
            if (!s.words[size_t(lang)]) continue;
            j.lang = lang;
            j.name = std::string(voiceLanguages()[size_t(lang)].code) + "/" + s.name;
            jobs.push_back(j);
        }
    }
    for (const FontRow& f : fontTable()) {
        Job j;
        j.kind = Kind::Font;
        j.name = f.name;
        j.font = &f;
        jobs.push_back(j);
    }
    std::set<std::string> seen;
    for (const Job& j : jobs) {
        if (!seen.insert(j.name).second) {
            std::fprintf(stderr, "assetgen: %s appears twice in the table\n", j.name.c_str());
            return 1;
        }
    }
    // Particle textures are looked up in the full image list, also when --only filters the jobs.
    const std::vector<Job> allImages = expandImages();
    for (const Job& j : allImages) imageByName[j.name] = &j;
    if (!only.empty()) {
        jobs.erase(std::remove_if(jobs.begin(), jobs.end(),
                                  [&](const Job& j) { return j.name.find(only) == std::string::npos; }),
                   jobs.end());
    }

    // Most expensive first so that the last jobs to finish are small ones.
    std::vector<size_t> order(jobs.size());
    for (size_t k = 0; k < order.size(); ++k) order[k] = k;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return jobs[a].cost > jobs[b].cost; });
    SpeechQueue speech;
    for (Job& j : jobs)
        if (j.kind == Kind::Sound && j.sound->spoken())
            j.speech = speech.add(j.lang, j.sound->words[size_t(j.lang)]);
    speech.start();
    std::atomic<size_t> next{0};
    auto worker = [&]() {
        for (;;) {
            size_t k = next.fetch_add(1);
            if (k >= order.size()) return;
            Job& job = jobs[order[k]];
            try {
                switch (job.kind) {
                    case Kind::Image:
                        runImage(job, out);
                        break;
                    case Kind::Particle:
                        runParticle(job, out, imageByName);
                        break;
                    case Kind::Sound:
                        runSound(job, out, speech);
                        break;
                    case Kind::Font:
                        runFont(job, out);
                        break;
                }
            } catch (const std::exception& e) {
                job.error = e.what();
            }
        }
    };
    std::vector<std::thread> pool;
    for (unsigned k = 0; k < threads; ++k) pool.emplace_back(worker);
    for (std::thread& t : pool) t.join();
    speech.join();

    int failed = 0;
    std::map<Kind, int> counts;
    std::vector<std::string> manifest;
    static const char* kindName[] = {"image", "particle", "sound", "font"};
    for (const Job& j : jobs) {
        if (!j.error.empty()) {
            std::fprintf(stderr, "assetgen: %s: %s\n", j.name.c_str(), j.error.c_str());
            ++failed;
            continue;
        }
        ++counts[j.kind];
        manifest.push_back(std::string(kindName[int(j.kind)]) + "\t" + j.name + "\t" + j.info);
    }
    std::sort(manifest.begin(), manifest.end());
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf(
        "assetgen: %d images, %d particle systems, %d sounds, %d fonts in %.1f s on %u threads -> %s\n",
        counts[Kind::Image], counts[Kind::Particle], counts[Kind::Sound], counts[Kind::Font], secs, threads,
        out.string().c_str());
    std::printf("assetgen: fonts: %s\n", fonts.c_str());
    shutdownFonts();
    shutdownSpeech();
    cairo_debug_reset_static_data();
    if (failed) {
        std::fprintf(stderr, "assetgen: %d assets failed\n", failed);
        return 1;
    }
    if (only.empty()) {
        std::string notesErr;
        if (!writeFileAtomically(out / "LICENSES.txt", licenceNotes(), notesErr)) {
            std::fprintf(stderr, "assetgen: %s\n", notesErr.c_str());
            return 1;
        }
        manifest.push_back("notes\tLICENSES.txt\t-");
        std::sort(manifest.begin(), manifest.end());
        std::string text;
        for (const std::string& line : manifest) text += line + "\n";
        std::string err;
        if (!writeFileAtomically(out / "assetgen.stamp", text, err)) {
            std::fprintf(stderr, "assetgen: %s\n", err.c_str());
            return 1;
        }
    }
    return 0;
}
