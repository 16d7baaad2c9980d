// The voices follow the game's language: a spoken clip comes from the pack's folder of that
// language when it has the clip, else from the English clip, and the names the game plays (and
// logs) stay the same. Seen through a pack whose English copy of one clip is missing: the launch
// preloads every clip, so a run reports that clip missing exactly when it looks for the English one.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GameRun.h"

using namespace scenario;

namespace {

namespace fs = std::filesystem;

const char* const kGone = "I need a help.m4a";  // no English copy in the test pack
const char* const kFrenchGone = "Happy.m4a";    // no French copy in the test pack

// Links to the build's pack, without the English kGone and with a French folder lacking kFrenchGone.
class VoicePack {
public:
    VoicePack() {
        const fs::path pack = fs::path(MT_GAME_BINARY).parent_path() / "assets";
        for (const auto& e : fs::directory_iterator(pack)) {
            const std::string name = e.path().filename().string();
            if (name == kGone || name == "fr") continue;
            fs::create_symlink(e.path(), fs::path(m_dir.path()) / name);
        }
        fs::create_directory(fs::path(m_dir.path()) / "fr");
        for (const auto& e : fs::directory_iterator(pack / "fr")) {
            if (e.path().filename() == kFrenchGone) continue;
            fs::create_symlink(e.path(), fs::path(m_dir.path()) / "fr" / e.path().filename());
        }
    }
    const std::string& path() const { return m_dir.path(); }

private:
    TempDir m_dir;
};

int missing(const GameRun& run, const std::string& name) {
    int n = 0;
    for (const LogLine& l : run.lines("asset-missing")) n += l.detail == name;
    return n;
}

struct LanguageCase {
    const char* name;
    std::vector<std::string> args;
    bool english;  // the English clips are the ones looked for
};

class VoiceLanguage : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(VoiceLanguage, ClipsComeFromTheLanguagesFolderElseTheEnglishOnes) {
    const LanguageCase& c = GetParam();
    VoicePack pack;
    std::vector<std::string> args = {"--assets", pack.path()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    GameRun run = play("wait 0.5\n", args);
    ASSERT_EQ(run.status, 0) << run;
    EXPECT_EQ(missing(run, kGone), c.english ? 1 : 0) << run;
    // A clip the language's folder lacks is the English one, never missing.
    EXPECT_EQ(missing(run, kFrenchGone), 0) << run;
    // The game asks for the clip by its own name whatever the language.
    EXPECT_TRUE(run.contains("sound", std::string("preload ") + kGone)) << run;
}

INSTANTIATE_TEST_SUITE_P(
    Languages, VoiceLanguage,
    ::testing::Values(
        LanguageCase{"English", {"--lang", "en"}, true}, LanguageCase{"French", {"--lang", "fr"}, false},
        LanguageCase{"Russian", {"--lang", "ru"}, false},
        // Italian has its title in English and no voices of its own.
        LanguageCase{"Italian", {"--lang", "it"}, true},
        // The host's manual setting wins: tag 8 is Arabic, tag 10 English.
        LanguageCase{"ManualArabic",
                     {"--lang", "en", "--set", "IsSeTLanguageManually=1", "--set", "LanguageTag=8"},
                     false},
        LanguageCase{"ManualEnglish",
                     {"--lang", "fr", "--set", "IsSeTLanguageManually=1", "--set", "LanguageTag=10"},
                     true}),
    [](const ::testing::TestParamInfo<LanguageCase>& i) { return std::string(i.param.name); });

}  // namespace
