/*
 * Checks the text box through taps, direct editing calls and the events its delegate receives.
 * Editing starts from a tap inside the box or from beginEditing and makes that box the one focused
 * box; text insertions count only while it is editing. The tests follow the order of begin,
 * change, return and end events, and also look at the box's label and background to see what is
 * shown.
 */
#include "engine/nodes/EditBox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/textures/SpriteFrameCache.h"
#include "tests/engine/text/TextTestSupport.h"
#include "testing/Harness.h"

namespace {

using eng::EditBox;
using testing::ElementsAre;

// Flattens callbacks into one list of strings, so a single comparison covers both their order and
// the text reported with each change.
class RecordingDelegate : public eng::EditBoxDelegate {
public:
    void editBoxEditingDidBegin(EditBox*) override { events.push_back("begin"); }
    void editBoxTextChanged(EditBox*, const std::string& text) override { events.push_back("changed:" + text); }
    void editBoxEditingDidEnd(EditBox*) override { events.push_back("end"); }
    void editBoxReturn(EditBox* box) override {
        events.push_back("return");
        // Runs after the event is recorded, so the list is complete even when the callback removes
        // the box.
        if (onReturn) onReturn(box);
    }
    std::vector<std::string> events;
    std::function<void(EditBox*)> onReturn;
};

class EditBoxTest : public testing::Test {
protected:
    // The box is centred on the given point: at (300, 200) it covers x 200 to 400 and y 180 to
    // 220. The scene holds it, and the returned pointer is borrowed.
    EditBox* addBox(eng::Vec2 centre) {
        EditBox* box = EditBox::create(eng::Size(200, 40));
        box->setPosition(centre);
        harness.scene()->addChild(box);
        return box;
    }
    mrtest::Harness harness;
    RecordingDelegate delegate;
};

TEST_F(EditBoxTest, TapTypeAndReturnReachTheDelegateInOrder) {
    EditBox* box = addBox({300, 200});
    box->setDelegate(&delegate);

    box->insertText("ignored");  // not editing yet
    harness.tap({50, 200});      // outside
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(EditBox::getFocused(), nullptr);

    // Near the top right corner but inside, 90 and 15 from the centre against limits of 100 and
    // 20.
    harness.tap({390, 215});
    ASSERT_TRUE(box->isEditing());
    EXPECT_EQ(EditBox::getFocused(), box);
    box->insertText("ab");
    box->insertText("\xE4\xB8\xAD\n");  // one Chinese character; the line break is dropped
    // Removes the whole three-byte character, not its last byte, as the following "changed:ab"
    // shows.
    box->deleteBackward();
    // Inserting nothing changes nothing, so no event is expected for it.
    box->insertText("");
    box->pressReturn();

    // Return is reported before end, so a delegate handles it before being told that editing is
    // over.
    EXPECT_THAT(delegate.events, ElementsAre("begin", "changed:ab", "changed:ab\xE4\xB8\xAD", "changed:ab",
                                             "return", "end"));
    EXPECT_EQ(box->getText(), "ab");
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(EditBox::getFocused(), nullptr);

    box->setVisible(false);
    harness.tap({300, 200});
    EXPECT_FALSE(box->isEditing()) << "a hidden box ignores taps";
}

TEST_F(EditBoxTest, FocusMovesBetweenBoxesAndDiesWithTheBox) {
    EditBox* first = addBox({300, 200});
    EditBox* second = addBox({300, 400});
    // Only the first box reports, so the events show it losing focus when the second one takes it.
    first->setDelegate(&delegate);
    first->beginEditing();
    second->beginEditing();
    EXPECT_THAT(delegate.events, ElementsAre("begin", "end"));
    EXPECT_EQ(EditBox::getFocused(), second);

    // The first box is focused again and then removed in mid-edit, with no endEditing call to
    // clear the focus for it.
    second->endEditing();
    first->beginEditing();
    first->removeFromParent();
    harness.step();
    EXPECT_EQ(EditBox::getFocused(), nullptr) << "no focus left on a box that is gone";
}

TEST_F(EditBoxTest, ReturnThatRemovesTheBoxEndsThereSafely) {
    EditBox* box = addBox({300, 200});
    box->setDelegate(&delegate);
    // The box leaves its parent while pressReturn is still running on it. Afterwards no "end" may
    // follow, and the focus must be empty.
    delegate.onReturn = [](EditBox* b) { b->removeFromParent(); };
    box->beginEditing();
    box->pressReturn();
    EXPECT_THAT(delegate.events, ElementsAre("begin", "return"));
    harness.step();
    EXPECT_EQ(EditBox::getFocused(), nullptr);
}

TEST_F(EditBoxTest, ShowsThePlaceholderWhileEmpty) {
    EditBox* box = addBox({300, 200});
    box->setPlaceHolder("Your name");
    box->setPlaceholderFontColor(eng::Color3B(100, 100, 100));
    box->setFontColor(eng::Color3B(10, 20, 30));
    box->setFontSize(24);
    eng::Label* label = box->getLabel();
    EXPECT_EQ(label->getKind(), eng::Label::Kind::SystemFont);
    EXPECT_EQ(label->getString(), "Your name");
    // Label colours carry alpha, so a three-part font colour is expected back with 255 added.
    EXPECT_EQ(label->getTextColor(), eng::Color4B(100, 100, 100, 255));
    EXPECT_TRUE(box->isShowingPlaceHolder());
    EXPECT_GT(label->getContentSize().width, 0.f);

    box->setText("Ann");
    EXPECT_EQ(label->getString(), "Ann");
    EXPECT_EQ(label->getTextColor(), eng::Color4B(10, 20, 30, 255));
    EXPECT_EQ(label->getSystemFontSize(), 24.f);
    // Clearing the text brings back the placeholder, which is kept apart from the text.
    box->setText("");
    EXPECT_EQ(label->getString(), "Your name");
    EXPECT_EQ(box->getPlaceHolder(), "Your name");

    box->setInputMode(EditBox::InputMode::Numeric);
    box->setReturnType(EditBox::KeyboardReturnType::Done);
    EXPECT_EQ(box->getInputMode(), EditBox::InputMode::Numeric);
    EXPECT_EQ(box->getReturnType(), EditBox::KeyboardReturnType::Done);
}

TEST_F(EditBoxTest, MaxLengthCountsCharactersAndCutsEveryWayIn) {
    EditBox* box = addBox({300, 200});
    box->setDelegate(&delegate);
    box->setMaxLength(3);
    box->beginEditing();
    // The limit of 3 leaves room for "a" alone after the two characters, seven bytes in total. The
    // event carries the shortened text, not what was typed.
    box->insertText("\xE4\xBD\xA0\xE5\xA5\xBD" "abc");  // two Chinese characters count as two
    box->insertText("d");                                 // full: nothing changes, nothing reported
    EXPECT_EQ(box->getText(), "\xE4\xBD\xA0\xE5\xA5\xBD" "a");
    EXPECT_THAT(delegate.events, ElementsAre("begin", "changed:\xE4\xBD\xA0\xE5\xA5\xBD" "a"));

    box->setText("abcdef");
    EXPECT_EQ(box->getText(), "abc");
    // Lowering the limit cuts text already in the box, and the label follows at once.
    box->setMaxLength(2);
    EXPECT_EQ(box->getText(), "ab");
    EXPECT_EQ(box->getLabel()->getString(), "ab");
    // Zero means no limit, so the six new characters join the two present.
    box->setMaxLength(0);
    box->insertText("cdefgh");
    EXPECT_EQ(box->getText(), "abcdefgh");
}

TEST_F(EditBoxTest, BackgroundFrameIsStretchedOverTheBox) {
    std::vector<uint8_t> pixels(16 * 16 * 4, 255);
    eng::Texture* texture = eng::Texture::createWithRGBA(16, 16, pixels, false);
    eng::SpriteFrameCache::instance().addSpriteFrame(eng::SpriteFrame::create(texture, eng::Rect(0, 0, 16, 16)),
                                                     "edit_bg.png");
    EditBox* box = EditBox::create(eng::Size(200, 40), "edit_bg.png");
    box->setPosition(300, 200);
    texttest::RecordingRenderer r;
    box->visit(r, eng::Affine::identity());
    ASSERT_FALSE(r.quads.empty());
    // The background has to be the first quad so that text is drawn over it. Its left edge is 300
    // - 100 and its top 200 + 20, the box's own bounds and not the picture's 16 x 16.
    EXPECT_EQ(r.quads[0].texture, texture);
    EXPECT_FLOAT_EQ(r.quads[0].quad.corners[0].x, 200.f);
    EXPECT_FLOAT_EQ(r.quads[0].quad.corners[2].y, 220.f);
    // The frame cache is shared across tests, so the name is taken out again here.
    eng::SpriteFrameCache::instance().removeSpriteFrameByName("edit_bg.png");
}

}  // namespace
