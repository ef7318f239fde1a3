/*
 * Follows a trace event from its text format, through the sink that KRTrace::emit feeds, to the
 * desktop output that writes one line per event to a FILE. The sink is state shared by the tests
 * in the process, so a test that installs one must leave none behind: one does it with a null
 * sink, the other by letting the output go out of scope.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/KRTrace.h"
#include "desktop/host/TraceOutput.h"

namespace {

TEST(Trace, LinesCarryTheFrameTheEventAndItsValues) {
    EXPECT_EQ(desktop::formatTraceLine(12, "jump", "small 3"), "12 jump small 3");
    // Empty values must not leave a space after the event name.
    EXPECT_EQ(desktop::formatTraceLine(0, "timeout", ""), "0 timeout");
}

TEST(Trace, EmitJoinsValuesOnlyWhileASinkIsInstalled) {
    std::vector<std::string> got;
    EXPECT_FALSE(KRTrace::isActive());
    KRTrace::emit("gold", 5);  // no sink: nothing happens
    KRTrace::setSink([&](const std::string& e, const std::string& v) { got.push_back(e + "|" + v); });
    KRTrace::emit("jump", "large", 12);
    KRTrace::emit("timeout");
    KRTrace::emit("gameover", 40, 57);
    KRTrace::setSink(nullptr);
    KRTrace::emit("revive");
    EXPECT_EQ(got, (std::vector<std::string>{"jump|large 12", "timeout|", "gameover|40 57"}));
}

TEST(Trace, OutputWritesOneLinePerEventWithTheCurrentFrame) {
    char* buffer = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&buffer, &size);
    ASSERT_NE(out, nullptr);
    uint64_t frame = 7;
    {
        desktop::TraceOutput trace(out, [&] { return frame; });
        trace.install();
        KRTrace::emit("scene", "run");
        // The output asks the callback at every event, so changing this variable is enough to move
        // the next line to frame 9.
        frame = 9;
        KRTrace::emit("jump", "small", 1);
    }
    EXPECT_FALSE(KRTrace::isActive()) << "the sink goes with the output";
    // Closing the stream flushes it and settles buffer and size, so both are read only afterwards.
    // The buffer stays with the caller, who frees it.
    std::fclose(out);
    EXPECT_EQ(std::string(buffer, size), "7 scene run\n9 jump small 1\n");
    std::free(buffer);
}

}  // namespace
