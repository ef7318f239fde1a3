/*
 * Checks how the program's command line is read: parseOptions takes the arguments without the
 * program name and hands back ok, an error text and the filled-in options. The tests go from an
 * empty line, through a long line of accepted options and the switches that turn on others, to a
 * table of lines that must be refused. Each test parses its own arguments, so they share no state
 * and can run in any order. The end of the file checks the help text and the rule for which video
 * drivers show windows.
 */
#include "desktop/host/HostOptions.h"

#include <gtest/gtest.h>

namespace {

using desktop::parseOptions;

// Seed and frames are optionals, so leaving them out stays distinct from giving any number.
TEST(HostOptions, DefaultsWithoutArguments) {
    const auto r = parseOptions({});
    ASSERT_TRUE(r.ok);
    const auto& o = r.options;
    EXPECT_FALSE(o.headless);
    EXPECT_EQ(o.width, 1136);
    EXPECT_EQ(o.height, 640);
    EXPECT_EQ(o.language, "en");
    EXPECT_FALSE(o.seed.has_value());
    EXPECT_FALSE(o.frames.has_value());
    EXPECT_FALSE(o.autoplay);
    EXPECT_EQ(o.runs, 1);
    EXPECT_FALSE(o.trace);
    EXPECT_FALSE(o.traceStore);
    EXPECT_EQ(o.outputDir, ".");
}

// Values are given both ways: as the next argument (--size 1024x768) and joined with an equals
// sign (--lang=zh). In --param=s_smallTime=0.25 the first equals sign ends the option's name and
// the second parts the parameter from its number. --param and --jvm-option may repeat, and their
// values keep the order of the command line.
TEST(HostOptions, ReadsEveryOption) {
    const auto r = parseOptions({"--headless", "--size", "1024x768", "--lang=zh", "--seed", "42", "--frames", "900",
                                 "--script", "in.txt", "--runs", "3", "--trace-platform", "--trace-store", "--gallery", "out",
                                 "--data-dir", "/tmp/d", "--output-dir", "shots", "--mute", "--param",
                                 "s_scoreUpperLimit=30", "--param=s_smallTime=0.25", "--platform-scenario",
                                 "weekly-long", "--jvm-option", "-Xmixed", "--jvm-option=-XX:TieredStopAtLevel=1"});
    ASSERT_TRUE(r.ok) << r.error;
    const auto& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.width, 1024);
    EXPECT_EQ(o.height, 768);
    EXPECT_EQ(o.language, "zh");
    // The fallbacks here and on the next line differ from the expected numbers, so an option that
    // was not read fails the comparison.
    EXPECT_EQ(o.seed.value_or(-1), 42);
    EXPECT_EQ(o.frames.value_or(0), 900u);
    EXPECT_EQ(o.scriptFile, "in.txt");
    EXPECT_TRUE(o.autoplay) << "--runs plays automatically";
    EXPECT_EQ(o.runs, 3);
    EXPECT_TRUE(o.trace) << "--trace-platform traces the game too";
    EXPECT_TRUE(o.tracePlatform);
    EXPECT_TRUE(o.traceStore);
    EXPECT_EQ(o.galleryDir, "out");
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.outputDir, "shots");
    EXPECT_TRUE(o.mute);
    ASSERT_EQ(o.params.size(), 2u);
    EXPECT_EQ(o.params[0].first, "s_scoreUpperLimit");
    EXPECT_FLOAT_EQ(o.params[0].second, 30.f);
    EXPECT_FLOAT_EQ(o.params[1].second, 0.25f);
    EXPECT_EQ(o.platformScenario, "weekly-long");
    EXPECT_EQ(o.jvmOptions, (std::vector<std::string>{"-Xmixed", "-XX:TieredStopAtLevel=1"}));
    // Neither option is on the line above. A fallAt of 0 means it was not given, and since the
    // table below refuses --fall-at 0, the two cases cannot be confused.
    EXPECT_FALSE(o.payCredits);
    EXPECT_EQ(o.fallAt, 0);
}

// Autoplay comes on here although neither --autoplay nor --runs is given.
TEST(HostOptions, PayingAndFallingPlayAutomatically) {
    const auto r = parseOptions({"--pay-credits", "--fall-at", "12"});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.options.autoplay);
    EXPECT_TRUE(r.options.payCredits);
    EXPECT_EQ(r.options.fallAt, 12);
}

