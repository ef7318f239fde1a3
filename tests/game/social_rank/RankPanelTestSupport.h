#pragma once
// The rank panel opened on the recording screen, and a panel that tells when it is destroyed.
#include "social/KRRankPanel.h"
#include "social/KRRankUser.h"
#include "tests/game/social_rank/RankTestSupport.h"

namespace ranktest {

class ProbePanel : public KRRankPanel {
public:
    explicit ProbePanel(bool* destroyedFlag) : destroyed(destroyedFlag) {}
    ~ProbePanel() override { *destroyed = true; }

private:
    bool* destroyed;
};

class RankPanelTest : public RankTest {
protected:
    using RankTest::RankTest;

    KRRankPanel* openPanel() {
        KRRankPanel* panel = KRRankPanel::create();
        EXPECT_NE(panel, nullptr);
        screen->addChild(panel, 9999);
        return panel;
    }
    // Answers both requests and steps until every row is built.
    KRRankPanel* openWithList(int timeToWeekly, const std::vector<std::string>& ranks,
                              const std::string& awards = awardsJson({}, {})) {
        KRRankPanel* panel = openPanel();
        harness.step();
        answerAwards(awards);
        answerRankList(rankListJson(timeToWeekly, ranks));
        harness.step(int(ranks.size()) + 1);
        return panel;
    }
    static KRRankUser* row(KRRankPanel* panel, size_t i) { return panel->getRows().at(i); }
    static bool shown(eng::Node* node) { return node && node->isVisible(); }
};

}  // namespace ranktest
