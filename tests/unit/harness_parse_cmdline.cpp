// The game's command line: what each option sets, and the one-line error for each kind of bad
// input (the caller exits with status 2 on any of them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "sprig/Harness.h"

namespace {

using sprig::Options;

// Runs the parser on a main()-style argument array. args is taken by value because it is changed
// here and because argv points into its strings, which must stay alive during the call.
bool parse(std::vector<std::string> args, Options& opt, std::string& error) {
    // Goes in before any pointer is collected, since inserting moves the strings. The error
    // messages begin with only the last part of this path, "mellowtusk: ".
    args.insert(args.begin(), "/usr/local/bin/mellowtusk");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    // As in main(), argv ends with a null that argc does not count.
    argv.push_back(nullptr);
    return sprig::parseCommandLine(int(args.size()), argv.data(), opt, error);
}

TEST(HarnessCommandLine, DefaultsWithoutOptions) {
    Options opt;
    std::string error;
    // Giving --lang keeps the locale settings of the machine that runs the test out of the result.
    ASSERT_TRUE(parse({"--lang", "en"}, opt, error)) << error;
    EXPECT_FALSE(opt.headless);
    EXPECT_FALSE(opt.renderEveryFrame);
    // Empty means that no seed was given, which zero could not express because 0 is itself a valid
    // seed.
    EXPECT_FALSE(opt.seed.has_value());  // a window seeds from the clock
    EXPECT_EQ(opt.windowWidth, 640);
    EXPECT_EQ(opt.windowHeight, 960);
    EXPECT_EQ(opt.hostBack, sprig::HostBackMode::Step);
    EXPECT_TRUE(opt.script.empty());
    EXPECT_TRUE(opt.log.empty());
    EXPECT_TRUE(opt.defaults.empty());
    EXPECT_TRUE(opt.startScene.empty());  // the title
    EXPECT_EQ(opt.character, 1);
}

TEST(HarnessCommandLine, EveryOptionLandsInItsField) {
    Options opt;
    std::string error;
    // Several values sit on an edge: the seed is the largest 32-bit unsigned number, "DE" has to
    // be lowered, "+0" carries a plus sign, and "-" is accepted as a script name although it
    // starts with a dash.
    ASSERT_TRUE(parse({"--headless",     "--render-every-frame",
                       "--script",       "-",
                       "--log",          "out/log.txt",
                       "--seed",         "4294967295",
                       "--lang",         "DE",
                       "--set",          "IsSeTLanguageManually=1",
                       "--set",          "LanguageTag=-8",
                       "--set",          "IsSeTLanguageManually=+0",
                       "--data",         "/tmp/d",
                       "--assets",       "/tmp/a",
                       "--window",       "320x480",
                       "--record",       "rec.txt",
                       "--host-back",    "ignore",
                       "--host-without", "rateApp",
                       "--host-without", "showAds",
                       "--start-scene",  "Design",
                       "--character",    "4"},
                      opt, error))
        << error;
    EXPECT_TRUE(opt.headless);
    EXPECT_TRUE(opt.renderEveryFrame);
    EXPECT_FALSE(opt.help);
    EXPECT_EQ(opt.script, "-");
    EXPECT_EQ(opt.log, "out/log.txt");
    EXPECT_EQ(opt.seed, 4294967295u);
    EXPECT_EQ(opt.language, "de");
    // In order, repeats kept: the store ends up with the last one, as the host would write them.
    std::vector<std::pair<std::string, int>> want = {
        {"IsSeTLanguageManually", 1}, {"LanguageTag", -8}, {"IsSeTLanguageManually", 0}};
    // Both entries for the repeated key must survive, in command-line order. A map here would lose
    // the first one, and sorting would change which value is written last.
    EXPECT_EQ(opt.defaults, want);
    EXPECT_EQ(opt.dataDir, "/tmp/d");
    EXPECT_EQ(opt.assetsDir, "/tmp/a");
    EXPECT_EQ(opt.startScene, "Design");
    EXPECT_EQ(opt.character, 4);
    EXPECT_EQ(opt.windowWidth, 320);
    EXPECT_EQ(opt.windowHeight, 480);
    EXPECT_EQ(opt.record, "rec.txt");
    EXPECT_EQ(opt.hostBack, sprig::HostBackMode::Ignore);
    // Each --host-without adds a name to the list instead of replacing the one before.
    EXPECT_EQ(opt.hostWithout, (std::vector<std::string>{"rateApp", "showAds"}));
}

TEST(HarnessCommandLine, HeadlessSeedDefaultsToOneAndHelpIsRecognised) {
    Options opt;
    std::string error;
    ASSERT_TRUE(parse({"--headless", "--lang", "en"}, opt, error)) << error;
    // Headless without --seed gets the fixed value 1, so such runs start from the same seed each
    // time; a windowed run leaves the field empty.
    EXPECT_EQ(opt.seed, 1u);
    Options h;
    // Asking for help counts as a successful parse, so the caller has to look at the help flag and
    // not only at the return value.
    ASSERT_TRUE(parse({"--help"}, h, error)) << error;
    EXPECT_TRUE(h.help);
    // The usage text, like the errors, shows the program's name without its directory.
    EXPECT_NE(sprig::usageText("/x/y/mellowtusk").find("mellowtusk [options]\n"), std::string::npos);
}

// The error is stored without the "mellowtusk: " prefix, which the loop adds before comparing.
struct BadCase {
    std::vector<std::string> args;
    std::string error;
};

TEST(HarnessCommandLine, BadInputGivesOneLineNamingTheOption) {
    // Numbers are tried just outside their range, such as 4294967296 for the seed and 2147483648
    // for --set. Shape and range have separate messages: "640x" is not WIDTHxHEIGHT, while "0x960"
    // has the right shape but a side below 1. In "--seed -1" the dash belongs to a value, so the
    // number is faulted, whereas "--log --headless" counts as a missing value. An empty string is
    // a missing value for --data but a bad number for --seed.
    const BadCase cases[] = {
        {{"--frobnicate"}, "unknown option '--frobnicate' (see --help)"},
        {{"-x"}, "unknown option '-x' (see --help)"},
        {{"script.txt"}, "unexpected argument 'script.txt' (see --help)"},
        {{"--seed"}, "--seed: missing value"},
        {{"--seed", "abc"}, "--seed: 'abc' is not a whole number from 0 to 4294967295"},
        {{"--seed", "-1"}, "--seed: '-1' is not a whole number from 0 to 4294967295"},
        {{"--seed", "4294967296"}, "--seed: '4294967296' is not a whole number from 0 to 4294967295"},
        {{"--seed", "1.5"}, "--seed: '1.5' is not a whole number from 0 to 4294967295"},
        {{"--seed", ""}, "--seed: '' is not a whole number from 0 to 4294967295"},
        {{"--lang", "english"}, "--lang: 'english' is not a two-letter language code"},
        {{"--lang", "e1"}, "--lang: 'e1' is not a two-letter language code"},
        {{"--set", "A"}, "--set: 'A' is not KEY=INT"},
        {{"--set", "=1"}, "--set: '=1' is not KEY=INT"},
        {{"--set", "A="}, "--set: '' is not a whole number from -2147483648 to 2147483647"},
        {{"--set", "A=1.5"}, "--set: '1.5' is not a whole number from -2147483648 to 2147483647"},
        {{"--set", "A=2147483648"},
         "--set: '2147483648' is not a whole number from -2147483648 to 2147483647"},
        {{"--set", "A=+-1"}, "--set: '+-1' is not a whole number from -2147483648 to 2147483647"},
        {{"--window", "640"}, "--window: '640' is not WIDTHxHEIGHT in pixels, e.g. 640x960"},
        {{"--window", "640x"}, "--window: '640x' is not WIDTHxHEIGHT in pixels, e.g. 640x960"},
        {{"--window", "x960"}, "--window: 'x960' is not WIDTHxHEIGHT in pixels, e.g. 640x960"},
        {{"--window", "640x960x2"}, "--window: '640x960x2' is not WIDTHxHEIGHT in pixels, e.g. 640x960"},
        {{"--window", "-640x960"}, "--window: '-640x960' is not WIDTHxHEIGHT in pixels, e.g. 640x960"},
        {{"--window", "0x960"}, "--window: '0x960': each side must be 1..16384"},
        {{"--window", "640x20000"}, "--window: '640x20000': each side must be 1..16384"},
        {{"--host-back", "sometimes"}, "--host-back: 'sometimes' is not 'step' or 'ignore'"},
        {{"--host-back"}, "--host-back: missing value"},
        {{"--host-without"}, "--host-without: missing value"},
        {{"--start-scene"}, "--start-scene: missing value"},
        {{"--character", "0"}, "--character: '0' is not a character number from 1 to 4"},
        {{"--character", "5"}, "--character: '5' is not a character number from 1 to 4"},
        {{"--character", "two"}, "--character: 'two' is not a character number from 1 to 4"},
        // A following option is a forgotten value, not a file name.
        {{"--log", "--headless"}, "--log: missing value"},
        {{"--script"}, "--script: missing value"},
        {{"--data", ""}, "--data: missing value"},
    };
    for (const BadCase& c : cases) {
        // Fresh for each case, so an error left by the previous one can't satisfy the comparison.
        Options opt;
        std::string error;
        EXPECT_FALSE(parse(c.args, opt, error)) << c.args[0];
        EXPECT_EQ(error, "mellowtusk: " + c.error);
        // Rules out a trailing line break too; ending the line is left to whoever prints the
        // message.
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(HarnessCommandLine, LanguageComesFromTheEnvironmentInPosixOrder) {
    struct Case {
        // In order of precedence. Null stands for a variable that is not set, which is also what
        // getenv returns for one.
        const char *lcAll, *lcMessages, *lang;
        std::string want;
    };
    // The first variable that is set and not empty decides alone, even when it names no usable
    // language: "C" in LC_ALL gives "en" although LANG says German. From the deciding value only
    // the two leading letters count, lowered, so "ZH_cn" gives "zh" and "de@euro" gives "de". "x"
    // and "12_34" don't start with a two-letter code and fall back to "en".
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "en"},
        {nullptr, nullptr, "de_DE.UTF-8", "de"},
        {"fr_FR.UTF-8", "ja_JP.UTF-8", "de_DE.UTF-8", "fr"},
        {"", "ja_JP.UTF-8", "de_DE.UTF-8", "ja"},  // set but empty counts as unset
        {nullptr, nullptr, "ZH_cn", "zh"},
        {nullptr, nullptr, "ru", "ru"},
        {nullptr, nullptr, "de@euro", "de"},
        {"C", nullptr, "de_DE", "en"},  // the C locale wins over LANG and means English
        {nullptr, "POSIX", "de_DE", "en"},
        {nullptr, nullptr, "C.UTF-8", "en"},
        {nullptr, nullptr, "x", "en"},
        {nullptr, nullptr, "12_34", "en"},
    };
    // The failure message prints "-" for an unset variable, because streaming a null char pointer
    // is undefined.
    for (const Case& c : cases)
        EXPECT_EQ(sprig::languageFromEnvironment(c.lcAll, c.lcMessages, c.lang), c.want)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
            << (c.lang ? c.lang : "-");
}

TEST(HarnessCommandLine, LanguageOptionWinsOverTheEnvironment) {
    ::setenv("LC_ALL", "it_IT.UTF-8", 1);
    // LC_ALL was chosen because it outranks LC_MESSAGES and LANG, so whatever the machine has in
    // those can't change the result. Both parses run while it is set; the values are compared
    // after it has been removed, so a failed comparison does not leave it behind for later tests.
    Options fromEnv, given;
    std::string error;
    ASSERT_TRUE(parse({}, fromEnv, error)) << error;
    ASSERT_TRUE(parse({"--lang", "ko"}, given, error)) << error;
    ::unsetenv("LC_ALL");
    EXPECT_EQ(fromEnv.language, "it");
    EXPECT_EQ(given.language, "ko");
}

}  // namespace
