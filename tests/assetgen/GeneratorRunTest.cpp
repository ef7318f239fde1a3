// The generator program end to end: same bytes every run, loud failures, named content present.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <filesystem>

#include "support/PlistFrames.h"
#include "support/RunGenerator.h"
#include "testing/TempDir.h"

namespace {

using agtest::readFile;
using agtest::readTree;
using agtest::runGenerator;

// One of every kind, captions included, so every writer takes part.
const char* kEveryKind = R"(# every kind
picture pic/a.png size=40x30 shape=rrect fill=hsv(200,60,90) outline=black text="Hi 你好"
atlas at/one padding=1
frame f1.png size=20x20 shape=star trim
frame f2.png size=30x10 shape=ellipse rotate
atlas at/two texture=png
frame g.png size=8x8
armature at/one.ExportJson atlas=at/one
bone b display=f1.png,f2.png
move m dur=4 loop
key b 0 | 4 rot=90 display=1
font fnt/n.fnt chars="0123" size=16
sound snd/a.mp3 notes=C5,E5 dur=0.05
sound snd/b.wav wave=noise dur=0.05
)";

// One worker against three: the bytes must depend neither on the run nor on how the work is shared
// out and in which order it finishes.
TEST(GeneratorRun, TwoRunsWriteIdenticalBytes) {
    mrtest::TempDir dir;
    dir.write("m.txt", kEveryKind);
    for (const std::string& manifest : {dir.file("m.txt"), std::string(MR_ASSET_MANIFEST)}) {
        SCOPED_TRACE(manifest);
        std::string a = dir.file("a"), b = dir.file("b");
        // Both manifests use the same two folders, so the first one's output has to go, or its
        // files would be compared again with the second's.
        std::filesystem::remove_all(a);
        std::filesystem::remove_all(b);
        agtest::RunResult ra = runGenerator({"--jobs", "1", manifest, a});
        ASSERT_EQ(ra.exitCode, 0) << ra.output;
        agtest::RunResult rb = runGenerator({"--jobs", "3", manifest, b});
        ASSERT_EQ(rb.exitCode, 0) << rb.output;
        auto ta = readTree(a), tb = readTree(b);
        ASSERT_FALSE(ta.empty());
        // Equal counts, together with every path of `a` being found in `b`, make the two sets of
        // files the same.
        EXPECT_EQ(ta.size(), tb.size());
        for (const auto& [path, bytes] : ta) {
            ASSERT_TRUE(tb.count(path)) << path;
            // Compared inside EXPECT_TRUE so that a failure prints the path and not the contents
            // of two binary files.
            EXPECT_TRUE(tb[path] == bytes) << path << " differs between runs";
        }
    }
}

TEST(GeneratorRun, RerunLeavesUnchangedFilesAlone) {
    mrtest::TempDir dir;
    dir.write("m.txt", kEveryKind);
    ASSERT_EQ(runGenerator({dir.file("m.txt"), dir.file("out")}).exitCode, 0);
    auto stamp = std::filesystem::last_write_time(dir.file("out/pic/a.png"));
    // Setting the time back an hour makes any rewrite visible, even one that follows so quickly
    // that the file system's clock has not moved on.
    std::filesystem::last_write_time(dir.file("out/pic/a.png"), stamp - std::chrono::hours(1));
    agtest::RunResult again = runGenerator({dir.file("m.txt"), dir.file("out")});
    ASSERT_EQ(again.exitCode, 0) << again.output;
    EXPECT_NE(again.output.find("0 rewritten"), std::string::npos) << again.output;
    // The message alone could be wrong, so the untouched time is checked as well.
    EXPECT_EQ(std::filesystem::last_write_time(dir.file("out/pic/a.png")), stamp - std::chrono::hours(1));
    // A damaged output is put right.
    dir.write("out/snd/b.wav", "junk");
    // Just the damaged file may be written: the count is 1 although the manifest makes many files,
    // and no option is needed to ask for the repair.
    agtest::RunResult repair = runGenerator({dir.file("m.txt"), dir.file("out")});
    EXPECT_NE(repair.output.find("1 rewritten"), std::string::npos) << repair.output;
    EXPECT_NE(readFile(dir.file("out/snd/b.wav")), "junk");
}

TEST(GeneratorRun, ManifestErrorsFailWithoutWriting) {
    mrtest::TempDir dir;
    // The first picture is valid and the second is not. The output folder must still not exist
    // afterwards, so the whole manifest has to be checked before anything is written.
    dir.write("m.txt", "picture ok.png size=4x4\npicture bad.png size=4x4 shape=blob\n");
    agtest::RunResult r = runGenerator({dir.file("m.txt"), dir.file("out")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("m.txt:2: error: unknown shape 'blob'"), std::string::npos) << r.output;
    EXPECT_FALSE(std::filesystem::exists(dir.file("out")));

    EXPECT_NE(runGenerator({dir.file("missing.txt"), dir.file("out")}).exitCode, 0);
    // With no output folder given, the exit code is 2, which tells a wrong command line from the 1
    // of a faulty manifest.
    EXPECT_EQ(runGenerator({dir.file("m.txt")}).exitCode, 2);  // usage
}

TEST(GeneratorRun, MissingCaptionFontWarnsAndStillBuilds) {
    mrtest::TempDir dir;
    dir.write("m.txt", "picture a.png size=60x30 shape=none text=\"Hi\"\n");
    // The path lies in the fresh temporary folder, where no such file exists, so the outcome does
    // not depend on the fonts installed on the machine.
    agtest::RunResult r = runGenerator({"--font", dir.file("no-font.ttc"), dir.file("m.txt"), dir.file("out")});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("warning: cannot open font"), std::string::npos) << r.output;
    // The picture has no shape and its caption cannot be drawn, yet the file must appear: a
    // missing font costs the text, not the build.
    EXPECT_TRUE(std::filesystem::exists(dir.file("out/a.png")));
}

