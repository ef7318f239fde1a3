// The small dialogs: the balance notices, the gold explanation, the credits page and the two
// login invitations.
#include <functional>

#include <gtest/gtest.h>

#include "app/TovaGlobal.h"
#include "offers/KRDeveloper.h"
#include "offers/KRGoldDesc.h"
#include "offers/KRNullGold.h"
#include "offers/KRNullPX.h"
#include "offers/KRPXLoginOrSignin2.h"
#include "offers/KRPXLoginOrSignin3.h"
#include "tests/game/dialogs/ScreenTestSupport.h"

namespace {

using screentest::EventCounter;
using screentest::frame;

// Opens each small dialog on the opener screen, taps its buttons by layout key and checks the
// sounds, the events or platform calls sent, and the closing. A tap calls clickBtnEnd directly, so
// the press handled by clickBtnBegan is tested apart from it. Closing takes time: a closing dialog
// ignores further taps and leaves its parent within 0.3 s. The fixture holds a reference to each
// opened dialog, so a test can still query it after it has left the scene.
class NoticesTest : public screentest::ScreenTest {
protected:
    template <class T>
    T* open(T* dlg) {
        // The high z-order puts the dialog above the opener's other children. The reference in
        // kept makes the returned pointer valid for the whole test, and the one frame lets the
        // dialog start running before it is inspected.
        opener->addChild(dlg, 9999);
        kept.emplace_back(dlg);
        harness.step();
        return dlg;
    }
    static void tap(KRBaseDlg* dlg, const char* key) { dlg->clickBtnEnd(dlg->getBtnByKey(key)); }
    bool closesWithin(KRBaseDlg* dlg) {
        // The wait must outlast the closing, as removal from the parent is what counts as closed.
        harness.stepSeconds(0.3);
        return dlg->getParent() == nullptr;
    }
    std::vector<eng::RefPtr<KRBaseDlg>> kept;  // the dialogs opened, held past their removal
};

TEST_F(NoticesTest, CreditsNoticeExplainsOrSaysNotEnoughAndLeadsToOtherGames) {
    KRNullPX* desc = open(KRNullPX::create());
    EXPECT_EQ(desc->getSpriteByKey("content")->getSpriteFrame(), frame("Notice/px_desc.png"));
    EXPECT_GT(desc->getBtnByKey("okBtn")->getNumberOfRunningActions(), 0u);
    EXPECT_GT(desc->getSpriteByKey("okContent")->getNumberOfRunningActions(), 0u);
    tap(desc, "closeBtn");
    EXPECT_EQ(fake().countOf("PXShowRecommendGame"), 0u);
    EXPECT_TRUE(closesWithin(desc));

    KRNullPX* notEnough = KRNullPX::create();
    // The content is switched before the dialog is opened, so this also checks that entering the
    // scene does not put the explanation picture back.
    notEnough->refreshContentFromChallengeAndBuy();
    open(notEnough);
    EXPECT_EQ(notEnough->getSpriteByKey("content")->getSpriteFrame(), frame("NotEnoughPX.png"));
    tap(notEnough, "okBtn");
    // The first tap has already begun the closing, so the platform call below is still counted
    // once.
    tap(notEnough, "okBtn");
    EXPECT_EQ(fake().countOf("PXShowRecommendGame"), 1u);
    EXPECT_FALSE(notEnough->isVisible());
    EXPECT_FALSE(notEnough->getMask()->isVisible());
    EXPECT_TRUE(closesWithin(notEnough));
}

TEST_F(NoticesTest, GoldNoticeClosesByEitherButton) {
    for (const char* key : {"OKBtn", "closeBtn"}) {
        SCOPED_TRACE(key);
        KRNullGold* dlg = open(KRNullGold::create());
        EXPECT_GT(dlg->getBtnByKey("OKBtn")->getNumberOfRunningActions(), 0u);
        harness.audio().clear();
        dlg->clickBtnBegan(dlg->getBtnByKey(key));
        EXPECT_EQ(effects().size(), std::string(key) == "OKBtn" ? 0u : 1u) << "the pulsing ok button has no press";
        tap(dlg, key);
        EXPECT_TRUE(closesWithin(dlg));
    }
}

TEST_F(NoticesTest, ExplanationPagesCloseByTheirCloseButton) {
    // Both dialogs are opened while the list is built, so the second is already on the opener when
    // the first is closed.
    for (KRBaseDlg* dlg : std::vector<KRBaseDlg*>{open(KRGoldDesc::create()), open(KRDeveloper::create())}) {
        SCOPED_TRACE(dlg->getLayoutName());
        harness.audio().clear();
        dlg->clickBtnBegan(dlg->getBtnByKey("closeBtn"));
        EXPECT_EQ(effects(), std::vector<std::string>{"SoundFiles/Eff_Btn.mp3"});
        tap(dlg, "closeBtn");
        EXPECT_TRUE(closesWithin(dlg));
    }
}

TEST_F(NoticesTest, LoginInvitationsOpenTheLoginOrRegistrationPage) {
    const std::vector<std::function<KRBaseDlg*()>> invitations = {
        [] { return KRPXLoginOrSignin2::create(); }, [] { return KRPXLoginOrSignin3::create(); }};
    struct Case {
        const char* key;
        long value;  // -1: nothing sent
    };
    for (const auto& make : invitations) {
        for (const Case& c : {Case{"loginBtn", 1}, Case{"signinBtn", 2}, Case{"closeBtn", -1}}) {
            // Each button gets a fresh dialog, since a tap closes it: two invitations with three
            // buttons make six dialogs.
            KRBaseDlg* dlg = open(make());
            SCOPED_TRACE(dlg->getLayoutName() + " " + c.key);
            // The counter lives for one pass, so its count starts at 0 for each button. For
            // signinBtn two taps must leave count 1 and lastValue 2.
            EventCounter openPX(TovaGlobal::s_openPXEvent);
            tap(dlg, c.key);
            tap(dlg, c.key);  // while closing: ignored
            EXPECT_EQ(openPX.count, c.value < 0 ? 0 : 1);
            if (c.value >= 0) {
                EXPECT_EQ(openPX.lastValue, c.value);
            }
            EXPECT_EQ(dlg->isVisible(), c.value < 0) << "the page opens over a hidden dialog";
            EXPECT_TRUE(closesWithin(dlg));
        }
    }
}

}  // namespace
