/*
 * Exercises the resource paths, custom events and layer-to-PNG export offered by KRGameHelper. The
 * path test runs bare, while the event and export tests first build an mrtest::Harness and keep it
 * for their whole body. The export hands its result to a callback taking the file path, so those
 * tests collect the calls in a vector and compare the count as well as the text: a path on
 * success, an empty string on failure.
 */
#include "app/KRGameHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/events/EventListener.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Node.h"
#include "engine/textures/PngDecoder.h"
#include "testing/Harness.h"

namespace {

TEST(KRGameHelperTest, ResourceNamesLiveInTheImageFolder) {
    EXPECT_EQ(KRGameHelper::rResouceImageName("game1"), "GameImage/game1.pvr.ccz");
    EXPECT_EQ(KRGameHelper::rResoucePlistName("game1"), "GameImage/game1.plist");
    EXPECT_EQ(KRGameHelper::rResouceArmName("Armature/AE_stone"), "GameImage/Armature/AE_stone.ExportJson");
    EXPECT_FLOAT_EQ(KRGameHelper::getImageScale(), 1.0f);
}

TEST(KRGameHelperTest, PushEventDispatchesAtOnceWithThePayload) {
    mrtest::Harness h;
    std::vector<void*> received;
    eng::Director::instance().eventDispatcher().addCustomEventListener(
        "Event_LoginStateChanged", [&](eng::EventCustom* e) { received.push_back(e->getUserData()); });

    eng::Node* payload = eng::Node::create();
    KRGameHelper::pushEvent("Event_LoginStateChanged", payload);
    KRGameHelper::pushEvent("Event_LoginStateChanged", nullptr);
    KRGameHelper::pushEvent("Event_Unheard", payload);
    // Two entries, not three: the event nobody listens to goes nowhere, while a null payload still
    // calls the listener. Comparing straight after the calls is what shows that the dispatch is
    // not put off to a later frame.
    EXPECT_EQ(received, (std::vector<void*>{payload, nullptr}));
    EXPECT_EQ(payload->referenceCount(), 1u);  // what the dispatch held is given back
}

TEST(KRGameHelperTest, SaveLayerAsImageWritesTheNodeAndItsChildrenAsAnRgbaPng) {
    mrtest::Harness h;
    // A 40 x 30 red panel with a blue 10 x 10 child at its top-right corner, placed and scaled
    // somewhere on the screen: the picture shows the panel in its own space.
    eng::LayerColor* panel = eng::LayerColor::create(eng::Color4B(255, 0, 0, 255), 40, 30);
    eng::LayerColor* corner = eng::LayerColor::create(eng::Color4B(0, 0, 255, 255), 10, 10);
    // Positions count from the bottom-left, so (30, 20) plus 10 x 10 ends exactly at the panel's
    // (40, 30).
    corner->setPosition(30, 20);
    panel->addChild(corner);
    panel->setPosition(300, 200);
    panel->setScale(2.0f);
    h.scene()->addChild(panel);

    std::vector<std::string> paths;
    KRGameHelper::saveLayerAsImage(panel, [&](const std::string& path) { paths.push_back(path); });
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0], eng::FileUtils::instance().getWritablePath() + "ShareImage.png");
    EXPECT_TRUE(h.logged("saveLayerAsImage:" + paths[0]));

    const std::string bytes = eng::FileUtils::instance().getDataFromFile(paths[0]);
    // The reads at offsets 24 and 25 rely on this. A PNG has 8 signature bytes, 8 for the chunk's
    // length and type, then 4 each for width and height, which puts the bit depth at 24.
    ASSERT_GT(bytes.size(), 26u);
    EXPECT_EQ(static_cast<uint8_t>(bytes[24]), 8);  // IHDR: 8 bits per channel
    EXPECT_EQ(static_cast<uint8_t>(bytes[25]), 6);  // IHDR: RGBA
    eng::DecodedImage image;
    std::string error;
    ASSERT_TRUE(eng::decodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), image, error)) << error;
    // 40 and not 80: the panel's own scale of 2 and its place on the screen must not reach the
    // picture.
    ASSERT_EQ(image.width, 40);
    ASSERT_EQ(image.height, 30);
    // Valid only after the size checks above, since 40 is used as the row length: (35, 5) starts
    // at byte (5 * 40 + 35) * 4 = 940.
    auto at = [&](int x, int y) {  // from the top-left
        const uint8_t* p = &image.rgba[(size_t(y) * 40 + size_t(x)) * 4];
        return eng::Color4B(p[0], p[1], p[2], p[3]);
    };
    // Picture rows count down from the top, so blue fills columns 30-39 of rows 0-9. An
    // upside-down picture would show red at (35, 5), and one shifted left would show blue at (25,
    // 5).
    EXPECT_EQ(at(5, 25), eng::Color4B(255, 0, 0, 255));
    EXPECT_EQ(at(35, 5), eng::Color4B(0, 0, 255, 255));
    EXPECT_EQ(at(25, 5), eng::Color4B(255, 0, 0, 255));
}

TEST(KRGameHelperTest, SaveLayerAsImageReportsAnEmptyPathWhenNothingCanBeDrawn) {
    mrtest::Harness h;
    std::vector<std::string> paths;
    auto done = [&](const std::string& path) { paths.push_back(path); };
    KRGameHelper::saveLayerAsImage(nullptr, done);
    KRGameHelper::saveLayerAsImage(eng::Node::create(), done);  // no content size
    // The callback runs once per failed call, so a caller waiting for it is not left hanging.
    EXPECT_EQ(paths, (std::vector<std::string>{"", ""}));
    EXPECT_FALSE(eng::FileUtils::instance().isFileExist(eng::FileUtils::instance().getWritablePath() + "ShareImage.png"));
}

}  // namespace
