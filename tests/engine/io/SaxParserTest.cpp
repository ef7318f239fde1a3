/*
 * Checks the XML parser: the events it sends to a delegate, its verdict on broken input, its
 * set-up, and the sharing of one parser per thread. Recording delegates turn the callbacks into
 * lists of strings that are compared with the expected order. The last part reads the same
 * documents twice, once with the fast reader allowed and once with expat alone, and requires the
 * same verdict and events. That choice is a static switch on SaxParser, so the tests that set it
 * turn it back afterwards.
 */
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
        // atts alternates names and values and ends with a null pointer, so an element without
        // attributes has the null at index 0 and adds nothing.
        for (int i = 0; atts[i]; i += 2) line += std::string(" ") + atts[i] + "=" + atts[i + 1];
        events.push_back(line);
    }
    void endElement(void* ctx, const char* name) override {
        contexts.push_back(ctx);
        events.push_back(std::string(">") + name);
    }
    void textHandler(void* ctx, const char* s, int len) override {
        contexts.push_back(ctx);
        // The run is given by pointer and length, so it must not be read as a C string. Runs are
        // joined, so the result does not depend on how the parser splits the text.
        text.append(s, static_cast<size_t>(len));
    }

    // These lists grow over successive parses until a test clears them, so an expectation covers
    // all documents read so far.
    std::vector<std::string> events;
    std::vector<void*> contexts;
    std::string text;
};

class SaxParserTest : public testing::Test {
protected:
    // The parser refuses to parse before a successful init, so the set-up stops here if that
    // fails.
    void SetUp() override { ASSERT_TRUE(parser.init("UTF-8")); parser.setDelegate(&delegate); }
    bool parse(const std::string& xml) { return parser.parseText(xml.data(), xml.size()); }

    eng::SaxParser parser;
    RecordingDelegate delegate;
};

TEST_F(SaxParserTest, ReportsStartsWithAttributesInDocumentOrderEndsAndText) {
    ASSERT_TRUE(parse("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<ROWDATA><ROW key=\"k1\" zorder=\"3\" alpha=\"a&amp;b\" text=\"中文\"/>"
                      "<ROW/><note>hi &lt;there&gt;</note></ROWDATA>"));
    // An element closed with "/>" yields a start and an end, just like one with separate tags.
    // Attribute values arrive decoded: a&amp;b is reported as a&b.
    EXPECT_THAT(delegate.events, ElementsAre("<ROWDATA", "<ROW key=k1 zorder=3 alpha=a&b text=中文", ">ROW",
                                             "<ROW", ">ROW", "<note", ">note", ">ROWDATA"));
    EXPECT_EQ(delegate.text, "hi <there>") << "entities decoded; the prolog's line break is no text";
    // The context handed to each callback is the address of the parser itself.
    for (void* ctx : delegate.contexts) EXPECT_EQ(ctx, &parser);
}

// The parser does not filter by element name or depth. One parser reads the three documents in
// turn, so this also shows that nothing of a finished document hinders the next.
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
    // The mismatch is noticed at </ROWDATA>, after the second ROW was opened. Its start has been
    // reported but its end never comes, so a delegate can be left with open elements when a parse
    // fails.
    EXPECT_FALSE(parse("<ROWDATA><ROW key=\"a\"/><ROW key=\"b\"></ROWDATA>"));
    EXPECT_THAT(delegate.events, ElementsAre("<ROWDATA", "<ROW key=a", ">ROW", "<ROW key=b"));
    EXPECT_FALSE(parse("<ROWDATA/><ROW key=\"after\"/>")) << "a second top-level element";
    EXPECT_FALSE(parse("<ROW key=\"a\" key=\"b\"/>"));
    EXPECT_FALSE(parse(""));
    // Four parses fail, the empty text included, and each logs one line.
    EXPECT_EQ(log.lines().size(), 4u);
}

TEST_F(SaxParserTest, ParsesFilesThroughFileUtilsAndFailsOnMissingOrBrokenOnes) {
    iotest::TempDir dir;
    iotest::writeFile(dir.file("TovaEditor/good.xml"), "<ROWDATA><ROW key=\"x\"/></ROWDATA>");
    // The text stops in the middle of a tag.
    iotest::writeFile(dir.file("broken.xml"), "<ROWDATA><ROW");
    eng::FileUtils::instance().reset();
    eng::FileUtils::instance().setSearchPaths({dir.path()});

    EXPECT_TRUE(parser.parse(eng::FileUtils::instance().fullPathForFilename("TovaEditor/good.xml")));
    EXPECT_THAT(delegate.events, ElementsAre("<ROWDATA", "<ROW key=x", ">ROW", ">ROWDATA"));
    iotest::LogCapture log;
    EXPECT_FALSE(parser.parse(dir.file("broken.xml")));
    EXPECT_FALSE(parser.parse(dir.file("missing.xml")));
    EXPECT_FALSE(parser.parse(""));
    // One line for each failure: broken contents, an absolute path that does not exist, and an
    // empty name.
    EXPECT_EQ(log.lines().size(), 3u);

    // A relative name is looked up in the search paths as it is opened.
    delegate.events.clear();
    EXPECT_TRUE(parser.parse("TovaEditor/good.xml"));
    EXPECT_THAT(delegate.events, ElementsAre("<ROWDATA", "<ROW key=x", ">ROW", ">ROWDATA"));
    EXPECT_FALSE(parser.parse("TovaEditor/missing.xml"));
    // The search path names a temporary folder that goes away with this test, so the shared
    // FileUtils must not keep it.
    eng::FileUtils::instance().reset();
}

