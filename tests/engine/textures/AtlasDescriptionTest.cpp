/*
 * Feeds property list texts to two readers of a sprite atlas and demands the same result from
 * both: one works on the text directly, the other first parses it into a PlistValue tree and takes
 * the frames from that. Each route packs its return value, the description and the captured log
 * lines into an Outcome, and the first test compares the two Outcomes for each text. The later
 * tests use the direct reader alone and spell out the expected frames, log lines and behaviour on
 * failure.
 */
#include "engine/textures/AtlasDescription.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/textures/PropertyList.h"
#include "testing/LogCapture.h"

namespace {

using testing::HasSubstr;

// What one route made of a text; the log is part of it, so routes that agree on the frames but
// warn differently still count as different.
struct Outcome {
    bool ok = false;
    eng::AtlasDescription atlas;
    std::vector<std::string> log;
};

// The frames read straight from the events, and through the value tree.
Outcome direct(const std::string& text) {
    Outcome o;
    mrtest::LogCapture log;
    o.ok = eng::readAtlasDescriptionText(text.data(), text.size(), "t.plist", "atlas", o.atlas);
    o.log = log.lines();
    return o;
}

Outcome throughTree(const std::string& text) {
    Outcome o;
    mrtest::LogCapture log;
    eng::PlistValue root;
    // The && stops after a failed parse, so the tree reader does not see a half-built root and
    // adds no log line of its own to the parse fault.
    o.ok = eng::parsePropertyList(text.data(), text.size(), "t.plist", root) &&
           eng::readAtlasDescription(root, "atlas", o.atlas);
    o.log = log.lines();
    return o;
}

void expectSame(const Outcome& a, const Outcome& b) {
    EXPECT_EQ(a.ok, b.ok);
    EXPECT_EQ(a.log, b.log);
    EXPECT_EQ(a.atlas.textureFileName, b.atlas.textureFileName);
    // A differing count ends this helper here, since the loop indexes both lists with one counter;
    // the checks above merely record a failure and go on.
    ASSERT_EQ(a.atlas.frames.size(), b.atlas.frames.size());
    for (size_t i = 0; i < a.atlas.frames.size(); ++i) {
        const eng::AtlasFrameDescription &x = a.atlas.frames[i], &y = b.atlas.frames[i];
        EXPECT_EQ(x.name, y.name);
        EXPECT_EQ(x.rect, y.rect) << x.name;
        EXPECT_EQ(x.rotated, y.rotated) << x.name;
        EXPECT_EQ(x.offset, y.offset) << x.name;
        EXPECT_EQ(x.originalSize, y.originalSize) << x.name;
    }
}

std::string plist(const std::string& body) { return "<plist version=\"1.0\">" + body + "</plist>"; }

// Only the frame field is given, so rotation, offset and original size are left for the reader to
// fill in.
std::string frame(const std::string& rect) { return "<dict><key>frame</key><string>" + rect + "</string></dict>"; }

TEST(AtlasDescriptionTest, ReadStraightFromTheEventsAsFromTheTree) {
    std::ifstream in(std::string(MR_TEST_FIXTURES_DIR) + "/textures/atlas.plist");
    std::stringstream fixture;
    fixture << in.rdbuf();
    // A fixture that could not be opened would read as empty text, on which both routes might well
    // agree, leaving the real atlas untested.
    ASSERT_FALSE(fixture.str().empty());
    const std::string good = frame("{{1,2},{3,4}}");
    // The rows carry no expected values: a row passes when both routes agree, be it on success or
    // on failure.
    const std::string cases[] = {
        fixture.str(),
        // Only the first member of a key counts, at every level.
        plist("<dict><key>frames</key><array/><key>frames</key><dict><key>a</key>" + good + "</dict></dict>"),
        plist("<dict><key>frames</key><dict><key>a</key>" + good + "</dict><key>frames</key><dict><key>b</key>" +
              good + "</dict></dict>"),
        plist("<dict><key>frames</key><dict><key>a</key><dict><key>frame</key><dict/><key>frame</key>"
              "<string>{{1,2},{3,4}}</string></dict><key>b</key><dict><key>frame</key><string>{{1,2},{3,4}}</string>"
              "<key>frame</key><string>bad</string><key>rotated</key><string>yes</string></dict></dict></dict>"),
        // Frames that are not dictionaries, repeated names, fields of every kind and nested look-alikes.
        plist("<dict><key>frames</key><dict><key>s</key><string>x</string><key>arr</key><array>" + good +
              "</array><key>a</key>" + good + "<key>a</key>" + frame("{{5,6},{7,8}}") +
              "<key>n</key><dict><key>frame</key><string>{{0,0},{2,2}}</string><key>more</key><dict><key>frame</key>"
              "<string>bad</string><key>offset</key><array/></dict><key>offset</key><string>{1,-1}</string>"
              "<key>rotated</key><true/><key>sourceSize</key><string>{4,4}</string></dict>"
              "<key>o</key><dict><key>frame</key><string>{{0,0},{2,2}}</string><key>offset</key><dict/></dict>"
              "<key>r</key><dict><key>frame</key><string>{{0,0},{2,2}}</string><key>rotated</key><integer>1</integer></dict>"
              "<key>z</key><dict><key>frame</key><string>{{0,0},{2,2}}</string><key>sourceSize</key><string>{0,2}</string></dict>"
              "<key>neg</key>" + frame("{{-1,0},{2,2}}") + "<key>empty</key><dict/></dict></dict>"),
        // The texture's name: the first of each key, a string or nothing.
        plist("<dict><key>metadata</key><dict><key>textureFileName</key><integer>3</integer><key>textureFileName</key>"
              "<string>late.png</string><key>realTextureFileName</key><string>real.png</string></dict>"
              "<key>frames</key><dict/></dict>"),
        plist("<dict><key>metadata</key><dict><key>textureFileName</key><string>t.png</string></dict>"
              "<key>metadata</key><dict><key>textureFileName</key><string>u.png</string></dict><key>frames</key><dict/></dict>"),
        plist("<dict><key>metadata</key><string>m</string><key>frames</key><dict/></dict>"),
        // No frames dictionary.
        plist("<array><dict><key>frames</key><dict/></dict></array>"),
        plist("<string>frames</string>"),
        plist("<dict><key>frames</key><string>x</string></dict>"),
        // Not a property list: no frame is logged, only the fault.
        plist("<dict><key>frames</key><dict><key>bad</key>" + frame("x") + "</dict><key>dangling</key></dict>"),
        plist("<dict><key>frames</key><dict><key>a</key>" + good + "</dict></dict><dict/>"),
        plist("<dict><key>frames</key><dict><key>a</key><weird/></dict></dict>"),
        "<plist><dict>",
        // Text in pieces (references make the reader report a text run in parts).
        "<!DOCTYPE plist [<!ENTITY k \"frame\">]>" +
            plist("<dict><key>fr&#97;mes</key><dict><key>a&amp;b</key><dict><key>&k;</key><string>{{1,&#50;},{3,4}}"
                  "</string></dict></dict></dict>"),
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 160));
        expectSame(direct(text), throughTree(text));
    }
}

