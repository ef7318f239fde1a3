// The ad helper: commands and readiness through the bridge, messages back as game events.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "ads/KRADSHelper.h"
#include "events/KRRefValue.h"
#include "engine/director/Director.h"
#include "platform/KRAndroidCpp.h"
#include "testing/fakes/PlatformFake.h"
#include "testing/Harness.h"

// The fake platform is one object for the whole process, so it is reset on both sides of a test:
// answers set with setBool() must not reach the next one.
class AdsHelperTest : public ::testing::Test {
protected:
    void SetUp() override { PlatformFake::instance().reset(); }
    void TearDown() override { PlatformFake::instance().reset(); }
    KRADSHelper& ads() { return *KRADSHelper::GetInstance(); }
    PlatformFake& fake() { return PlatformFake::instance(); }
    // Built before SetUp() runs, so the reset there also clears any call recorded while the
    // harness started.
    mrtest::Harness harness;
};

TEST_F(AdsHelperTest, CommandsReachTheirJavaMethods) {
    // The method names are compared as text and have to stay spelled exactly as here, "Vedio"
    // included.
    const std::pair<const char*, std::function<void(KRADSHelper&)>> cases[] = {
        {"ADSInitAdmobBanner", [](KRADSHelper& a) { a.initAdmobBanner(); }},
        {"ADSAdmobShowBanner", [](KRADSHelper& a) { a.admobShowBannerAD(); }},
        {"ADSAdmobHideBanner", [](KRADSHelper& a) { a.admobHideBannerAD(); }},
        {"ADSInitAdmobInterstitial", [](KRADSHelper& a) { a.initAdmobInterstitial(); }},
        {"ADSAdmobShowInterstitial", [](KRADSHelper& a) { a.admobShowInterstitial(); }},
        {"ADSInitAdmobVideo", [](KRADSHelper& a) { a.initAdmobVideo(); }},
        {"ADSAdmobPlayVideo", [](KRADSHelper& a) { a.admobPlayVideo(); }},
        {"ADSInitVungle", [](KRADSHelper& a) { a.initVungleVideo(); }},
        {"ADSVunglePlayVedio", [](KRADSHelper& a) { a.vunglePlayVideo(); }},
    };
    for (const auto& [method, run] : cases) {
        fake().reset();
        run(ads());
        // Exactly one call per command, with nothing sent along. Asserting the count also protects
        // the index below.
        ASSERT_EQ(fake().calls().size(), 1u) << method;
        EXPECT_EQ(fake().calls()[0].method, method);
    }

    fake().reset();
    // initADSData() does not touch the bridge. initADS() prepares the interstitial and Vungle, in
    // this order, and leaves the banner and the AdMob video to their own commands.
    ads().initADSData();
    EXPECT_TRUE(fake().calls().empty());
    ads().initADS();
    ASSERT_EQ(fake().calls().size(), 2u);
    EXPECT_EQ(fake().calls()[0].method, "ADSInitAdmobInterstitial");
    EXPECT_EQ(fake().calls()[1].method, "ADSInitVungle");
}

// No init command comes first, and the answers change from one query to the next, so a readiness
// value kept by the helper would fail the second half.
TEST_F(AdsHelperTest, ReadinessIsWhatJavaSays) {
    EXPECT_FALSE(ads().isVungleVideoReady());
    EXPECT_FALSE(ads().isAdmobInterstitialReady());
    EXPECT_FALSE(ads().isAdmobVideoReady());
    fake().setBool("ADSIsVunleVedioReady", true);
    fake().setBool("ADSIsAdmobInterstitialReady", true);
    fake().setBool("ADSIsAdmobVideoReady", true);
    EXPECT_TRUE(ads().isVungleVideoReady());
    EXPECT_TRUE(ads().isAdmobInterstitialReady());
    EXPECT_TRUE(ads().isAdmobVideoReady());
}

TEST_F(AdsHelperTest, MessagesAreDispatchedOnTheGameThreadAsReceived) {
    std::vector<std::string> seen;
    eng::Director::instance().eventDispatcher().addCustomEventListener("Event_ADSBack", [&](eng::EventCustom* e) {
        auto* holder = static_cast<KRStringValue*>(e->getUserData());
        seen.push_back(holder ? holder->getRefValue() : "<none>");
    });
    std::thread javaThread([] {
        KRAndroidCpp::toIns()->adsEventBack("CompletedVungleVedio");
        KRAndroidCpp::toIns()->adsEventBack("SomethingNew");
    });
    // After the join both messages have been handed over, and `seen` can be read without a lock.
    // It is still empty because the sending thread must not run the listeners; the next frame
    // does.
    javaThread.join();
    EXPECT_TRUE(seen.empty());
    harness.step();
    // Order is kept, and a message the helper does not know is passed on unchanged.
    EXPECT_EQ(seen, (std::vector<std::string>{"CompletedVungleVedio", "SomethingNew"}));
}
