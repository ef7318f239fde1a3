// Remote icons into sprites, and count-down texts.
#include <gtest/gtest.h>

#include "ads/KRExtensionHelper.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/textures/TextureCache.h"
#include "platform/KRAndroidCpp.h"
#include "platform/KRIosAndroid.h"
#include "testing/fakes/PlatformFake.h"
#include "testing/Harness.h"
#include "ui/TovaLanguage.h"

namespace {

// The content size comes from the texture, four bytes per pixel, and is the box a downloaded
// picture is later fitted into. The sprite is autoreleased, so a test has to hold it in a RefPtr
// if it is to survive a frame by itself.
eng::Sprite* spriteOfSize(float w, float h) {
    eng::Sprite* s = eng::Sprite::createWithTexture(
        eng::Texture::createWithRGBA(int(w), int(h), std::vector<uint8_t>(size_t(w * h * 4), 255), false));
    return s;
}

}  // namespace

class ExtensionHelperTest : public ::testing::Test {
protected:
    // Dropping the facade ends whatever requests an earlier test left in it, together with their
    // time-outs. The helper itself is not rebuilt, so each test that fetches has to bring
    // pendingCount() back to 0.
    void SetUp() override {
        PlatformFake::instance().reset();
        KRIosAndroid::destroyInstance();
        // A downloaded picture of 200 x 100, as the texture cache will find it.
        eng::TextureCache::instance().addTexture(
            eng::Texture::createWithRGBA(200, 100, std::vector<uint8_t>(200 * 100 * 4, 128), false), kPicture);
    }
    void TearDown() override {
        eng::TextureCache::instance().removeAllTextures();
        KRIosAndroid::destroyInstance();
        PlatformFake::instance().reset();
    }
    // Answers the latest picture request as the platform would.
    void answer(int id, bool ok, const std::string& path, const std::string& url) {
        // The callback is followed by a frame, because the answer is handled by the game loop and
        // not within the call.
        KRAndroidCpp::toIns()->PXAsyncLoadURLImageCallback(id, ok, path, url);
        harness.step();
    }
    // Gives the id of the n-th request since the reset, counted from 0. at() throws if there were
    // fewer, so a request that was not made ends the test here.
    int requestId(size_t n) {
        return std::stoi(PlatformFake::instance().callsTo("PXAsyncLoadURLImage").at(n).args.at(0));
    }

    static constexpr const char* kPicture = "/downloads/avatar.png";
    mrtest::Harness harness;
    KRExtensionHelper& helper = *KRExtensionHelper::getInstance();
};

TEST_F(ExtensionHelperTest, OneAnswerFillsEverySpriteWaitingForThatUrl) {
    eng::RefPtr<eng::Sprite> a = spriteOfSize(100, 100);
    eng::RefPtr<eng::Sprite> b = spriteOfSize(50, 100);
    eng::RefPtr<eng::Sprite> other = spriteOfSize(10, 10);
    // Each call sends a request of its own, even for a URL already being loaded: requests 0 and 1
    // are both for /1, and request 2 is for /2.
    helper.fetchIcon(a.get(), "http://u/1");
    helper.fetchIcon(b.get(), "http://u/1");
    helper.fetchIcon(other.get(), "http://u/2");
    EXPECT_EQ(helper.pendingCount(), 3u);
    EXPECT_EQ(PlatformFake::instance().callsTo("PXAsyncLoadURLImage")[0].args.at(1), "http://u/1");

    answer(requestId(0), true, kPicture, "http://u/1");
    EXPECT_EQ(helper.pendingCount(), 1u) << "the other URL stays pending";
    for (eng::Sprite* s : {a.get(), b.get()}) {
        ASSERT_NE(s->getTexture(), nullptr);
        EXPECT_EQ(s->getTexture()->getPixelsWide(), 200);
        // The sprite takes the picture's own size, and the scale alone fits it into the old box.
        // At 0.5 the 200 x 100 picture covers 100 x 50 of the first sprite's 100 x 100.
        EXPECT_EQ(s->getContentSize().width, 200);
    }
    EXPECT_FLOAT_EQ(a->getScale(), 0.5f) << "min(100/200, 100/100)";
    EXPECT_FLOAT_EQ(b->getScale(), 0.25f) << "min(50/200, 100/100)";
    EXPECT_EQ(other->getTexture()->getPixelsWide(), 10);

    // The scale serves as a marker: if the second answer for this URL were applied again, it would
    // go back to 0.5.
    a->setScale(1.f);
    answer(requestId(1), true, kPicture, "http://u/1");
    EXPECT_FLOAT_EQ(a->getScale(), 1.f) << "the second answer finds nothing to do";
    EXPECT_EQ(helper.pendingCount(), 1u);
    answer(requestId(2), false, "", "http://u/2");
    EXPECT_EQ(helper.pendingCount(), 0u);
}

