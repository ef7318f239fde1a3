/*
 * Checks where a message box goes: to the log alone when no presenter is set, and to both the
 * presenter and the log when there is one. The presenter is shared by the whole process, so the
 * tests put the earlier one back, either by hand or through the recorder's scope.
 */
#include "engine/base/MessageBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/LogCapture.h"
#include "testing/MessageBoxRecorder.h"

namespace {

TEST(MessageBoxTest, WithoutAPresenterTheBoxIsLogged) {
    mrtest::LogCapture log;
    const eng::MessageBox::Presenter before = eng::MessageBox::setPresenter(nullptr);
    eng::MessageBox::show("Notice", "No video is ready yet.");
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"MessageBox: Notice: No video is ready yet."}));
    eng::MessageBox::setPresenter(before);
}

TEST(MessageBoxTest, ThePresenterShowsEachBoxOnceAndIsLoggedToo) {
    mrtest::LogCapture log;
    {
        mrtest::MessageBoxRecorder boxes;
        eng::MessageBox::show("提示", "视频还没有准备好");
        eng::MessageBox::show("", "");
        using Box = mrtest::MessageBoxRecorder::Box;
        // An empty title and text still make a box: it is shown and logged like the other one.
        EXPECT_EQ(boxes.shown(), (std::vector<Box>{{"提示", "视频还没有准备好"}, {"", ""}}));
        EXPECT_EQ(log.lines().size(), 2u);
    }
    // The recorder has put the empty presenter back: nothing is left to call.
    eng::MessageBox::show("t", "x");
    EXPECT_EQ(log.lines().back(), "MessageBox: t: x");
}

TEST(MessageBoxTest, APresenterMayReplaceItselfWhileItsBoxIsUp) {
    int shown = 0;
    const eng::MessageBox::Presenter before = eng::MessageBox::setPresenter([&shown](const std::string&, const std::string&) {
        ++shown;
        // Replaces the stored function while it is still being called. The running call has to
        // survive that, and the second box must no longer reach it, so the count stays at 1.
        eng::MessageBox::setPresenter(nullptr);
    });
    eng::MessageBox::show("a", "b");
    eng::MessageBox::show("a", "b");
    EXPECT_EQ(shown, 1);
    eng::MessageBox::setPresenter(before);
}

}  // namespace
