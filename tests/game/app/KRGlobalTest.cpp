/*
 * Checks when KRGlobal replaces the stored best score and what initGame sets up. Scores go through
 * KRUserData, so the first test reloads the defaults to see what was persisted and not what is
 * still in memory. The second scripts the platform's answers and a stored sound switch before
 * initGame, then asks KRGameHelper and KRSoundHelper what came of them.
 */
#include "app/KRGlobal.h"

#include <gtest/gtest.h>

#include "app/KRGameHelper.h"
#include "app/KRUserData.h"
#include "engine/io/UserDefaults.h"
#include "roles/KRSoundHelper.h"
#include "testing/fakes/PlatformFake.h"
#include "testing/Harness.h"

namespace {

TEST(KRGlobalTest, BestScoreIsStoredOnlyWhenBeatenAndAtMostFiveDigits) {
    mrtest::Harness h;
    struct Case {
        int best;
        int run;
        int stored;
    };
    // 100000 beats 120 but has six digits, so 120 stays; 99999 is the largest run that can be
    // stored.
    for (const Case& c : {Case{120, 118, 120}, Case{120, 150, 150}, Case{120, 100000, 120}, Case{0, 99999, 99999},
                          Case{120, 120, 120}}) {
        SCOPED_TRACE(c.run);
        KRUserData::setIntForKey(KRGlobal::kUserScoreKey, c.best);
        // Puts the starting best on disk, so that the reload below finds it when the run is
        // refused.
        KRUserData::flush();
        KRGlobal::setGameScore(c.run);
        KRGlobal::saveUserScore();
        EXPECT_EQ(KRGlobal::getGameScore(), c.run);
        // The test does not flush after saving, so a new best survives this only if saveUserScore
        // wrote it out itself.
        eng::UserDefaults::instance().reload();  // what reached the disk
        EXPECT_EQ(KRGlobal::getUserBestScore(), c.stored);
    }
}

TEST(KRGlobalTest, InitGameSetsUpScreenLanguageFolderAndSoundSwitch) {
    mrtest::Harness::Options options;
    options.frameSize = eng::Size(1024, 768);
    mrtest::Harness h(options);
    PlatformFake::instance().reset();
    PlatformFake::instance().setText("PXGetLanguage", "zh_CN");
    PlatformFake::instance().setText("PXGetWriteFilePath", "/data/marblerush/");
    KRUserData::setBoolForKey(KRSoundHelper::kSoundOnKey, false);

    KRGlobal::initGame();

    // The height is held at 640 and the width follows the frame's shape: 640 * 1024 / 768 =
    // 853.33, with the centre at half of each.
    EXPECT_NEAR(KRGameHelper::getVisibleSize().width, 853.33f, 0.01f);
    EXPECT_FLOAT_EQ(KRGameHelper::getVisibleSize().height, 640.f);
    EXPECT_NEAR(KRGameHelper::getScreenCenter().x, 426.67f, 0.01f);
    EXPECT_FLOAT_EQ(KRGameHelper::getScreenCenter().y, 320.f);
    EXPECT_TRUE(KRGameHelper::isChineseLanguage());
    EXPECT_EQ(KRGameHelper::getLanguage(), KRGameHelper::kLanguageChinese);
    EXPECT_EQ(KRGameHelper::getWriteFilePath(), "/data/marblerush/");
    EXPECT_FALSE(KRSoundHelper::GetInstance()->getMusicOn());

    PlatformFake::instance().setText("PXGetLanguage", "en_US");
    // Asks the platform again, so a changed language takes effect without a second initGame.
    KRGameHelper::initLocalLanguage();
    EXPECT_FALSE(KRGameHelper::isChineseLanguage());
    EXPECT_EQ(KRGameHelper::getLanguage(), KRGameHelper::kLanguageOther);
    // The sound helper is a shared instance that outlives this test, so the switch is put back on.
    KRSoundHelper::GetInstance()->setMusicOn(true);
}

}  // namespace