// One command line that must be refused, with a piece of the error it must produce. Only a part is
// matched, so the rest of the message can be reworded without touching the table.
struct Bad {
    std::vector<std::string> args;
    const char* errorPart;
};

// The limit is inclusive and holds for each side: 8192 passes for both at once, while the table
// below refuses 8193x640 and 1136x16384.
TEST(HostOptions, TheLargestSizeIsTheLargestScreenshot) {
    const auto r = parseOptions({"--size", "8192x8192"});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.options.width, 8192);
    EXPECT_EQ(r.options.height, 8192);
}

class HostOptionsBad : public testing::TestWithParam<Bad> {};

// Only ok and the error are checked, so nothing is promised about the options after a refusal.
TEST_P(HostOptionsBad, IsRefusedWithAReason) {
    const auto r = parseOptions(GetParam().args);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(GetParam().errorPart), std::string::npos) << r.error;
}

// Switches that take no value are unknown options once one is joined on, as in --headless=1.
// Numbers are held to a range as well as a form: a seed of 99999999999 is all digits but is still
// refused. A --param needs both a name and a number, and a --jvm-option must start with a dash,
// which Xint lacks.
INSTANTIATE_TEST_SUITE_P(Table, HostOptionsBad,
                         testing::Values(Bad{{"--fast"}, "unknown option '--fast'"},
                                         Bad{{"--headless=1"}, "unknown option"},
                                         Bad{{"--size"}, "--size needs a value"},
                                         Bad{{"--size", "1136"}, "bad value '1136'"},
                                         Bad{{"--size", "0x640"}, "bad value"},
                                         Bad{{"--size", "axb"}, "bad value"},
                                         Bad{{"--size", "8193x640"}, "bad value"},
                                         Bad{{"--size", "1136x16384"}, "bad value"},
                                         Bad{{"--lang", "fr"}, "bad value 'fr' for --lang"},
                                         Bad{{"--seed", "-1"}, "bad value"},
                                         Bad{{"--seed", "99999999999"}, "bad value"},
                                         Bad{{"--frames", "0"}, "bad value"},
                                         Bad{{"--frames", "ten"}, "bad value"},
                                         Bad{{"--runs", "0"}, "bad value"},
                                         Bad{{"--fall-at", "0"}, "bad value"},
                                         Bad{{"--fall-at", "100000"}, "bad value"},
                                         Bad{{"--pay-credits=1"}, "unknown option"},
                                         Bad{{"--trace-store=1"}, "unknown option"},
                                         Bad{{"--param", "s_x"}, "bad value"},
                                         Bad{{"--param", "=3"}, "bad value"},
                                         Bad{{"--param", "s_x=fast"}, "bad value"},
                                         Bad{{"--platform-scenario", ""}, "bad value"},
                                         Bad{{"--jvm-option", "Xint"}, "bad value"},
                                         Bad{{"--platform-scenario", "Rewards Both"}, "bad value"}));

// The names are listed by hand, so an option added to the parser is checked here only once it is
// added to this list too.
TEST(HostOptions, HelpListsEveryOption) {
    const std::string help = desktop::usageText("marblerush");
    for (const char* option : {"--headless", "--size", "--lang", "--seed", "--frames", "--script", "--autoplay",
                               "--runs", "--trace", "--trace-platform", "--trace-store", "--gallery", "--data-dir", "--output-dir",
                               "--param", "--platform-scenario", "--jvm-option", "--mute", "--help", "--pay-credits",
                               "--fall-at"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}

}  // namespace

#include "desktop/host/DisplayCheck.h"

namespace {

// The second argument says whether the driver was asked for. It turns the answer for "offscreen"
// from false to true; without it the driver's name decides.
TEST(DisplayCheck, OffScreenDriversShowNoWindowUnlessAskedFor) {
    EXPECT_TRUE(desktop::showsWindows("x11", false));
    EXPECT_TRUE(desktop::showsWindows("wayland", false));
    EXPECT_FALSE(desktop::showsWindows("offscreen", false));
    EXPECT_FALSE(desktop::showsWindows("dummy", false));
    EXPECT_TRUE(desktop::showsWindows("offscreen", true)) << "SDL_VIDEODRIVER chose it";
}

}  // namespace
