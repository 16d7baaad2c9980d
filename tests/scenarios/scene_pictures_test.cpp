// The table of pictures each scene loads (Classes/ScenePictures.h), which the scenes prefetch
// for the scene they open next, checked against what the scenes really show: every scene's route
// for every character, then a dump every frame for three seconds, so that the frames an
// expression animates through are seen too. A picture shown that its row lacks fails the test,
// which prints the corrected rows to paste into the table; so does a row naming a picture the
// pack does not have (it would only ever be skipped).
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "../../Classes/ScenePictures.h"
#include "GameRun.h"

namespace {

using Pictures = std::set<std::string>;

bool isPicture(const std::string& name) { return name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0; }

// The pack the game binary plays by default, beside the tests' output folder in the build tree.
std::string packDir() { return (std::filesystem::path(MT_TEST_OUTPUT_DIR).parent_path() / "assets/").string(); }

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
        for (const scenario::Json& n : dump.findNodes([](const scenario::Json& j) { return isPicture(j["image"].string()); }))
            if (inPack(n["image"].string())) out.insert(n["image"].string());  // not the saved picture
    return out;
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

class ScenePicturesOf : public ::testing::TestWithParam<std::string> {};

TEST_P(ScenePicturesOf, RowCoversWhatTheSceneShows) {
    const std::string scene = GetParam();
    std::map<int, Pictures> wanted;  // per character: the row's pictures and every one shown
    bool short_ = false;
    for (int character = 1; character <= 4; ++character) {
        const std::string script = scenario::route(scene, character);
        ASSERT_FALSE(script.empty());
        scenario::GameRun run = scenario::play(script + sampling());
        ASSERT_EQ(run.status, 0) << run;
        const Pictures shown = shownBy(run);
        ASSERT_FALSE(shown.empty()) << "no picture in the dumps of " << scene;
        Pictures row = rowPictures(scene, character);
        for (const std::string& p : shown)
            if (row.insert(p).second) {
                ADD_FAILURE() << scene << " with character " << character << " shows " << p << ", not in its row";
                short_ = true;
            }
        wanted[character] = row;
    }
    if (!short_) return;
    std::string rows;
    bool same = true;
    for (int c = 2; c <= 4; ++c) same = same && wanted[c] == wanted[1];
    if (same)
        rows = rowText(scene, 0, wanted[1]);
    else
        for (auto& [c, pictures] : wanted) rows += rowText(scene, c, pictures);
    ADD_FAILURE() << "corrected rows for Classes/ScenePictures.h:\n" << rows;
}

INSTANTIATE_TEST_SUITE_P(Routes, ScenePicturesOf, ::testing::ValuesIn(scenario::routeScenes()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(ScenePictures, RowsNamePicturesOfThePackForSceneOfTheRoutes) {
    const std::vector<std::string> scenes = scenario::routeScenes();
    for (const ScenePictures::Row& row : ScenePictures::kRows) {
        EXPECT_NE(std::find(scenes.begin(), scenes.end(), row.scene), scenes.end())
            << row.scene << " is no scene of the route table";
        EXPECT_TRUE(row.character >= 0 && row.character <= 4) << row.scene << " character " << row.character;
        for (const std::string& p : row.pictures)
            EXPECT_TRUE(inPack(p)) << row.scene << "'s row names " << p << ", which is not a picture of the pack";
    }
}

}  // namespace
