/*
 * Builds the pictures offered for sharing and checks their layout and text without opening a
 * panel. Score and role pictures are judged by where the ornaments stand and by which armatures
 * sit beside the placeholder. The challenge picture is judged by its text, its wrapping and the
 * file it is saved to. The fixture registers the role armature file first, before any picture is
 * created.
 */
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "social/KRShareChallenge.h"
#include "social/KRShareRole.h"
#include "social/KRShareScore.h"
#include "tests/game/social_challenge/ChallengeTestSupport.h"
#include "ui/TovaLanguage.h"

namespace challengetest {
namespace {

class SharePicturesTest : public ChallengeTest {
protected:
    SharePicturesTest() {
        eng::ArmatureDataManager::instance().addArmatureFileInfo("GameImage/Armature/AE_Role1.ExportJson");
    }
};

// Counts direct children only, so it must be given the node that holds the placeholder itself, not
// the whole picture.
int armaturesUnder(eng::Node* parent) {
    int count = 0;
    for (eng::Node* child : parent->getChildren())
        if (dynamic_cast<eng::Armature*>(child)) ++count;
    return count;
}

TEST_F(SharePicturesTest, TheScoreOrnamentsHugTheNumber) {
    KRShareScore* picture = KRShareScore::create(7, 1);
    ASSERT_NE(picture, nullptr);
    eng::Label* score = picture->getLabelByKey("score");
    EXPECT_EQ(score->getString(), "7");
    // The content size does not include the label's scale, so the scale is multiplied in. A width
    // of 40 at scale 1 gives 20, and the ornaments then stand 50 to either side of the centre.
    const float half = score->getContentSize().width * 0.5f * score->getScaleX();
    // An empty label would have half at 0, and the distances below would no longer show that the
    // ornaments follow the number's width.
    ASSERT_GT(half, 0.f);
    EXPECT_FLOAT_EQ(picture->getSpriteByKey("left")->getPositionX(), score->getPositionX() - half - 30.f);
    EXPECT_FLOAT_EQ(picture->getSpriteByKey("right")->getPositionX(), score->getPositionX() + half + 30.f);
    EXPECT_FLOAT_EQ(picture->getSpriteByKey("left")->getPositionY(), score->getPositionY());
}

TEST_F(SharePicturesTest, AKnownRoleStandsInPlaceOfThePlaceholder) {
    KRShareRole* picture = KRShareRole::create(1);
    ASSERT_NE(picture, nullptr);
    eng::Armature* placeholder = picture->getArmatureByKey("role");
    ASSERT_NE(placeholder, nullptr);
    // The placeholder is hidden, not removed, so the parent holds two armatures: the placeholder
    // and the role.
    EXPECT_FALSE(placeholder->isVisible());
    EXPECT_EQ(armaturesUnder(placeholder->getParent()), 2);
}

TEST_F(SharePicturesTest, ARoleIdWithoutARecordLeavesThePlaceholderAsLaidOut) {
    // Neither id has a role record. The picture must still be created, with the placeholder
    // visible and no second armature next to it.
    for (int role : {0, 100000}) {
        SCOPED_TRACE(role);
        KRShareScore* picture = KRShareScore::create(3, role);
        ASSERT_NE(picture, nullptr);
        eng::Armature* placeholder = picture->getArmatureByKey("role");
        ASSERT_NE(placeholder, nullptr);
        EXPECT_TRUE(placeholder->isVisible());
        EXPECT_EQ(armaturesUnder(placeholder->getParent()), 1);
    }
}

TEST_F(SharePicturesTest, TheChallengePictureNamesTheOpponentAndRendersAtFullSize) {
    // The name carries a format mark on purpose: it must come out as plain text and not be taken
    // as part of the format.
    KRShareChallenge* picture = KRShareChallenge::create("", "", "Rival%d");
    ASSERT_NE(picture, nullptr);
    const std::string format = TovaLanguage::getInstance()->getStrByKey("shareChallenge");
    const std::string shown = picture->getLabelByKey("content")->getString();
    EXPECT_NE(shown.find("Rival%d"), std::string::npos);
    // The name replaces a two-character mark in the format and nothing else changes. A format of
    // 30 characters would give 30 - 2 + 7 = 35.
    EXPECT_EQ(shown.size(), format.size() - 2 + std::string("Rival%d").size());
    EXPECT_EQ(picture->getScale(), 1.f);
    EXPECT_EQ(picture->getContentSize().width, 480.f);

    std::string path;
    // The path is read right after the call, so the callback has to run before saveLayerAsImage
    // returns; otherwise path is still empty and the check fails.
    KRGameHelper::saveLayerAsImage(picture, [&](const std::string& p) { path = p; });
    EXPECT_NE(path.find("ShareImage.png"), std::string::npos);
}

TEST_F(SharePicturesTest, TheBoastWrapsInsideThePictureWhateverTheNameIsLong) {
    KRShareChallenge* picture = KRShareChallenge::create("", "", "Bartholomew Featherstonehaugh-Worthington");
    ASSERT_NE(picture, nullptr);
    const eng::Label* content = picture->getLabelByKey("content");
    ASSERT_NE(content, nullptr);
    EXPECT_GT(content->getStringNumLines(), 1u);
    EXPECT_LE(content->getLayout().width(), KRShareChallenge::kContentWidth);
    // The line width alone does not show where the label stands, so its box is also checked
    // against both sides of the picture.
    const eng::Rect box = content->getBoundingBox();
    EXPECT_GE(box.minX(), 0.f);
    EXPECT_LE(box.maxX(), picture->getContentSize().width);
}

}  // namespace
}  // namespace challengetest