TEST(SaxParserInit, AcceptsOnlyUtf8) {
    iotest::LogCapture log;
    eng::SaxParser parser;
    RecordingDelegate delegate;
    parser.setDelegate(&delegate);
    EXPECT_FALSE(parser.parseText("<a/>", 4)) << "not initialised";
    // Any encoding name but UTF-8 is refused, a null one too, while "utf-8" further down shows
    // that case does not matter.
    EXPECT_FALSE(parser.init("GBK"));
    EXPECT_FALSE(parser.init(nullptr));
    EXPECT_FALSE(parser.parseText("<a/>", 4)) << "a refused init leaves the parser unusable";
    EXPECT_TRUE(parser.init("utf-8"));
    EXPECT_TRUE(parser.parseText("<a/>", 4));
    EXPECT_THAT(delegate.events, ElementsAre("<a", ">a"));
    // Without a delegate the document is still checked for being well formed, and the callbacks
    // are skipped.
    parser.setDelegate(nullptr);
    EXPECT_TRUE(parser.parseText("<b/>", 4)) << "no delegate: only checked";
    // Two refused inits and two parses without a valid init make four lines; the successful calls
    // add none.
    EXPECT_THAT(log.lines(), testing::SizeIs(4));
}

}  // namespace

namespace {

// Starts a second read from inside the first one's call-backs, through the thread's parser.
class NestingDelegate : public eng::SaxDelegate {
public:
    // The nested read starts only at the element "outer", while the outer parse is still in the
    // middle of its document. It reads <inner><leaf/></inner>, which has no such element, and
    // sends its events to a recorder of its own.
    void startElement(void*, const char* name, const char**) override {
        events.push_back(std::string("<") + name);
        if (std::string(name) != "outer") return;
        eng::ThreadSaxParser inner;
        // Compares addresses: the outer ThreadSaxParser still holds the thread's parser, so this
        // one must be a different object.
        innerWasShared = &*inner == sharedSeen;
        RecordingDelegate recorder;
        inner->init("UTF-8");
        inner->setDelegate(&recorder);
        const std::string xml = "<inner><leaf/></inner>";
        innerParsed = inner->parseText(xml.data(), xml.size());
        // The recorder ends with this callback, so its events are copied out for the test to look
        // at.
        innerEvents = recorder.events;
    }
    void endElement(void*, const char* name) override { events.push_back(std::string(">") + name); }
    void textHandler(void*, const char*, int) override {}

    eng::SaxParser* sharedSeen = nullptr;
    // Starts as true, and innerParsed as false, so the test fails if the nested read never takes
    // place.
    bool innerWasShared = true;
    bool innerParsed = false;
    std::vector<std::string> events, innerEvents;
};

}  // namespace

