// Manifest reading: loops, expressions and includes expand as documented; bad lines are reported
// with their line number and nothing is built from them.
#include <gtest/gtest.h>

#include "manifest/Expression.h"
#include "manifest/LineReader.h"
#include "manifest/ManifestParser.h"
#include "testing/TempDir.h"

namespace {

// The text is given the name "m.txt", which is what messages quote before the line number. `base`
// is put before include paths, so callers pass it with its closing slash.
ag::Manifest parse(const std::string& text, ag::Diagnostics& diag, const std::string& base = "") {
    return ag::parseManifest(ag::readManifestText(text, "m.txt", base, diag), diag);
}

std::string allMessages(const ag::Diagnostics& d) {
    std::string s;
    for (const std::string& m : d.messages()) s += m + "\n";
    return s;
}

TEST(Manifest, ExpressionsEvaluate) {
    struct Case {
        const char* text;
        const char* want;  // nullptr: an error
    };
    // Evaluated with i = 2. Division drops the fraction, so 7/2 is 3. `pick` counts from 0 and
    // wraps round in both directions: index 3 of three values gives the first, and -1 of two gives
    // the last. Text left over after a complete expression, as in "1 2", is an error, and so is a
    // product too large for the integer type.
    const Case cases[] = {
        {"1+2*3", "7"},          {"(1+2)*3", "9"},        {"i*37%360", "74"},    {"-i+1", "-1"},
        {"7/2", "3"},            {"pick(i, a, b, c)", "c"}, {"pick(i+1,a,b,c)", "a"},
        {"pick(0-1, x, y)", "y"}, {"1/0", nullptr},        {"j", nullptr},        {"2*", nullptr},
        {"(1", nullptr},         {"pick(1)", nullptr},     {"1 2", nullptr},      {"9999999999*9999999999", nullptr},
    };
    ag::Variables vars{{"i", 2}};
    for (const Case& c : cases) {
        std::string result, error;
        bool ok = ag::evaluateExpression(c.text, vars, result, error);
        // Both outcomes are checked here: a case without a wanted value must fail, and the others
        // must succeed.
        EXPECT_EQ(ok, c.want != nullptr) << c.text << " -> " << result << error;
        if (ok && c.want) {
            EXPECT_EQ(result, c.want) << c.text;
        }
    }
}

TEST(Manifest, LoopsAndIncludesExpand) {
    mrtest::TempDir dir;
    // The included file uses `i` without defining it, so it works only if the variables of the
    // loop around the include reach into it.
    dir.write("parts/sounds.txt", "sound s/{i}.wav notes={pick(i, C5, D5)}\n");
    ag::Diagnostics diag;
    ag::Manifest m = parse(
        "# roles\n"
        "for i=1..3\n"
        "  picture p/{i}.png size={i*10}x8   # a comment\n"
        "  for j=0..i-1\n"
        "    picture p/{i}_{j}.png size=4x4\n"
        "  end\n"
        "end\n"
        "for i=0..1\n"
        "include parts/sounds.txt\n"
        "end\n",
        diag, dir.path() + "/");
    ASSERT_FALSE(diag.hasErrors()) << allMessages(diag);
    std::vector<std::string> names;
    for (const auto& p : m.pictures) names.push_back(p.path);
    // Ranges include both ends: for i = 1 the inner range 0..0 still runs once. That makes 2 + 3 +
    // 4 = 9 pictures, in the order in which the expanded lines come.
    EXPECT_EQ(names, (std::vector<std::string>{"p/1.png", "p/1_0.png", "p/2.png", "p/2_0.png", "p/2_1.png",
                                               "p/3.png", "p/3_0.png", "p/3_1.png", "p/3_2.png"}));
    // Index 5 is p/3.png, where {i*10} gives the width 30.
    EXPECT_EQ(m.pictures[5].look.width, 30);
    ASSERT_EQ(m.sounds.size(), 2u);
    EXPECT_EQ(m.sounds[1].path, "s/1.wav");
    // The same included line yields a different note in each round, since `pick` takes the loop's
    // index.
    EXPECT_NEAR(m.sounds[0].notes.at(0), 523.25, 0.01);  // C5
    EXPECT_NEAR(m.sounds[1].notes.at(0), 587.33, 0.01);  // D5
}

TEST(Manifest, ArmatureKeysInheritFromTheKeyBefore) {
    ag::Diagnostics diag;
    ag::Manifest m = parse(
        "atlas a\n"
        "frame b.png size=4x4\n"
        "frame c.png size=4x4\n"
        "armature x/arm.csb atlas=a rate=30\n"
        "bone root display=b.png\n"
        "bone arm parent=root x=5 y=6 rot=15 display=b.png,c.png show=1 z=2\n"
        "move wave dur=20 loop\n"
        "key arm 0 | 10 rot=45 opacity=100 | 20 display=0 scale=2\n"
        "move still dur=5\n",
        diag);
    ASSERT_FALSE(diag.hasErrors()) << allMessages(diag);
    ASSERT_EQ(m.armatures.size(), 1u);
    const ag::ArmatureEntry& a = m.armatures[0];
    // Taken from the file name, without its folder and extension.
    EXPECT_EQ(a.name, "arm");
    EXPECT_EQ(a.frameRate, 30);
    ASSERT_EQ(a.bones.size(), 2u);
    // An index into the bone's display list, counted from 0, so show=1 selects c.png.
    EXPECT_EQ(a.bones[1].display, 1);
    ASSERT_EQ(a.movements.size(), 2u);
    EXPECT_TRUE(a.movements[0].loop);
    // The loop flag belongs to one move and does not carry over to the next.
    EXPECT_FALSE(a.movements[1].loop);
    // Tracks exist for keyed bones: `root` has no key line, so the first track is that of `arm`.
    const auto& keys = a.movements[0].tracks.at(0).frames;
    ASSERT_EQ(keys.size(), 3u);
    // Frame 0 starts from the rest values, later frames from the frame before.
    EXPECT_EQ(keys[0].pose.x, 5);
    EXPECT_EQ(keys[0].pose.rotation, 15);
    EXPECT_EQ(keys[0].display, 1);
    // Key 10 names rotation and opacity alone, so y stays 6 from the rest pose.
    EXPECT_EQ(keys[1].pose.rotation, 45);
    EXPECT_EQ(keys[1].pose.y, 6);
    // Inherited from key 10 rather than from the rest pose. Inheritance runs along the chain of
    // keys, which is why rotation is still 45 here too.
    EXPECT_EQ(keys[2].opacity, 100);
    EXPECT_EQ(keys[2].pose.rotation, 45);
    // A single scale value sets both axes.
    EXPECT_EQ(keys[2].pose.scaleX, 2);
    EXPECT_EQ(keys[2].pose.scaleY, 2);
    EXPECT_EQ(keys[2].display, 0);
}

TEST(Manifest, BadLinesAreReportedWithTheirLine) {
    struct Case {
        const char* text;  // the offending line is the last one
        const char* message;
    };
    // A valid start of four lines: an atlas with one frame, and an armature whose single bone has
    // a single display. The armature cases are appended to it.
    const std::string arm = "atlas a\nframe f.png size=4x4\narmature r.ExportJson atlas=a\nbone b display=f.png\n";
    const Case cases[] = {
        {"picture p.png", "size=WIDTHxHEIGHT is required"},
        {"picture p.png size=0x4", "size must be"},
        {"picture p.png size=4x4 shape=blob", "unknown shape"},
        {"picture p.png size=4x4 fill=#12", "not a colour"},
        {"picture p.png size=4x4 colour=red", "unknown option 'colour'"},
        {"picture p.png size=4x4 line=2 line=3", "given twice"},
        {"picture p.jpg size=4x4", "must end in .png"},
        {"picture ../p.png size=4x4", "relative path"},
        {"picture /tmp/p.png size=4x4", "relative path"},
        {"picture p.png size=10x10 inset=5", "no room"},
        {"picture p.png size=40x10 insety=5", "no room"},
        {"frame f.png size=4x4", "belongs under an 'atlas'"},
        {"teleport x", "unknown kind"},
        {"picture p.png size=4x4 text=\"open", "unterminated"},
        {"picture p{1+}.png size=4x4", "in {1+}"},
        {"end", "'end' without 'for'"},
        {"for i=1..3", "'for' without 'end'"},
        {"include missing.txt", "cannot read included file"},
        {"sound s.ogg", "must end in .mp3 or .wav"},
        {"sound s.mp3 notes=H9", "not a note"},
        {"font f.fnt size=2", "size must be"},
    };
    for (const Case& c : cases) {
        ag::Diagnostics diag;
        std::string text = std::string("# header\n") + c.text + "\n";
        parse(text, diag);
        ASSERT_TRUE(diag.hasErrors()) << c.text;
        std::string all = allMessages(diag);
        EXPECT_NE(all.find("m.txt:2:"), std::string::npos) << c.text << "\n" << all;
        EXPECT_NE(all.find(c.message), std::string::npos) << c.text << "\n" << all;
    }
    // Each is added after the valid start, and here the message alone is checked, because the
    // faulty line is the fifth in some cases and the sixth in others. Key frames may run from 0 up
    // to and including the duration, so 11 is out of range for dur=10. Bone b has one display, so
    // index 1 does not exist.
    const Case armatureCases[] = {
        {"bone c parent=nobody", "must be a bone defined above"},
        {"bone c display=g.png", "is not a frame of atlas"},
        {"move m", "dur=FRAMES"},
        {"move m dur=10\nkey b 3", "first key frame is frame 0"},
        {"move m dur=10\nkey b 0 | 5 | 5", "must increase"},
        {"move m dur=10\nkey b 0 | 11", "from 0 to 10"},
        {"move m dur=10\nkey b 0 display=1", "has 1"},
        {"move m dur=10\nkey nobody 0", "no bone 'nobody'"},
        {"key b 0", "belongs under a 'move'"},
    };
    for (const Case& c : armatureCases) {
        ag::Diagnostics diag;
        parse(arm + c.text + "\n", diag);
        std::string all = allMessages(diag);
        EXPECT_NE(all.find(c.message), std::string::npos) << c.text << "\n" << all;
    }
    ag::Diagnostics diag;
    // The sizes differ but the output path is the same, and one file would overwrite the other.
    parse("picture p.png size=4x4\npicture p.png size=8x8\n", diag);
    EXPECT_NE(allMessages(diag).find("written twice"), std::string::npos);
    ag::Diagnostics borrowed;
    // The frame belongs to an atlas other than the one the armature names, and this must be
    // accepted; g.png above fails because no atlas has it.
    parse("atlas words\nframe w.png size=4x4\n" + arm + "bone c display=w.png\n", borrowed);
    EXPECT_FALSE(borrowed.hasErrors()) << allMessages(borrowed);
    ag::Diagnostics noAtlas;
    parse("armature r.csb atlas=nowhere\n", noAtlas);
    EXPECT_NE(allMessages(noAtlas).find("no atlas 'nowhere'"), std::string::npos);
}

TEST(Manifest, IncludeCyclesStop) {
    mrtest::TempDir dir;
    dir.write("a.txt", "include b.txt\n");
    dir.write("b.txt", "include a.txt\n");
    ag::Diagnostics diag;
    // Read from disk, since the two files have to find each other. Neither include is wrong by
    // itself, so what ends the reading is the limit on nesting, reported as an error instead of
    // recursing without end.
    ag::readManifest(dir.file("a.txt"), diag);
    EXPECT_NE(allMessages(diag).find("nested too deeply"), std::string::npos);
}

}  // namespace
