/*
 * Checks the Android log sink without the system log: a recording writer is handed to the sink and
 * keeps the priority, tag and text of each message in a global list. The tests send lines through
 * the engine log or straight into the sink, then read that list, which is emptied before each
 * test.
 */
#include "engine/base/AndroidLogSink.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Written {
    int priority;
    std::string tag;
    std::string text;
};
// Global because the writer is a plain variadic function and can't capture a list of its own.
std::vector<Written> g_written;

// Stands in for __android_log_print: formats as it does and keeps each message.
int recordingWriter(int priority, const char* tag, const char* format, ...) {
    // Has to hold a whole piece: vsnprintf cuts the text at 8191 bytes, and the joined pieces
    // would then no longer equal the line.
    char buffer[8192];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    g_written.push_back({priority, tag, buffer});
    return n;
}

class AndroidLogSinkTest : public ::testing::Test {
protected:
    void SetUp() override { g_written.clear(); }
    void TearDown() override { eng::setLogSink(nullptr); }
};

TEST_F(AndroidLogSinkTest, LinesFromTheEngineLogReachTheSystemLogAsTheyAre) {
    eng::setLogSink(eng::makeAndroidLogSink(recordingWriter));
    eng::log("==--->%d", 7);
    eng::log("%s", "100% done %s %n");  // a '%' in a line is never read as a format
    eng::log("%s", "");
    ASSERT_EQ(g_written.size(), 3u);
    EXPECT_EQ(g_written[0].priority, eng::kAndroidLogInfo);
    EXPECT_EQ(g_written[0].tag, "MarbleRush");
    EXPECT_EQ(g_written[0].text, "==--->7");
    EXPECT_EQ(g_written[1].text, "100% done %s %n");
    EXPECT_EQ(g_written[2].text, "");
}

TEST_F(AndroidLogSinkTest, LongLinesGoOutInPiecesCutBetweenCharacters) {
    // "世" is three bytes: pieces of 4000 bytes would cut one in two.
    std::string line(3998, 'a');
    // The first of these characters takes up bytes 3998 to 4000, so a cut at 4000 would split it;
    // the first piece has to end at 3998.
    for (int i = 0; i < 2000; ++i) line += "\xe4\xb8\x96";
    const eng::LogSink sink = eng::makeAndroidLogSink(recordingWriter);
    sink(line);
    ASSERT_GE(g_written.size(), 2u);
    std::string joined;
    for (const Written& w : g_written) {
        EXPECT_LE(w.text.size(), eng::kAndroidLogPiece);
        // In UTF-8 a byte whose top two bits are 10 continues a character, so no piece may begin
        // with one.
        EXPECT_NE(static_cast<unsigned char>(w.text.front()) & 0xC0, 0x80u) << "piece starts inside a character";
        joined += w.text;
    }
    EXPECT_EQ(g_written[0].text.size(), 3998u);
    EXPECT_EQ(joined, line);
}

}  // namespace
