// Where the menus open and find the rank panel.
#include <gtest/gtest.h>

#include "screens/KRSocialEntries.h"
#include "tests/game/social_rank/RankPanelTestSupport.h"

namespace {

using namespace ranktest;

// Takes the menus' entry functions through one open and close: the lookup gives null, then the
// added panel, then null again, and a null screen is accepted.
TEST_F(RankPanelTest, MenusOpenFindAndRecogniseTheRankPanel) {
    EXPECT_EQ(KRSocialEntries::findRankPanel(screen), nullptr);
    KRSocialEntries::openRankPanel(screen);
    auto* panel = harness.find<KRRankPanel>(screen);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getParent(), screen);
    EXPECT_EQ(panel->getLocalZOrder(), KRSocialEntries::kDialogZOrder);
    EXPECT_EQ(KRSocialEntries::findRankPanel(screen), panel);
    EXPECT_TRUE(KRSocialEntries::isRankPanel(panel));
    EXPECT_FALSE(KRSocialEntries::isRankPanel(screen));
    EXPECT_EQ(fake().countOf("PXAsyncRankList"), 1u);

    // No frame is stepped between the close and the lookup, so the result must not depend on the
    // panel's exit having finished.
    panel->close();
    EXPECT_EQ(KRSocialEntries::findRankPanel(screen), nullptr) << "a closing panel is no longer open";
    KRSocialEntries::openRankPanel(nullptr);
    EXPECT_EQ(KRSocialEntries::findRankPanel(nullptr), nullptr);
}

}  // namespace
