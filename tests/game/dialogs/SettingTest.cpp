// Settings: the sound switch and its survival across a restart, the notice switch, rating the
// game and the credits page.
#include "offers/KRSetting.h"

#include <gtest/gtest.h>

#include "app/KRUserData.h"
#include "app/TovaGlobal.h"
#include "engine/io/UserDefaults.h"
#include "offers/KRDeveloper.h"
#include "tests/game/dialogs/ScreenTestSupport.h"

namespace {

using Kind = eng::AudioCall::Kind;
using screentest::frame;

// Opens the settings dialog, taps its switches and links, and checks the outcome in the button
// pictures, the audio calls, the stored values and the platform calls. The two switches leave the
// dialog open, while rating and credits close it, after which further taps are ignored. A restart
// is imitated by reloading the store and initialising the sound helper again. The recorded audio
// calls pile up, so a test clears them before the step it wants to count.
class SettingTest : public screentest::ScreenTest {
protected:
    KRSetting* open() {
        // Opening again replaces the reference, so the helpers below act on the newest dialog.
        dlg = KRSetting::create();
        opener->addChild(dlg.get(), 9999);
        harness.step();
        return dlg.get();
    }
    void tap(const char* key) { dlg->clickBtnEnd(dlg->getBtnByKey(key)); }
    eng::SpriteFrame* shown(const char* key) const { return dlg->getBtnByKey(key)->getSpriteFrame(); }
    size_t count(Kind kind) { return harness.audio().callsOf(kind).size(); }

    eng::RefPtr<KRSetting> dlg;  // held past its removal, to look at it
};

TEST_F(SettingTest, SoundSwitchedOffStaysOffAfterARestart) {
    TovaSound::playMusic(MUSIC_MAIN);
    open();
    EXPECT_EQ(shown("soundBtn"), frame("On.png"));
    // Drops the calls made by starting the music, so that the counts below belong to the tap.
    harness.audio().clear();
    tap("soundBtn");
    EXPECT_EQ(count(Kind::StopMusic), 1u);
    EXPECT_EQ(count(Kind::StopAllEffects), 1u);
    EXPECT_EQ(shown("soundBtn"), frame("Off.png"));
    EXPECT_FALSE(dlg->isClosing()) << "the switch keeps the dialog open";

    // A new process: memory gone, the store read again from the disk.
    eng::UserDefaults::instance().reload();
    // Memory is set to the opposite of what was stored, so the false read below can only come from
    // initData reading the store.
    KRSoundHelper::GetInstance()->setMusicOn(true);
    KRSoundHelper::GetInstance()->initData();
    EXPECT_FALSE(KRSoundHelper::GetInstance()->getMusicOn());
    harness.audio().clear();
    TovaSound::playMusic(MUSIC_MAIN);
    // With the sound off, playSound returns -1 in place of an effect id, and neither kind of play
    // call reaches the audio engine.
    EXPECT_EQ(TovaSound::playSound(SOUND_BTN), -1);
    EXPECT_EQ(count(Kind::PlayMusic), 0u);
    EXPECT_EQ(count(Kind::PlayEffect), 0u);

    // The first dialog is still open, as the switch does not close it. It is taken out before a
    // new one reads the restored setting.
    dlg->removeFromParent();
    open();
    EXPECT_EQ(shown("soundBtn"), frame("Off.png"));
    tap("soundBtn");
    EXPECT_TRUE(KRSoundHelper::GetInstance()->getMusicOn());
    // The muted playMusic above left no call, so the single one counted here comes from the tap.
    ASSERT_EQ(count(Kind::PlayMusic), 1u) << "switching on starts the music at once";
    EXPECT_EQ(harness.audio().callsOf(Kind::PlayMusic)[0].path, "SoundFiles/Mus_Main.mp3");
    EXPECT_EQ(shown("soundBtn"), frame("On.png"));
    eng::UserDefaults::instance().reload();
    // The default passed is false, so a true result proves that the value was written to the
    // store.
    EXPECT_TRUE(KRUserData::getBoolForKey(KRSoundHelper::kSoundOnKey, false));
}

TEST_F(SettingTest, NoticeSwitchTellsThePlatform) {
    open();
    EXPECT_EQ(shown("noticeBtn"), frame("On.png"));
    tap("noticeBtn");
    EXPECT_FALSE(TovaGlobal::hasOpenNotice());
    EXPECT_EQ(shown("noticeBtn"), frame("Off.png"));
    tap("noticeBtn");
    EXPECT_TRUE(TovaGlobal::hasOpenNotice());
    const auto calls = fake().callsTo("PXSetDevicePushOnOff");
    ASSERT_EQ(calls.size(), 2u);
    // The calls are listed in the order made: the first tap switches off, the second on.
    EXPECT_EQ(calls[0].args, std::vector<std::string>{"false"});
    EXPECT_EQ(calls[1].args, std::vector<std::string>{"true"});
}

TEST_F(SettingTest, RatingAndCreditsCloseTheSettingsOnce) {
    open();
    tap("evaluateBtn");
    tap("evaluateBtn");
    // The dialog is already closing from the first tap, so one rating call is counted and no
    // credits page appears.
    tap("developerBtn");
    EXPECT_EQ(fake().countOf("EvaluationGame"), 1u);
    EXPECT_TRUE(openedOn<KRDeveloper>(opener).empty()) << "the dialog was already closing";
    harness.stepSeconds(0.3);
    EXPECT_EQ(dlg->getParent(), nullptr);

    open();
    tap("developerBtn");
    // The page is looked for among the opener's direct children: it hangs there and not on the
    // settings dialog, so it outlives the settings' removal.
    auto pages = openedOn<KRDeveloper>(opener);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0]->getLocalZOrder(), 9999);
    EXPECT_TRUE(dlg->isClosing());
    pages[0]->clickBtnEnd(pages[0]->getBtnByKey("closeBtn"));
    // One wait covers both closings, as the settings began to close when the page opened.
    harness.stepSeconds(0.3);
    EXPECT_TRUE(openedOn<KRDeveloper>(opener).empty());
    EXPECT_TRUE(openedOn<KRSetting>(opener).empty());
}

}  // namespace
