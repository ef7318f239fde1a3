#pragma once
// Shared pieces of the offer card tests: a fresh process for the card's shared state, the
// card's pictures, a signed-in or guest player, the saved task and a card for a run.
#include <string>

#include "app/KRGlobal.h"
#include "app/ParamHelper.h"
#include "app/TovaGlobal.h"
#include "engine/textures/SpriteFrameCache.h"
#include "offers/KRPaperTips.h"
#include "roles/TovaRole.h"
#include "tests/game/screens/MenuTestSupport.h"

namespace cardtest {

constexpr int kVideoGap = 300;
constexpr int kGoldRole = 9;     // bought with gold, price 50
constexpr int kCreditRole = 48;  // bought with credits, price 50

class PaperTipsTest : public menutest::MenuTest {
protected:
    PaperTipsTest() {
        KRPaperTips::resetProcessState();
        eng::SpriteFrameCache::instance().addSpriteFramesWithFile("GameImage/game17.plist", "GameImage/game17.pvr.ccz");
        ParamHelper::getInstance()->setValueByKey("s_showADGold", float(kVideoGap));
    }

    void signIn(bool on = true) { fake().setBool("PXIsAccountLoggin", on); }

    // The card of the result screen after a run of `score`, without a screen, on the scene.
    KRPaperTips* card(int score) {
        KRGlobal::setGameScore(score);
        KRPaperTips* made = KRPaperTips::create(nullptr);
        EXPECT_NE(made, nullptr);
        harness.scene()->addChild(made);
        harness.step();
        return made;
    }

    // A task or discount of an earlier process, begun (or reached) `secondsAgo` seconds ago.
    void saveTask(int index, int roleId, bool finished, int score, int secondsAgo) {
        TovaGlobal::setHaveDiscount(true);
        TovaGlobal::setDiscountTaskFinish(finished);
        TovaGlobal::setDiscountTaskIndex(index);
        TovaGlobal::setDiscountRoleIndex(roleId);
        TovaGlobal::setDiscountScore(score);
        TovaGlobal::setDiscountTaskBeginOrFinishTime();
        harness.advanceTime(secondsAgo);
    }

    static std::string label(KRPaperTips* card, const char* key) { return card->getLabelByKey(key)->getString(); }
    static std::string clock(KRPaperTips* card, const char* minutes, const char* seconds) {
        return label(card, minutes) + ":" + label(card, seconds);
    }
};

}  // namespace cardtest