// The two ways to fail are kept apart: first the flag says no although the path is good, then the
// flag says yes but the path leads to no picture. The first answer ends the wait, so the sprite
// has to be fetched again for the second.
TEST_F(ExtensionHelperTest, FailedOrUnusableDownloadsKeepTheLookAndEndTheWait) {
    eng::RefPtr<eng::Sprite> s = spriteOfSize(30, 30);
    eng::Texture* before = s->getTexture();
    helper.fetchIcon(s.get(), "http://u/3");
    answer(requestId(0), false, kPicture, "http://u/3");
    helper.fetchIcon(s.get(), "http://u/3");
    answer(requestId(1), true, "/no/such/file.png", "http://u/3");
    EXPECT_EQ(s->getTexture(), before);
    EXPECT_FLOAT_EQ(s->getScale(), 1.f);
    EXPECT_EQ(helper.pendingCount(), 0u);
}

TEST_F(ExtensionHelperTest, WaitingSpriteStaysAliveUntilItsAnswer) {
    eng::Sprite* s = spriteOfSize(20, 20);  // owned only by the autorelease pool
    helper.fetchIcon(s, "http://u/4");
    harness.step();  // the pool lets go; the pending load keeps it
    // The one reference left is the pending load's.
    EXPECT_EQ(s->referenceCount(), 1u);
    // The answer may destroy the sprite, so `s` must not be used after it. Its release is read
    // from the number of live objects instead.
    const int64_t live = eng::Ref::liveCount();
    answer(requestId(0), true, kPicture, "http://u/4");
    EXPECT_EQ(helper.pendingCount(), 0u);
    EXPECT_LT(eng::Ref::liveCount(), live) << "released once its answer came";
}

TEST_F(ExtensionHelperTest, AFailureNamingNoUrlStillEndsTheWaitOfTheSpritesThatAsked) {
    // The platform's failure without a URL, the facade's time-out and a call Java could not
    // take each release the sprites that asked for that URL.
    eng::RefPtr<eng::Sprite> s = spriteOfSize(30, 30);
    eng::RefPtr<eng::Sprite> other = spriteOfSize(10, 10);
    helper.fetchIcon(s.get(), "http://u/5");
    helper.fetchIcon(other.get(), "http://u/other");
    // With the URL empty, the request id is all that links the answer to the sprites waiting for
    // /5.
    answer(requestId(0), false, "", "");
    EXPECT_EQ(helper.pendingCount(), 1u) << "a sprite waiting for another URL stays";
    EXPECT_EQ(s->referenceCount(), 1u) << "only the test holds the sprite";

    // One second past the limit, so the request to /other, which is never answered, has run out by
    // the end of the step.
    harness.stepSeconds(KRIosAndroid::requestTimeout() + 1.0);
    EXPECT_EQ(helper.pendingCount(), 0u) << "the unanswered request ended by its time-out";
    EXPECT_EQ(other->referenceCount(), 1u);

    // From here the call itself fails, so no answer will ever come from the platform and the wait
    // has to be ended on this side.
    PlatformFake::instance().setUnreachable("PXAsyncLoadURLImage");
    helper.fetchIcon(s.get(), "http://u/6");
    harness.step(2);
    EXPECT_EQ(helper.pendingCount(), 0u) << "the request Java could not take ended in the next frame";
}

TEST_F(ExtensionHelperTest, FreshTimeWritesHoursMinutesSeconds) {
    // Destroyed before and after, so the texts in use do not depend on a language chosen by
    // another test, nor the next test on this one.
    TovaLanguage::destroyInstance();
    eng::Label* label = eng::Label::create();
    // 725 = 12 * 60 + 5. The hours are written even when they are 0, and each part has two digits.
    helper.freshTime(label, 725);
    EXPECT_EQ(label->getString(), "00:12:05");
    helper.freshTime(label, 3 * 3600 + 7);
    EXPECT_EQ(label->getString(), "03:00:07");
    TovaLanguage::destroyInstance();
}

// The format is text from outside the code, and printf would read arguments that do not exist for
// a wrong one. Here %d, with or without a small width, takes the next value, and %% becomes a
// percent sign. Anything else is copied as it stands and uses up no value: "%s %d" still gives 1
// to its %d. A %d left without a value, and one with a huge width, stay as text.
TEST(ExtensionHelperFormat, OnlyIntegerConversionsTakeValues) {
    const std::vector<int> v = {1, 2, 3};
    const std::pair<const char*, const char*> cases[] = {
        {"%02d:%02d:%02d", "01:02:03"}, {"%dh %dm %ds", "1h 2m 3s"}, {"100%% %d", "100% 1"},
        {"%s %d", "%s 1"},              {"%d %d %d %d", "1 2 3 %d"}, {"%n%x%", "%n%x%"},
        {"%999999d", "%999999d"},      {"", ""},
    };
    for (const auto& [format, expected] : cases) EXPECT_EQ(KRExtensionHelper::formatInts(format, v), expected) << format;
}