TEST(AtlasDescriptionTest, SkippedFramesAreLoggedInOrderAfterTheRest) {
    // The metadata stands after the frames, and two of the three frames are unusable: "b" has the
    // rectangle text "x" and "c" is a string. The read still succeeds, keeps "a" and reports the
    // others in document order.
    const Outcome o = direct(plist("<dict><key>frames</key><dict><key>b</key>" + frame("x") + "<key>a</key>" +
                                   frame("{{1,2},{3,4}}") + "<key>c</key><string/></dict><key>metadata</key><dict>"
                                   "<key>realTextureFileName</key><string>r.png</string></dict></dict>"));
    ASSERT_TRUE(o.ok);
    ASSERT_EQ(o.atlas.frames.size(), 1u);
    EXPECT_EQ(o.atlas.frames[0].name, "a");
    EXPECT_EQ(o.atlas.frames[0].rect, eng::Rect(1, 2, 3, 4));
    // No sourceSize is given, so the original size comes from the rectangle: {{1,2},{3,4}} is 3 by
    // 4.
    EXPECT_EQ(o.atlas.frames[0].originalSize, eng::Size(3, 4));
    EXPECT_EQ(o.atlas.textureFileName, "r.png");
    ASSERT_EQ(o.log.size(), 2u);
    EXPECT_THAT(o.log[0], HasSubstr("frame \"b\" in \"atlas\" skipped: no readable \"frame\""));
    EXPECT_THAT(o.log[1], HasSubstr("frame \"c\" in \"atlas\" skipped: not a dictionary"));
}

TEST(AtlasDescriptionTest, AFailedReadLeavesTheDescriptionAsItWas) {
    eng::AtlasDescription atlas;
    atlas.textureFileName = "kept.png";
    atlas.frames.emplace_back();
    mrtest::LogCapture log;
    // The extra element after the closed root dictionary spoils the text only at its end, when a
    // direct reader has already met a valid frames dictionary; nothing may have reached the
    // caller's description by then.
    const std::string broken = plist("<dict><key>frames</key><dict/></dict><x/>");
    EXPECT_FALSE(eng::readAtlasDescriptionText(broken.data(), broken.size(), "t.plist", "atlas", atlas));
    const std::string none = plist("<dict/>");
    EXPECT_FALSE(eng::readAtlasDescriptionText(none.data(), none.size(), "t.plist", "atlas", atlas));
    EXPECT_EQ(atlas.textureFileName, "kept.png");
    EXPECT_EQ(atlas.frames.size(), 1u);
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_THAT(log.lines()[0], HasSubstr("\"t.plist\" is not a valid property list"));
    EXPECT_THAT(log.lines()[1], HasSubstr("\"atlas\" has no frames dictionary"));
}

}  // namespace