TEST(ThreadSaxParserTest, AReadInsideAnotherGetsItsOwnParserAndBothFinish) {
    NestingDelegate delegate;
    eng::SaxParser* shared = nullptr;
    {
        // The enclosing braces end this object's hold on the thread's parser before the last part
        // of the test asks for it again.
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
    // The outer parse carries on where it was: the end of "outer" and the element after it arrive
    // once the nested read is done.
    EXPECT_THAT(delegate.events, ElementsAre("<root", "<outer", ">outer", "<after", ">after", ">root"));

    // Once let go, the thread's parser serves the next read again, with no delegate left over.
    eng::ThreadSaxParser next;
    // The same address as before, so the shared parser was handed out again and no new one was
    // made.
    EXPECT_EQ(&*next, shared);
    next->init("UTF-8");
    const std::string xml = "<a/>";
    EXPECT_TRUE(next->parseText(xml.data(), xml.size()));
}

#include "engine/io/InPlaceSaxReader.h"
#include "testing/SaxEventLog.h"

namespace {

// What one read gave: the verdict and the recorded events, in a form that can be compared between
// readers.
struct ReadOutcome {
    bool ok = false;
    std::vector<std::string> events;
};

// Reads a text with a fresh parser. With expatOnly false the fast reader may take the document and
// expat gets what it declines; with true, expat reads it in any case.
ReadOutcome readText(const std::string& xml, bool expatOnly) {
    eng::SaxParser::setExpatOnly(expatOnly);
    eng::SaxParser parser;
    parser.init("UTF-8");
    iotest::SaxEventLog log;
    parser.setDelegate(&log);
    ReadOutcome out;
    out.ok = parser.parseText(xml.data(), xml.size());
    // Called after the parse and before the lines are copied, so the log is complete when it is
    // compared.
    log.endText();
    out.events = log.lines;
    // The switch is static and outlives this parser, so it is put back for whatever reads next.
    eng::SaxParser::setExpatOnly(false);
    return out;
}

// Whether the fast reader itself takes the document (instead of leaving it to expat).
bool fastReaderTakes(const std::string& xml) {
    // Calls the fast reader directly, without the fallback that SaxParser adds. A false result
    // does not tell a malformed document from a valid one that it leaves to expat; the table's
    // wellFormed column makes that distinction.
    eng::InPlaceSaxReader walk;
    iotest::SaxEventLog log;
    std::vector<char> bytes(xml.begin(), xml.end());
    // The added bytes are zero and belong to the buffer, not to the document: the length passed on
    // is still xml.size().
    bytes.resize(bytes.size() + eng::InPlaceSaxReader::kPadding);  // the reader's bytes after the document
    return walk.read(bytes.data(), xml.size(), &log, nullptr);
}

// One document and what is expected of it. fast implies wellFormed, since the fast reader must not
// accept what expat rejects, but not the other way round: <r><?pi data?></r> is well formed and is
// still left to expat.
struct Case {
    const char* what;
    std::string xml;
    bool wellFormed;
    bool fast;  // read by the fast reader, not left to expat
};

// Documents at the edges of what the fast reader vouches for: each reads exactly as expat reads
// it, verdict and events, whichever reader takes it.
const Case kCases[] = {
    {"declaration, attributes, CJK", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<r a=\"1\" b='中文'><s/></r>", true, true},
    {"a mark before it", "\xEF\xBB\xBF<r><s k=\"1\"  j=\"2\"/></r>", true, true},
    {"text, blanks between elements", "<r>\n  <s>one</s>\n  two\n</r>", true, true},
    {"line ends in text and attributes", "<r a=\"x\r\ny\tz\">a\r\nb\rc</r>", true, true},
    {"references", "<r a=\"&lt;&amp;&#10;&#x4E2D;&quot;\">&gt;&apos;&#x1F600;</r>", true, true},
    {"CDATA and comments", "<!-- c --><r><![CDATA[<x>&amp;]]><!-- in --></r><!-- after -->", true, true},
    {"an empty element", "<r></r>", true, true},
    {"blanks inside tags, single quotes, > in a value", "<r\n\ta = 'x>y'\tb=\"2\" ><s\n/></r\n>", true, true},
    {"a standalone declaration, an empty comment", "<?xml version='1.0' encoding='UTF-8' standalone='no' ?><r><!----></r>", true, true},
    {"an end tag longer or shorter than its start", "<rr><r></rr></r>", false, false},
    {"a blank after the slash", "<r/ >", false, false},
    {"a comment ending in ---", "<r><!-- a ---></r>", false, false},
    {"a declaration without a version", "<?xml encoding=\"UTF-8\"?><r/>", false, false},
    {"a processing instruction named like the declaration", "<?xml-stylesheet href=\"a\"?><r/>", true, false},
    {"a name outside ASCII", "<中文 名=\"v\"/>", true, false},
    {"a processing instruction", "<r><?pi data?></r>", true, false},
    {"a document type and its entity", "<!DOCTYPE r [<!ENTITY e \"v\">]><r>&e;</r>", true, false},
    {"an external document type", "<?xml version=\"1.0\"?>\n<!DOCTYPE plist PUBLIC \"-//A//DTD P 1.0//EN\" 'http://x/p.dtd'>\n<plist/>",
     true, true},
    {"a document type by name alone", "<!DOCTYPE r><r/>", true, true},
    {"an undeclared entity beside an external subset", "<!DOCTYPE r SYSTEM \"r.dtd\"><r>a&e;b</r>", true, false},
    {"a document type after the root", "<r/><!DOCTYPE r>", false, false},
    {"a bad public id", "<!DOCTYPE r PUBLIC \"a{b\" \"u\"><r/>", false, false},
    {"another encoding declared", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r/>", true, false},
    {"an undefined entity", "<r>&nope;</r>", false, false},
    {"a reference to NUL", "<r a=\"&#0;\"/>", false, false},
    {"a reference to a surrogate", "<r>&#xD800;</r>", false, false},
    {"a repeated attribute", "<r a=\"1\" a=\"2\"/>", false, false},
    {"attributes not apart", "<r a=\"1\"b=\"2\"/>", false, false},
    {"a second root", "<r/><s/>", false, false},
    {"text after the root", "<r/>junk", false, false},
    {"one byte after the root", "<r a=\"2\"/>?", false, false},
    {"a blank after the root", "<r/>\n", true, true},
    {"a > after the root", "<r/>>", false, false},
    {"text before the root", "junk<r/>", false, false},
    {"a declaration not at the start", " <?xml version=\"1.0\"?><r/>", false, false},
    {"-- in a comment", "<r><!-- a -- b --></r>", false, false},
    {"]]> in text", "<r>a]]>b</r>", false, false},
    {"< in an attribute", "<r a=\"<\"/>", false, false},
    {"invalid UTF-8", "<r a=\"\xC3\x28\"/>", false, false},
    {"an overlong form", "<r>\xC0\xAF</r>", false, false},
    {"a control character", "<r>\x01</r>", false, false},
    {"a zero byte", std::string("<r/>\0", 5), false, false},
    {"unclosed", "<r><s a=\"1\"/><t>", false, false},
    {"mismatched", "<r><s></r>", false, false},
    {"empty", "", false, false},
    // Past the first 32 bytes, where bytes are looked at in wide runs.
    {"far in: a character outside ASCII", "<r>" + std::string(40, 'a') + "中" + std::string(40, 'b') + "</r>", true, true},
    {"far in: a line end", "<r a=\"" + std::string(40, 'a') + "\r\nb\">\r</r>", true, true},
    {"far in: a control character", "<r>" + std::string(40, 'a') + "\x1F</r>", false, false},
    {"far in: a DEL and a lone continuation byte", "<r>" + std::string(33, 'a') + "\x7F\x80</r>", false, false},
};

TEST(SaxReaders, TheFastReaderReadsEveryDocumentAsExpatDoes) {
    iotest::LogCapture log;
    for (const Case& c : kCases) {
        const ReadOutcome fast = readText(c.xml, false);
        // The reference reading, by expat alone.
        const ReadOutcome expat = readText(c.xml, true);
        // Tests the table's own claim against expat, so a wrong entry shows up as such and not as
        // a fault of the fast reader.
        EXPECT_EQ(expat.ok, c.wellFormed) << c.what;
        EXPECT_EQ(fast.ok, expat.ok) << c.what;
        // Events must match for malformed documents too, so the events before a fault have to be
        // the same, and a hand-over to expat must neither repeat nor lose any.
        EXPECT_EQ(fast.events, expat.events) << c.what;
        // Without this check a fast reader that declined everything would pass, as expat would
        // then do both readings.
        EXPECT_EQ(fastReaderTakes(c.xml), c.fast) << c.what;
    }
}

// The same comparison for documents read from files with parse(). The three files cover one the
// fast reader can take, one whose entity declaration leaves it to expat, and one that breaks off
// inside a tag.
TEST(SaxReaders, FilesReadThroughTheFastReaderOrExpatAlike) {
    iotest::TempDir dir;
    iotest::writeFile(dir.file("good.xml"), "<ROWDATA>\n<ROW key=\"x\" text=\"a&amp;b\"/>\n</ROWDATA>\n");
    iotest::writeFile(dir.file("doctype.xml"), "<!DOCTYPE r [<!ENTITY e \"v\">]><r>&e;</r>");
    iotest::writeFile(dir.file("broken.xml"), "<ROWDATA><ROW key=\"a\"/><ROW");
    for (const char* name : {"good.xml", "doctype.xml", "broken.xml"}) {
        // Index 0 holds the reading with the fast reader allowed, index 1 the one by expat alone.
        std::vector<std::string> events[2];
        bool ok[2] = {};
        iotest::LogCapture log;
        for (int expat = 0; expat < 2; ++expat) {
            eng::SaxParser::setExpatOnly(expat == 1);
            eng::SaxParser parser;
            parser.init("UTF-8");
            iotest::SaxEventLog recorder;
            parser.setDelegate(&recorder);
            ok[expat] = parser.parse(dir.file(name));
            recorder.endText();
            events[expat] = recorder.lines;
        }
        eng::SaxParser::setExpatOnly(false);
        EXPECT_EQ(ok[0], ok[1]) << name;
        EXPECT_EQ(events[0], events[1]) << name;
        // The comparisons above would also hold if both readings failed, so the verdict itself is
        // checked: only the cut-off file may fail.
        EXPECT_EQ(ok[0], std::string(name) != "broken.xml") << name;
        // A fault is logged once, by expat, with its line.
        EXPECT_EQ(log.lines().size(), ok[0] ? 0u : 2u) << name;
    }
}

}  // namespace
