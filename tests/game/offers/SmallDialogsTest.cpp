// The login invitation and the not-enough-credits notice of a run.
#include <gtest/gtest.h>

#include "engine/textures/SpriteFrameCache.h"
#include "offers/KRNullPXForGameScene.h"
#include "offers/KRPXLoginOrSignin.h"
#include "tests/game/offers/OfferDialogTestSupport.h"

namespace {

using offertest::OfferDialogTest;

class LoginOrSigninTest : public OfferDialogTest {};

TEST_F(LoginOrSigninTest, ContentShowsWhyTheLoginIsAsked) {
    struct Case {
        int type;
        const char* picture;
    };
    // The revive case shares its picture with PXLoginToUse; only the challenge has its own.
    for (const Case c : {Case{PXLoginToUse, "LoginToUse.png"}, Case{PXLoginToChallenge, "LoginToChallenge.png"},
                         Case{PXLoginToRevive, "LoginToUse.png"}}) {
        SCOPED_TRACE(c.type);
        KRPXLoginOrSignin* dialog = open(KRPXLoginOrSignin::create(c.type));
        EXPECT_EQ(dialog->getSpriteByKey("content")->getSpriteFrame(),
                  eng::SpriteFrameCache::instance().getSpriteFrameByName(c.picture));
        dialog->removeFromParent();
    }
}

TEST_F(LoginOrSigninTest, ButtonsOpenTheLoginOrRegistrationPageOrJustClose) {
    struct Case {
        const char* button;
        std::vector<long> pages;
        bool hidden;
    };
    // The login button sends page 1, the registration button page 2, and the close button sends
    // nothing. The first two also hide the dialog by the time the tap returns, before its exit has
    // finished.
    for (const Case& c : {Case{"loginBtn", {1}, true}, Case{"signinBtn", {2}, true}, Case{"closeBtn", {}, false}}) {
        SCOPED_TRACE(c.button);
        // Pages and sounds add up across the loop, so both are emptied to let the checks count
        // this button's tap alone.
        openPages.clear();
        harness.audio().clear();
        KRPXLoginOrSignin* dialog = open(KRPXLoginOrSignin::create(PXLoginToUse));
        tapButton(dialog, c.button);
        EXPECT_EQ(openPages, c.pages);
        EXPECT_EQ(!dialog->isVisible(), c.hidden);
        EXPECT_EQ(effectsPlayed("SoundFiles/Eff_Btn.mp3"), 1) << "press sound";
        EXPECT_TRUE(closedAfterExit(dialog));
    }
}

class NullPXForGameSceneTest : public OfferDialogTest {};

TEST_F(NullPXForGameSceneTest, OkPulsesWithoutPressAndBothButtonsClose) {
    for (const char* button : {"OKBtn", "closeBtn"}) {
        SCOPED_TRACE(button);
        harness.audio().clear();
        KRNullPXForGameScene* dialog = open(KRNullPXForGameScene::create());
        // open() has already let the entrance finish, so the one action still running on the
        // button and on its caption is the pulse.
        EXPECT_EQ(dialog->getBtnByKey("OKBtn")->getNumberOfRunningActions(), 1u) << "pulses";
        EXPECT_EQ(dialog->getSpriteByKey("okContent")->getNumberOfRunningActions(), 1u) << "pulses";
        tapButton(dialog, button);
        // The OK button makes no press sound, while the close button plays it once. Wrapping the
        // name in a std::string compares the text, not the pointers.
        EXPECT_EQ(effectsPlayed("SoundFiles/Eff_Btn.mp3"), std::string(button) == "OKBtn" ? 0 : 1);
        EXPECT_TRUE(closedAfterExit(dialog));
    }
}

}  // namespace
