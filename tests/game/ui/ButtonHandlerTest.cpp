// Button handlers by key and the close guard of layout-built layers and dialogs.
#include <gtest/gtest.h>

#include "tests/game/ui/UiTestSupport.h"
#include "ui/KRBaseDlg.h"

namespace {

using uitest::UiTest;

// A 400 x 300 panel with buttons "a" at (100, 100) and "b" at (300, 100), 60 x 60 each.
const char* const kRows =
    "<ROW type=\"layer\" layer=\"0\"/>"
    "<ROW type=\"btn\" layer=\"0\" fullpath=\"btn.png\" key=\"a\" posx=\"100\" posy=\"100\"/>"
    "<ROW type=\"btn\" layer=\"0\" fullpath=\"btn.png\" key=\"b\" posx=\"300\" posy=\"100\"/>";

// Counts what reaches the hooks the base leaves to derived layers.
template <class Base>
class Counting : public Base {
public:
    explicit Counting(TovaSwallow mode) : Base("Buttons.xml", mode) {}
    explicit Counting(const char* layout) : Base(layout) {}
    void clickBtnBegan(eng::Node*) override { ++pressed; }
    void clickBtnCancelled(eng::Node*) override { ++cancelled; }
    bool takesButtons() const override { return !refusing && Base::takesButtons(); }
    int pressed = 0, cancelled = 0, told = 0, left = 0;
    bool refusing = false;

protected:
    void willClose() override { ++told; }
    void leaveScreen() override {
        ++left;
        Base::leaveScreen();
    }
};
using Layer = Counting<TovaEditorBaseLayer>;
using Dialog = Counting<KRBaseDlg>;

class ButtonHandlerTest : public UiTest {
protected:
    void SetUp() override {
        uitest::addFrame("btn.png", 60, 60);
        content.writeLayout("Buttons.xml", "width=\"400\" height=\"300\"", kRows);
    }
    Layer* open() {
        Layer* layer = eng::initAutoreleased(new Layer(PassThrough));
        harness.scene()->addChild(layer);
        return layer;
    }
};

TEST_F(ButtonHandlerTest, AReleaseOnAButtonRunsItsKeysHandlerOnly) {
    Layer* layer = open();
    std::vector<std::string> ran;
    layer->onButton("a", [&] { ran.push_back("a"); });
    layer->onButton("unused", [&] { ran.push_back("unused"); });
    harness.tap({100, 100});
    EXPECT_EQ(ran, std::vector<std::string>{"a"});
    EXPECT_EQ(layer->pressed, 1);

    ran.clear();
    harness.tap({300, 100});  // "b" has no handler: nothing
    harness.touchDown({100, 100});
    harness.touchUp({300, 100});  // left "a": a cancel, no release
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(layer->cancelled, 1);
    EXPECT_TRUE(layer->hasButtonHandler("a"));
    EXPECT_FALSE(layer->hasButtonHandler("b"));
}

TEST_F(ButtonHandlerTest, AKeyRegisteredAgainRunsTheNewHandlerOnly) {
    Layer* layer = open();
    int first = 0, second = 0;
    layer->onButton("a", [&] { ++first; });
    layer->onButton("a", [&] { ++second; });
    harness.tap({100, 100});
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(ButtonHandlerTest, AHandlerMayReplaceItselfOrCloseItsLayer) {
    Layer* layer = open();
    eng::RefPtr<Layer> keep(layer);
    std::string word = "x";  // lives in the handler's captures, which must survive the call
    int later = 0;
    layer->onButton("a", [layer, word, &later] {
        layer->onButton("a", [&later] { ++later; });
        layer->close();
        EXPECT_EQ(word, "x");
    });
    harness.tap({100, 100});
    EXPECT_TRUE(layer->isClosing());
    harness.tap({100, 100});
    EXPECT_EQ(later, 0) << "a closing layer takes no further press";
    harness.step();
    EXPECT_EQ(layer->getParent(), nullptr);
}

TEST_F(ButtonHandlerTest, AClosingLayerTakesNoButtonsAndClosesOnce) {
    Layer* layer = open();
    eng::RefPtr<Layer> keep(layer);
    int ran = 0;
    layer->onButton("a", [&] { ++ran; });
    EXPECT_FALSE(layer->isClosing());
    layer->close();
    layer->close();
    EXPECT_TRUE(layer->isClosing());
    EXPECT_EQ(layer->told, 1);
    EXPECT_EQ(layer->left, 1);

    harness.tap({100, 100});  // still on the screen until the next action step
    layer->clickBtnEnd(layer->getBtnByKey("a"));  // a direct call is refused too
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(layer->pressed, 0);
    harness.step();
    EXPECT_EQ(layer->getParent(), nullptr);
}

TEST_F(ButtonHandlerTest, ALayerRefusingButtonsPassesNoPhaseOn) {
    Layer* layer = open();
    int ran = 0;
    layer->onButton("a", [&] { ++ran; });
    layer->refusing = true;
    harness.tap({100, 100});
    harness.touchDown({100, 100});
    harness.touchUp({300, 100});
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(layer->pressed + layer->cancelled, 0);
    layer->refusing = false;
    harness.tap({100, 100});
    EXPECT_EQ(ran, 1);
}

// The exit runs once: a second close() neither restarts it nor tells the opener again, and the
// dialog's buttons are dead while it pops out.
TEST_F(ButtonHandlerTest, AClosingDialogPopsOutOnce) {
    auto* dialog = eng::initAutoreleased(new Dialog("Buttons.xml"));
    harness.scene()->addChild(dialog, 9999);
    eng::RefPtr<Dialog> keep(dialog);
    int ran = 0;
    dialog->onButton("a", [&] { ++ran; });
    harness.stepSeconds(0.5);  // in and centred
    eng::Node* a = dialog->getBtnByKey("a");
    const eng::Vec2 onA = a->getParent()->convertToWorldSpace(a->getPosition());
    harness.tap(onA);
    EXPECT_EQ(ran, 1);

    dialog->close();
    harness.stepSeconds(0.1);
    const float halfway = dialog->getScale();
    dialog->close();
    harness.tap(onA);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(dialog->told, 1);
    EXPECT_EQ(dialog->left, 1);
    harness.step();
    EXPECT_LT(dialog->getScale(), halfway) << "the exit went on, not started again";
    harness.stepSeconds(0.2);
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_EQ(dialog->getMask()->getParent(), nullptr);
}

}  // namespace
