// The one-button prompt: the pictures of each kind, signed in or not, and where its ok button
// leads.
#include "offers/KRPromptDlg.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/TovaGlobal.h"
#include "tests/game/dialogs/ScreenTestSupport.h"

namespace {

using screentest::EventCounter;
using screentest::frame;

// Checks the one-button prompt against a table: each row gives a kind and a sign-in state, the
// pictures expected and the event the ok button sends. The parameterized test signs in or out,
// opens the prompt, compares its sprites, then taps ok and counts the dispatches of four possible
// events. The sign-in state has to be set before the dialog is created, because kinds 4 and 5 look
// and lead differently for a guest. The plain tests cover the guest text, the rank button and the
// close button.
struct PromptCase {
    int kind;
    bool signedIn;
    const char* content;  // null: the layout's picture stays
    const char* btnText;  // null: as laid out; "" hidden
    const char* event;    // what the ok button sends; null: nothing
    long value;           // the value "s_openPXEvent" carries
};

// GoogleTest finds this overload by argument-dependent lookup and uses it when it reports a
// parameter, so a failing row reads "kind 4 guest" instead of raw bytes.
void PrintTo(const PromptCase& c, std::ostream* os) { *os << "kind " << c.kind << (c.signedIn ? " signed in" : " guest"); }

class PromptDlgLooksTest : public screentest::ScreenTest {
protected:
    KRPromptDlg* open(int kind) {
        // The RefPtr takes over the new dialog and lets go of the one before, so dlg refers to the
        // latest prompt opened.
        dlg = KRPromptDlg::create(kind);
        opener->addChild(dlg.get(), 9999);
        harness.step();
        return dlg.get();
    }
    eng::RefPtr<KRPromptDlg> dlg;  // held past its removal, to look at it
};

// GoogleTest does not let TEST_F and TEST_P share a suite, so the parameterized tests get this
// derived fixture and the plain ones use the base.
class PromptDlgTest : public PromptDlgLooksTest, public ::testing::WithParamInterface<PromptCase> {};

// The events an ok button may send.
const char* const kLeads[] = {TovaGlobal::s_openPXEvent, TovaGlobal::s_openPXShakeEvent,
                              TovaGlobal::s_openRankPanelEvent, TovaGlobal::s_openChallengePanelEvent};

TEST_P(PromptDlgTest, ShowsTheKindsPicturesAndOkLeadsOn) {
    const PromptCase& c = GetParam();
    signIn(c.signedIn);
    open(c.kind);
    eng::Sprite* content = dlg->getSpriteByKey("content");
    eng::Sprite* btnText = dlg->getSpriteByKey("btnText");
    if (c.content) {
        EXPECT_EQ(content->getSpriteFrame(), frame(c.content));
    }
    // The null check must come before the dereference. An empty string skips the frame comparison,
    // because such a row expects a hidden sprite.
    if (c.btnText && *c.btnText) {
        EXPECT_EQ(btnText->getSpriteFrame(), frame(c.btnText));
    }
    // Kind 2 has "" and so expects the text hidden; a file name or a null expects it visible.
    EXPECT_EQ(btnText->isVisible(), !(c.btnText && !*c.btnText));
    EXPECT_GT(dlg->getBtnByKey("okBtn")->getNumberOfRunningActions(), 0u) << "the ok button pulses";

    // Each counter sits behind a unique_ptr because it cannot be copied and its listener captures
    // its address, which must not change as the vector grows.
    std::vector<std::unique_ptr<EventCounter>> counters;
    // The counters keep the order of kLeads, so one index serves both below. They start after the
    // dialog is open and count what the taps send.
    for (const char* name : kLeads) counters.push_back(std::make_unique<EventCounter>(name));
    harness.audio().clear();
    dlg->clickBtnBegan(dlg->getBtnByKey("okBtn"));
    EXPECT_TRUE(effects().empty()) << "no press animation on the pulsing button";
    dlg->clickBtnEnd(dlg->getBtnByKey("okBtn"));
    dlg->clickBtnEnd(dlg->getBtnByKey("okBtn"));  // while closing: ignored
    int sent = 0;
    for (size_t i = 0; i < counters.size(); ++i) {
        // The null check guards the std::string, which must not be built from a null pointer.
        // Going through std::string compares the text of the names and not their addresses.
        const bool expected = c.event && std::string(c.event) == kLeads[i];
        EXPECT_EQ(counters[i]->count, expected ? 1 : 0) << kLeads[i];
        sent += counters[i]->count;
    }
    // Index 0 is the counter of s_openPXEvent, the first name in kLeads. The value is compared for
    // this event alone.
    if (c.event && std::string(c.event) == TovaGlobal::s_openPXEvent) {
        EXPECT_EQ(counters[0]->lastValue, c.value);
    }
    // The sum catches a wrong extra event too: a row with an event expects exactly one dispatch
    // over the four names, even after two taps.
    EXPECT_EQ(sent, c.event ? 1 : 0);
    EXPECT_TRUE(dlg->isClosing());
    harness.stepSeconds(0.3);
    EXPECT_EQ(dlg->getParent(), nullptr);
}

// Kinds 4 and 5 have two rows each: signed in, kind 4 sends the shake event, and as a guest it
// sends s_openPXEvent with value 0. Rows with a null event expect the ok button to close the
// prompt and send none of the four.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PromptDlgTest,
    ::testing::Values(
        PromptCase{0, false, nullptr, "Prompt/txt_ok.png", nullptr, 0},
        PromptCase{1, false, "LoginToChallenge.png", "Login.png", TovaGlobal::s_openPXEvent, 0},
        PromptCase{2, true, "InterChallenge.png", "", TovaGlobal::s_openRankPanelEvent, 0},
        PromptCase{3, false, "LoginToGet.png", "Login.png", TovaGlobal::s_openPXEvent, 0},
        PromptCase{4, true, "ShakeCharacter.png", "Shake.png", TovaGlobal::s_openPXShakeEvent, 0},
        PromptCase{4, false, "NotLoginShake.png", "Shake.png", TovaGlobal::s_openPXEvent, 0},
        PromptCase{5, true, "ChallengeNewCharacter.png", "Challenge_Btn1.png", TovaGlobal::s_openChallengePanelEvent, 0},
        PromptCase{5, false, "NotLoginChallenge.png", "Challenge_Btn1.png", TovaGlobal::s_openPXEvent, 0},
        PromptCase{6, false, "Bonus.png", "Prompt/txt_ok.png", nullptr, 0},
        PromptCase{9, false, "Prompt/content.png", "Prompt/txt_ok.png", nullptr, 0}));

