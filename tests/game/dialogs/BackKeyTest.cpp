// The back key on the dialogs: it closes the one in front as a tap outside it would, and only
// that one; with no dialog open nothing uses it.
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "offers/KRPromptDlg.h"
#include "ui/KRWaitLayer.h"
#include "tests/game/dialogs/ScreenTestSupport.h"

namespace {

class BackKeyTest : public screentest::ScreenTest {
protected:
    eng::RefPtr<KRPromptDlg> open() {
        eng::RefPtr<KRPromptDlg> dlg(KRPromptDlg::create(0));
        opener->addChild(dlg.get(), 9999);
        harness.step();
        return dlg;
    }
    bool backKey() { return eng::Director::instance().eventDispatcher().dispatchBackKey(); }
    // Frames enough for a dialog's pop-out.
    void settle() {
        for (int i = 0; i < 60; ++i) harness.step();
    }
};

TEST_F(BackKeyTest, ClosesTheFrontDialogOnlyThenTheOneBehind) {
    eng::RefPtr<KRPromptDlg> behind = open();
    eng::RefPtr<KRPromptDlg> front = open();
    EXPECT_TRUE(backKey());
    settle();
    EXPECT_EQ(front->getParent(), nullptr);
    EXPECT_NE(behind->getParent(), nullptr);

    EXPECT_TRUE(backKey());
    settle();
    EXPECT_EQ(behind->getParent(), nullptr);
    EXPECT_FALSE(backKey()) << "no dialog left to close";
}

TEST_F(BackKeyTest, AHiddenDialogLetsTheKeyThrough) {
    eng::RefPtr<KRPromptDlg> behind = open();
    eng::RefPtr<KRPromptDlg> front = open();
    front->setVisible(false);
    EXPECT_TRUE(backKey());
    settle();
    EXPECT_NE(front->getParent(), nullptr);
    EXPECT_EQ(behind->getParent(), nullptr);
}

TEST_F(BackKeyTest, TheWaitLayerKeepsTheKeyFromWhatItCovers) {
    eng::RefPtr<KRPromptDlg> dlg = open();
    KRWaitLayer* wait = KRWaitLayer::create();
    harness.scene()->addChild(wait, 99999);
    wait->showSelf();
    harness.step();
    EXPECT_TRUE(backKey());
    settle();
    EXPECT_NE(dlg->getParent(), nullptr) << "a tap would not reach it either";
    wait->hideSelf();
    EXPECT_TRUE(backKey());
    settle();
    EXPECT_EQ(dlg->getParent(), nullptr);
}

}  // namespace
