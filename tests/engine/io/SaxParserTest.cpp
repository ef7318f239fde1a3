#include "engine/io/SaxParser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/io/FileUtils.h"
#include "tests/engine/io/IoTestSupport.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Records every event as one line: "<name a=1 b=2", ">name", or the text run.
class RecordingDelegate : public eng::SaxDelegate {
public:
    void startElement(void* ctx, const char* name, const char** atts) override {
        contexts.push_back(ctx);
        std::string line = std::string("<") + name;
        for (int i = 0; atts[i]; i += 2) line += std::string(" ") + atts[i] + "=" + atts[i + 1];
        events.push_back(line);
    }
    void endElement(void* ctx, const char* name) override {
        contexts.push_back(ctx);
        events.push_back(std::string(">") + name);
    }
    void textHandler(void* ctx, const char* s, int len) override {
        contexts.push_back(ctx);
        text.append(s, static_cast<size_t>(len));
    }

    std::vector<std::string> events;
    std::vector<void*> contexts;
    std::string text;
};

class SaxParserTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(parser.init("UTF-8")); parser.setDelegate(&delegate); }
    bool parse(const std::string& xml) { return parser.parseText(xml.data(), xml.size()); }

    eng::SaxParser parser;
    RecordingDelegate delegate;
};

TEST_F(SaxParserTest, ReportsStartsWithAttributesInDocumentOrderEndsAndText) {
    ASSERT_TRUE(parse("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<ROWDATA><ROW key=\"k1\" zorder=\"3\" alpha=\"a&amp;b\" text=\"中文\"/>"
                      "<ROW/><note>hi &lt;there&gt;</note></ROWDATA>"));
    EXPECT_THAT(delegate.events, ElementsAre("<ROWDATA", "<ROW key=k1 zorder=3 alpha=a&b text=中文", ">ROW",
                                             "<ROW", ">ROW", "<note", ">note", ">ROWDATA"));
    EXPECT_EQ(delegate.text, "hi <there>") << "entities decoded; the prolog's line break is no text";
    for (void* ctx : delegate.contexts) EXPECT_EQ(ctx, &parser);
}

TEST_F(SaxParserTest, RowsOutsideTheRootElementAreReported) {
    // As the document element, under another root, nested deeper.
    ASSERT_TRUE(parse("<ROW key=\"solo\"/>"));
    ASSERT_TRUE(parse("<other><ROW key=\"a\"/></other>"));
    ASSERT_TRUE(parse("<ROWDATA><group><ROW key=\"deep\"/></group></ROWDATA>"));
    EXPECT_THAT(delegate.events, ElementsAre("<ROW key=solo", ">ROW", "<other", "<ROW key=a", ">ROW", ">other",
                                             "<ROWDATA", "<group", "<ROW key=deep", ">ROW", ">group", ">ROWDATA"));
}

TEST_F(SaxParserTest, MalformedInputFailsAfterReportingWhatCameBefore) {
    iotest::LogCapture log;
    EXPECT_FALSE(parse("<ROWDATA><ROW key=\"a\"/><ROW key=\"b\"></ROWDATA>"));
    EXPECT_THAT(delegate.events, ElementsAre("<ROWDATA", "<ROW key=a", ">ROW", "<ROW key=b"));
    EXPECT_FALSE(parse("<ROWDATA/><ROW key=\"after\"/>")) << "a second top-level element";
    EXPECT_FALSE(parse("<ROW key=\"a\" key=\"b\"/>"));
    EXPECT_FALSE(parse(""));
    EXPECT_EQ(log.lines().size(), 4u);
}