TEST_F(PromptDlgLooksTest, GuestPromptShowsATextInsteadOfThePicture) {
    open(KRPromptDlg::kGuestCannotChallenge);
    eng::Sprite* content = dlg->getSpriteByKey("content");
    EXPECT_FALSE(content->isVisible());
    eng::Label* text = dlg->getGuestText();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "Guests cannot send challenges. Please sign in first.");
    EXPECT_EQ(text->getKind(), eng::Label::Kind::SystemFont);
    EXPECT_FLOAT_EQ(text->getSystemFontSize(), 28);
    // Same parent, position and z-order mean that the text stands exactly where the hidden picture
    // would be drawn.
    EXPECT_EQ(text->getParent(), content->getParent());
    EXPECT_EQ(text->getPosition(), content->getPosition());
    EXPECT_EQ(text->getLocalZOrder(), content->getLocalZOrder());
    EXPECT_LE(text->getContentSize().width, content->getContentSize().width) << "wrapped inside the picture";
}

TEST_F(PromptDlgLooksTest, RankPromptShowsTheRankButton) {
    open(KRPromptDlg::kInterChallenge);
    EXPECT_EQ(dlg->getBtnByKey("okBtn")->getSpriteFrame(), frame("UI/Btn_Rank.png"));
}

TEST_F(PromptDlgLooksTest, CloseButtonOnlyCloses) {
    EventCounter openPX(TovaGlobal::s_openPXEvent);
    // This kind's ok button does send s_openPXEvent, so a count of 0 shows that the close button
    // does not share its path.
    open(KRPromptDlg::kLoginToGet);
    harness.audio().clear();
    dlg->clickBtnBegan(dlg->getBtnByKey("closeBtn"));
    EXPECT_EQ(effects(), std::vector<std::string>{"SoundFiles/Eff_Btn.mp3"});
    dlg->clickBtnEnd(dlg->getBtnByKey("closeBtn"));
    EXPECT_EQ(openPX.count, 0);
    EXPECT_TRUE(dlg->isClosing());
}

}  // namespace
