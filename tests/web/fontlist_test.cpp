// The font list the browser build reads through fontconfig's interface: matches by family,
// the fallback order and character coverage as the engine's font lookup asks for them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fontconfig/fontconfig.h"

namespace fs = std::filesystem;

namespace {

class FontList : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder a test: CTest runs the tests of this file at the same time.
        dir = fs::path(::testing::TempDir()) /
              (std::string("fontlist-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const char* f : {"RobotoCondensed-Italic.ttf", "debussy.ttf"})
            fs::copy_file(fs::path(MT_ASSET_DIR) / f, dir / f);
        std::ofstream(dir / "fonts.list") << "# a comment\n"
                                             "font\tRobotoCondensed-Italic.ttf\t0\tRoboto Condensed\tRoboto\n"
                                             "font\tdebussy.ttf\t0\tDebussy\n"
                                             "match\tFriendly\tdebussy.ttf\t0\n";
        ::setenv("SPRIG_FONT_LIST", (dir / "fonts.list").c_str(), 1);
        config = FcInitLoadConfigAndFonts();
        ASSERT_NE(config, nullptr);
    }
    void TearDown() override {
        FcConfigDestroy(config);
        ::unsetenv("SPRIG_FONT_LIST");
    }
    std::string matchFile(const char* family) {
        FcPattern* p = FcPatternCreate();
        FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
        FcResult r = FcResultNoMatch;
        FcPattern* m = FcFontMatch(config, p, &r);
        FcPatternDestroy(p);
        FcChar8* file = nullptr;
        std::string name = m && FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch
                               ? fs::path(reinterpret_cast<char*>(file)).filename().string()
                               : "";
        FcPatternDestroy(m);
        return name;
    }
    fs::path dir;
    FcConfig* config = nullptr;
};

TEST_F(FontList, FamiliesMatchTheirFaceAndAnythingElseTheFirstFont) {
    const struct {
        const char* family;
        const char* file;
    } cases[] = {
        {"Friendly", "debussy.ttf"},                     // a match line
        {"debussy", "debussy.ttf"},                      // a face's own family, in any case
        {"Roboto", "RobotoCondensed-Italic.ttf"},        // a face's second family
        {"Nowhere Sans", "RobotoCondensed-Italic.ttf"},  // no such family: the first of the order
    };
    for (const auto& c : cases) EXPECT_EQ(matchFile(c.family), c.file) << c.family;
}

TEST_F(FontList, TheFallbackOrderKeepsTheListsOrderWithEachFacesCoverage) {
    FcResult r = FcResultNoMatch;
    FcFontSet* set = FcFontSort(config, nullptr, FcFalse, nullptr, &r);
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->nfont, 2);
    const char* files[] = {"RobotoCondensed-Italic.ttf", "debussy.ttf"};
    for (int i = 0; i < set->nfont; ++i) {
        FcChar8* file = nullptr;
        FcCharSet* cs = nullptr;
        ASSERT_EQ(FcPatternGetString(set->fonts[i], FC_FILE, 0, &file), FcResultMatch);
        EXPECT_EQ(fs::path(reinterpret_cast<char*>(file)).filename(), files[i]);
        ASSERT_EQ(FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &cs), FcResultMatch);
        // The engine keeps a copy of each coverage beyond the set's life.
        FcCharSet* kept = FcCharSetCopy(cs);
        EXPECT_TRUE(FcCharSetHasChar(kept, 'A'));
        EXPECT_FALSE(FcCharSetHasChar(kept, 0x4E00));  // no CJK in either face
        FcCharSetDestroy(kept);
    }
    FcFontSetDestroy(set);
}

TEST(FontListFile, AMissingListIsNoConfiguration) {
    ::setenv("SPRIG_FONT_LIST", "/nonexistent/fonts.list", 1);
    EXPECT_EQ(FcInitLoadConfigAndFonts(), nullptr);
    ::unsetenv("SPRIG_FONT_LIST");
}

}  // namespace