// The names the launch screen, the number labels and the engine's tests rely on.
TEST(GeneratorRun, ShippedManifestMakesTheNamedContent) {
    mrtest::TempDir dir;
    agtest::RunResult r = runGenerator({MR_ASSET_MANIFEST, dir.path()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const char* name :
         {"LaunchResource/PX_VuzUrir.pvr.ccz", "LaunchResource/PX_VuzUrir.plist", "LaunchResource/PX_VuzUrIr.csb",
          "LaunchResource/Advice.png", "LaunchResource/Version.png", "SoundFiles/shanping.mp3", "SoundFiles/test.mp3",
          "FontFiles/num.fnt", "FontFiles/num.png", "test/atlas.plist", "test/atlas.pvr.ccz", "test/arm.ExportJson",
          "test/arm.plist", "test/arm.pvr.ccz"})
        EXPECT_TRUE(std::filesystem::exists(dir.file(name))) << name;

    agtest::PlistAtlas launch = agtest::readPlistAtlas(readFile(dir.file("LaunchResource/PX_VuzUrir.plist")));
    ASSERT_TRUE(launch.ok);
    EXPECT_EQ(launch.textureFileName, "PX_VuzUrir.pvr.ccz");
    // The frame's prefix ends in "UrIr" while the atlas file ends in "Urir". The two spellings are
    // distinct names, and a case-sensitive file system keeps them apart, so neither may be changed
    // to match the other.
    EXPECT_TRUE(launch.frames.count("PX_VuzUrIr/lineTxt_en.png"));

    agtest::PlistAtlas test = agtest::readPlistAtlas(readFile(dir.file("test/atlas.plist")));
    ASSERT_TRUE(test.ok);
    int rotated = 0, trimmed = 0;
    for (const auto& [name, f] : test.frames) {
        rotated += f.rotated;
        // A frame counts as trimmed when it is smaller than its source in either direction; the
        // sizes are as shown, so a turn alone does not count.
        trimmed += f.frame.w != f.sourceW || f.frame.h != f.sourceH;
    }
    EXPECT_GE(rotated, 1);
    EXPECT_GE(trimmed, 1);

    // One row names a bone and a movement that must exist in an armature file, and whether that
    // movement repeats. A file may appear in several rows.
    struct Expect {
        const char* file;
        const char* armature;
        const char* bone;
        const char* movement;
        bool loop;
    };
    for (const Expect& e : {Expect{"LaunchResource/PX_VuzUrIr.csb", "PX_VuzUrIr", "lineTxt", "vuzurir", false},
                            Expect{"test/arm.ExportJson", "arm", "head", "idle", true},
                            Expect{"test/arm.ExportJson", "arm", "body", "hit", false}}) {
        SCOPED_TRACE(e.file);
        rapidjson::Document doc;
        // The .csb file is parsed as JSON just like the .ExportJson one. Parse copies the strings
        // into the document, so the temporary text may go at the end of this statement.
        doc.Parse(readFile(dir.file(e.file)).c_str());
        // RapidJSON's `[]` and typed getters require the member to exist with the right type, so
        // nothing may be read from a document that failed to parse.
        ASSERT_FALSE(doc.HasParseError());
        EXPECT_STREQ(doc["format"].GetString(), "mr-armature");
        EXPECT_EQ(doc["version"].GetInt(), 1);
        EXPECT_STREQ(doc["armature"].GetString(), e.armature);
        std::string plist = doc["atlas"]["plist"].GetString();
        EXPECT_TRUE(std::filesystem::exists(dir.file(doc["atlas"]["texture"].GetString())));
        // The plist path in the armature is relative to the output root, not to the armature's own
        // folder.
        agtest::PlistAtlas atlas = agtest::readPlistAtlas(readFile(dir.file(plist)));
        ASSERT_TRUE(atlas.ok) << plist;
        bool boneFound = false;
        for (const auto& b : doc["bones"].GetArray()) {
            boneFound = boneFound || std::string(b["name"].GetString()) == e.bone;
            // Checked for every bone, not just the expected one: a display that is not in the
            // atlas would have no picture to show.
            for (const auto& d : b["displays"].GetArray())
                EXPECT_TRUE(atlas.frames.count(d.GetString())) << d.GetString() << " missing from " << plist;
        }
        EXPECT_TRUE(boneFound);
        bool movementFound = false;
        for (const auto& m : doc["movements"].GetArray()) {
            if (std::string(m["name"].GetString()) != e.movement) continue;
            movementFound = true;
            EXPECT_EQ(m["loop"].GetBool(), e.loop);
            int duration = m["duration"].GetInt();
            for (const auto& t : m["tracks"].GetArray()) {
                // Starting at -1 lets frame 0 pass the increasing check and also marks the first
                // key. With a duration of 10, the keys 0, 4, 10 pass, while 0, 4, 4 fail and so
                // does a track starting at 2.
                int last = -1;
                for (const auto& k : t["frames"].GetArray()) {
                    EXPECT_GT(k["frame"].GetInt(), last);
                    EXPECT_LE(k["frame"].GetInt(), duration);
                    if (last < 0) {
                        EXPECT_EQ(k["frame"].GetInt(), 0);
                    }
                    last = k["frame"].GetInt();
                }
            }
        }
        EXPECT_TRUE(movementFound);
    }
}

}  // namespace