TEST_F(SaxParserTest, ParsesFilesThroughFileUtilsAndFailsOnMissingOrBrokenOnes) {
    iotest::TempDir dir;
    iotest::writeFile(dir.file("TovaEditor/good.xml"), "<ROWDATA><ROW key=\"x\"/></ROWDATA>");
    iotest::writeFile(dir.file("broken.xml"), "<ROWDATA><ROW");
    eng::FileUtils::instance().reset();
    eng::FileUtils::instance().setSearchPaths({dir.path()});

    EXPECT_TRUE(parser.parse(eng::FileUtils::instance().fullPathForFilename("TovaEditor/good.xml")));
    EXPECT_THAT(delegate.events, ElementsAre("<ROWDATA", "<ROW key=x", ">ROW", ">ROWDATA"));
    iotest::LogCapture log;
    EXPECT_FALSE(parser.parse(dir.file("broken.xml")));
    EXPECT_FALSE(parser.parse(dir.file("missing.xml")));
    EXPECT_FALSE(parser.parse(""));
    EXPECT_EQ(log.lines().size(), 3u);

    // A relative name is looked up in the search paths as it is opened.
    delegate.events.clear();
    EXPECT_TRUE(parser.parse("TovaEditor/good.xml"));
    EXPECT_THAT(delegate.events, ElementsAre("<ROWDATA", "<ROW key=x", ">ROW", ">ROWDATA"));
    EXPECT_FALSE(parser.parse("TovaEditor/missing.xml"));
    eng::FileUtils::instance().reset();
}

TEST(SaxParserInit, AcceptsOnlyUtf8) {
    iotest::LogCapture log;
    eng::SaxParser parser;
    RecordingDelegate delegate;
    parser.setDelegate(&delegate);
    EXPECT_FALSE(parser.parseText("<a/>", 4)) << "not initialised";
    EXPECT_FALSE(parser.init("GBK"));
    EXPECT_FALSE(parser.init(nullptr));
    EXPECT_FALSE(parser.parseText("<a/>", 4)) << "a refused init leaves the parser unusable";
    EXPECT_TRUE(parser.init("utf-8"));
    EXPECT_TRUE(parser.parseText("<a/>", 4));
    EXPECT_THAT(delegate.events, ElementsAre("<a", ">a"));
    parser.setDelegate(nullptr);
    EXPECT_TRUE(parser.parseText("<b/>", 4)) << "no delegate: only checked";
    EXPECT_THAT(log.lines(), testing::SizeIs(4));
}

}  // namespace

namespace {

// Starts a second read from inside the first one's call-backs, through the thread's parser.
class NestingDelegate : public eng::SaxDelegate {
public:
    void startElement(void*, const char* name, const char**) override {
        events.push_back(std::string("<") + name);
        if (std::string(name) != "outer") return;
        eng::ThreadSaxParser inner;
        innerWasShared = &*inner == sharedSeen;
        RecordingDelegate recorder;
        inner->init("UTF-8");
        inner->setDelegate(&recorder);
        const std::string xml = "<inner><leaf/></inner>";
        innerParsed = inner->parseText(xml.data(), xml.size());
        innerEvents = recorder.events;
    }
    void endElement(void*, const char* name) override { events.push_back(std::string(">") + name); }
    void textHandler(void*, const char*, int) override {}

    eng::SaxParser* sharedSeen = nullptr;
    bool innerWasShared = true;
    bool innerParsed = false;
    std::vector<std::string> events, innerEvents;
};

}  // namespace

TEST(ThreadSaxParserTest, AReadInsideAnotherGetsItsOwnParserAndBothFinish) {
    NestingDelegate delegate;
    eng::SaxParser* shared = nullptr;
    {
        eng::ThreadSaxParser outer;
        shared = &*outer;
        delegate.sharedSeen = shared;
        outer->init("UTF-8");
        outer->setDelegate(&delegate);
        const std::string xml = "<root><outer/><after/></root>";
        ASSERT_TRUE(outer->parseText(xml.data(), xml.size()));
    }
    EXPECT_FALSE(delegate.innerWasShared);
    EXPECT_TRUE(delegate.innerParsed);
    EXPECT_THAT(delegate.innerEvents, ElementsAre("<inner", "<leaf", ">leaf", ">inner"));
    EXPECT_THAT(delegate.events, ElementsAre("<root", "<outer", ">outer", "<after", ">after", ">root"));

    // Once let go, the thread's parser serves the next read again, with no delegate left over.
    eng::ThreadSaxParser next;
    EXPECT_EQ(&*next, shared);
    next->init("UTF-8");
    const std::string xml = "<a/>";
    EXPECT_TRUE(next->parseText(xml.data(), xml.size()));
}
