// The table of pictures each scene loads (Classes/ScenePictures.h), which the scenes prefetch
// for the scene they open next, checked against what the scenes really show: every scene's route
// for every character, then a dump every frame for three seconds. A picture shown that the
// scene's rows, its pieces' rows and their frame series all lack fails the test, which prints the
// scene's corrected rows (shared, then per character) to paste into the table; so does a row
// naming a picture the pack does not have (it would only ever be skipped).
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "../../Classes/ScenePictures.h"
#include "GameRun.h"

namespace {

using Pictures = std::set<std::string>;

bool isPicture(const std::string& name) {
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
}

// The pack the game binary plays by default, beside the tests' output folder in the build tree.
std::string packDir() {
    return (std::filesystem::path(MT_TEST_OUTPUT_DIR).parent_path() / "assets/").string();
}

bool inPack(const std::string& name) {
    struct stat st {};
    return isPicture(name) && ::stat((packDir() + name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A dump every frame for 3 s after the route has reached the scene: an animation may show a
// picture for a frame or two.
std::string sampling() {
    std::string s;
    for (int i = 0; i < 180; ++i) s += "dump -\nframes 1\n";
    return s + "dump -\n";
}

Pictures shownBy(const scenario::GameRun& run) {
    Pictures out;
    for (const scenario::Json& dump : run.stdoutDumps())
        for (const scenario::Json& n :
             dump.findNodes([](const scenario::Json& j) { return isPicture(j["image"].string()); }))
            if (inPack(n["image"].string())) out.insert(n["image"].string());  // not the saved picture
    return out;
}

Pictures tablePictures(const std::string& scene, int character) {
    const std::vector<std::string> names = ScenePictures::picturesOf(scene, character, inPack);
    return Pictures(names.begin(), names.end());
}

Pictures rowPictures(const std::string& scene, int character) {
    const ScenePictures::Row* row = ScenePictures::rowOf(scene, character);
    return row ? Pictures(row->pictures.begin(), row->pictures.end()) : Pictures{};
}

std::string rowText(const std::string& scene, int character, const Pictures& pictures) {
    std::ostringstream os;
    os << "    {\"" << scene << "\", " << character << ", {";
    const char* sep = "";
    for (const std::string& p : pictures) {
        os << sep << '"' << p << '"';
        sep = ", ";
    }
    os << "}},\n";
    return os.str();
}

// The scene's own rows again with the missing pictures added: what every character's row has
// goes to the shared row, the rest stays with the characters that show it.
std::string correctedRows(const std::string& scene, const std::map<int, Pictures>& missing) {
    std::map<int, Pictures> own;
    for (const auto& [c, names] : missing) {
        own[c] = rowPictures(scene, 0);
        const Pictures extra = rowPictures(scene, c);
        own[c].insert(extra.begin(), extra.end());
        own[c].insert(names.begin(), names.end());
    }
    Pictures shared = own.begin()->second;
    for (const auto& entry : own) {
        const Pictures& names = entry.second;
        std::erase_if(shared, [&names](const std::string& p) { return !names.count(p); });
    }
    std::string rows = shared.empty() ? "" : rowText(scene, 0, shared);
    for (const auto& [c, names] : own) {
        Pictures extra;
        std::set_difference(names.begin(), names.end(), shared.begin(), shared.end(),
                            std::inserter(extra, extra.end()));
        if (!extra.empty()) rows += rowText(scene, c, extra);
    }
    return rows;
}

class ScenePicturesOf : public ::testing::TestWithParam<std::string> {};

TEST_P(ScenePicturesOf, RowCoversWhatTheSceneShows) {
    const std::string scene = GetParam();
    std::map<int, Pictures> missing;  // per character: the pictures shown that the table lacks
    bool short_ = false;
    for (int character = 1; character <= 4; ++character) {
        const std::string script = scenario::route(scene, character);
        ASSERT_FALSE(script.empty());
        scenario::GameRun run = scenario::play(script + sampling());
        ASSERT_EQ(run.status, 0) << run;
        const Pictures shown = shownBy(run);
        ASSERT_FALSE(shown.empty()) << "no picture in the dumps of " << scene;
        const Pictures table = tablePictures(scene, character);
        Pictures& lacking = missing[character];
        for (const std::string& p : shown)
            if (!table.count(p)) {
                ADD_FAILURE() << scene << " with character " << character << " shows " << p
                              << ", not in its rows";
                lacking.insert(p);
                short_ = true;
            }
    }
    if (short_)
        ADD_FAILURE() << "corrected rows for Classes/ScenePictures.h:\n" << correctedRows(scene, missing);
}

INSTANTIATE_TEST_SUITE_P(Routes, ScenePicturesOf, ::testing::ValuesIn(scenario::routeScenes()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

bool isPiece(const std::string& name) {
    for (const ScenePictures::Piece& p : ScenePictures::kPieces)
        if (name == p.piece) return true;
    return false;
}

TEST(ScenePictures, RowsNamePicturesOfThePackForSceneOfTheRoutes) {
    const std::vector<std::string> scenes = scenario::routeScenes();
    const auto isScene = [&scenes](const std::string& s) {
        return std::find(scenes.begin(), scenes.end(), s) != scenes.end();
    };
    for (const ScenePictures::Row& row : ScenePictures::kRows) {
        EXPECT_TRUE(isScene(row.scene) || isPiece(row.scene))
            << row.scene << " is no scene of the route table";
        EXPECT_TRUE(row.character >= 0 && row.character <= 4) << row.scene << " character " << row.character;
        for (const std::string& p : row.pictures)
            EXPECT_TRUE(inPack(p)) << row.scene << "'s row names " << p
                                   << ", which is not a picture of the pack";
    }
    for (const ScenePictures::Piece& p : ScenePictures::kPieces) EXPECT_TRUE(isScene(p.scene)) << p.scene;
}

// A pattern the pack has no frames for (a misspelt name) would list nothing and never fail above.
TEST(ScenePictures, SeriesFindFramesOfEveryCharacter) {
    for (const ScenePictures::Series& s : ScenePictures::kSeries) {
        EXPECT_TRUE(isPiece(s.piece)) << s.pattern << " belongs to no piece a scene builds";
        for (int character = 1; character <= 4; ++character)
            EXPECT_GE(ScenePictures::expand(s, character, inPack).size(), 2u)
                << s.pattern << " for character " << character;
    }
}

}  // namespace
