// The sound engine's clip lookup by language: a clip is taken from the folder of the clip language
// when that folder has it, else as named; a missing clip is reported once under the name asked for.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sprig/Audio.h"
#include "sprig/FileUtils.h"
#include "sprig/Log.h"

namespace fs = std::filesystem;
using sprig::AudioDevice;
using sprig::EventLog;
using sprig::FileUtils;
using sprig::SoundEngine;

namespace {

// Remembers the path of every clip it is handed.
class PathDevice : public AudioDevice {
public:
    explicit PathDevice(std::vector<std::string>* paths) : m_paths(paths) {}
    void preload(const std::string& path) override { m_paths->push_back(path); }
    void play(uint32_t, const std::string& path, bool) override { m_paths->push_back(path); }
    void stop(uint32_t) override {}
    void stopAll() override {}
    void pauseAll() override {}
    void resumeAll() override {}
    void setEffectsVolume(float) override {}
    void playMusic(const std::string& path, bool) override { m_paths->push_back(path); }
    void pauseMusic() override {}
    void resumeMusic() override {}
    void stopMusic() override {}
    void setMusicVolume(float) override {}

private:
    std::vector<std::string>* m_paths;
};

class ClipLanguageTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/mt-clips-XXXXXX";
        root = mkdtemp(tmpl);
        for (const char* f :
             {"Thank_You.mp3", "fr/Thank_You.mp3", "Only English.m4a", "fr/Only French.m4a", "BG.m4a"})
            touch(f);
        fs::create_directories(root + "/ja");  // a language folder without the clip
        oldRoot = FileUtils::instance().assetRoot();
        FileUtils::instance().setAssetRoot(root);
        SoundEngine::instance().setDevice(std::make_unique<PathDevice>(&paths));
        EventLog::instance().resetAssetReports();
        EventLog::instance().setSink([this](const std::string& line) { log.push_back(line); });
    }
    void TearDown() override {
        SoundEngine::instance().setClipLanguage("");
        SoundEngine::instance().setDevice(nullptr);
        EventLog::instance().setSink(nullptr);
        EventLog::instance().resetAssetReports();
        FileUtils::instance().setAssetRoot(oldRoot);
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    void touch(const std::string& name) const {
        fs::create_directories(fs::path(root + "/" + name).parent_path());
        std::ofstream(root + "/" + name) << "clip";
    }
    int missingReports(const std::string& name) const {
        int n = 0;
        for (const std::string& l : log)
            n += l.find("asset-missing") != std::string::npos && l.find(name) != std::string::npos;
        return n;
    }
    std::string root, oldRoot;
    std::vector<std::string> paths;
    std::vector<std::string> log;
};

struct LookupCase {
    const char* language;  // what the game sets
    const char* clip;      // the name it plays
    const char* found;     // the file under the asset root the device gets; "" when none
};

class ClipLookup : public ClipLanguageTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(ClipLookup, TakesTheLanguagesClipElseTheNamedOne) {
    const LookupCase& c = GetParam();
    SoundEngine& sound = SoundEngine::instance();
    sound.setClipLanguage(c.language);
    sound.preloadEffect(c.clip);
    sound.playEffect(c.clip);
    sound.playBackgroundMusic(c.clip, false);
    if (*c.found) {
        const std::string want = root + "/" + c.found;
        EXPECT_EQ(paths, (std::vector<std::string>{want, want, want}));
        EXPECT_EQ(missingReports(c.clip), 0);
    } else {
        EXPECT_TRUE(paths.empty());
        EXPECT_EQ(missingReports(c.clip), 1);  // once, under the name the game asked for
    }
}

INSTANTIATE_TEST_SUITE_P(
    Clips, ClipLookup,
    ::testing::Values(LookupCase{"", "Thank_You.mp3", "Thank_You.mp3"},          // English: as named
                      LookupCase{"fr", "Thank_You.mp3", "fr/Thank_You.mp3"},     // the language's own
                      LookupCase{"fr", "Only English.m4a", "Only English.m4a"},  // falls back to English
                      LookupCase{"ja", "Thank_You.mp3", "Thank_You.mp3"},        // folder without the clip
                      LookupCase{"es", "Thank_You.mp3", "Thank_You.mp3"},        // no folder at all
                      LookupCase{"", "Only French.m4a", ""},       // never from a folder in English
                      LookupCase{"fr", "Nowhere.m4a", ""},         // missing everywhere
                      LookupCase{"fr", "../Thank_You.mp3", ""}));  // no way out of the pack

// Only a plain language code names a folder: anything else would look outside the language folders.
TEST_F(ClipLanguageTest, OnlyLowerCaseLettersNameALanguageFolder) {
    SoundEngine& sound = SoundEngine::instance();
    struct {
        const char* code;
        const char* kept;
    } cases[] = {{"fr", "fr"}, {"yue", "yue"}, {"FR", ""}, {"f", ""},
                 {"fren", ""}, {"../fr", ""},  {"f/", ""}, {"", ""}};
    for (const auto& c : cases) {
        sound.setClipLanguage("fr");
        sound.setClipLanguage(c.code);
        EXPECT_EQ(sound.clipLanguage(), c.kept) << c.code;
    }
    sound.setClipLanguage("../fr");
    paths.clear();
    sound.playEffect("Thank_You.mp3");
    EXPECT_EQ(paths, std::vector<std::string>{root + "/Thank_You.mp3"});
}

}  // namespace
