// The tuning panel: its rows, the step buttons with their clamping, closing and dragging.
#include <gtest/gtest.h>

#include "app/ParamHelper.h"
#include "app/ParamLayer.h"
#include "tests/game/ui/UiTestSupport.h"

namespace {

using uitest::UiTest;

class ParamLayerTest : public UiTest {
protected:
    // The order matters: the file has to exist before the table loads, and the table has to be
    // filled before the panel builds its rows from the live values. createLayer returns a host
    // node, and the panel itself is looked up inside it.
    void SetUp() override {
        content.write("param.xml",
                      "<ROWDATA><ROW id=\"s_b\" value=\"1.2\" max=\"2\" min=\"0.5\" larger=\"1\" smaller=\"0.25\" "
                      "desc=\"second row\"/><ROW id=\"s_a\" value=\"7\" max=\"9\" min=\"0\" larger=\"5\" smaller=\"1\" "
                      "desc=\"first row\"/></ROWDATA>");
        ParamHelper::getInstance()->initParam();
        host = ParamLayer::createLayer();
        harness.scene()->addChild(host, 100);
        panel = harness.find<ParamLayer>(host);
    }
    // Row k's button origin offset.
    static eng::Vec2 at(int row, float dx) { return {200.f + dx, 640.f - 100.f - 60.f * float(row) + 0.f}; }
    std::string shown(int row) const { return panel->getValueLabels().at(size_t(row))->getString(); }

    eng::Node* host = nullptr;
    ParamLayer* panel = nullptr;
};

TEST_F(ParamLayerTest, RowsListTheLiveValuesInKeyOrder) {
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->getValueLabels().size(), 2u);
    EXPECT_EQ(shown(0), "7.00");
    EXPECT_EQ(shown(1), "1.20");
    // Row 1 is s_b, the second key in order. Its value label sits at x = 200 + 90 = 290 and y =
    // 640 - 100 - 60 = 480.
    EXPECT_EQ(panel->getValueLabels()[1]->getPosition(), at(1, 90));
    ASSERT_EQ(panel->getButtons().size(), 8u);
    const char* texts[] = {"--", "++", "-", "+"};
    const float offsets[] = {180, 270, 360, 450};
    for (int i = 0; i < 4; ++i) {
        // The buttons are stored row by row, four to a row, so those of row 1 have the indexes 4
        // to 7. Each carries its row's key as its name and the row number as its tag.
        eng::Label* b = panel->getButtons()[size_t(4 + i)];
        EXPECT_EQ(b->getString(), texts[i]);
        EXPECT_EQ(b->getName(), "s_b");
        EXPECT_EQ(b->getTag(), 1);
        EXPECT_EQ(b->getSystemFontSize(), 72.f);
        EXPECT_EQ(b->getPosition(), at(1, offsets[i]));
    }
    EXPECT_NE(harness.find<eng::LayerColor>(), nullptr);
    EXPECT_EQ(panel->getCloseLabel()->getPosition(), eng::Vec2(1086, 590));
    EXPECT_EQ(panel->getCloseLabel()->getColor(), eng::Color3B(255, 0, 0));
}

TEST_F(ParamLayerTest, StepsClampBetweenMinAndMax) {
    // min 0.5, max 2, large step 1, value 1.2.
    const struct {
        float dx;
        const char* shows;
        float value;
    } taps[] = {
        {180, "0.50", 0.5f},   // "--": 0.2 is below min
        {270, "1.50", 1.5f},   // "++"
        {270, "2.00", 2.f},    // "++": 2.5 capped at max
        {450, "2.00", 2.f},    // "+"
        {360, "1.75", 1.75f},  // "-"
    };
    // The taps build on one another, so their order matters: 1.2 becomes 0.5, 1.5, 2, 2 and then
    // 1.75. The label and the stored value are compared after each one.
    for (const auto& t : taps) {
        harness.tap(at(1, t.dx));
        EXPECT_EQ(shown(1), t.shows) << t.dx;
        EXPECT_FLOAT_EQ(ParamHelper::getInstance()->getValueByKey("s_b"), t.value) << t.dx;
    }
    EXPECT_EQ(shown(0), "7.00");
    // 3 - 5 = -2 is raised to the lower bound 0, and a step of zero leaves a value that lies on
    // its bound as it is.
    EXPECT_FLOAT_EQ(ParamLayer::steppedValue(3.f, -5.f, 0.f, 9.f), 0.f);
    EXPECT_FLOAT_EQ(ParamLayer::steppedValue(0.5f, 0.f, 0.5f, 2.f), 0.5f);
}

TEST_F(ParamLayerTest, VerticalDragMovesThePanelAndPressesNothing) {
    harness.touchDown(at(1, 270));
    harness.touchMove(at(1, 270) + eng::Vec2(30, 40));
    harness.touchMove(at(1, 270) + eng::Vec2(60, 100));
    harness.touchUp(at(1, 270) + eng::Vec2(60, 100));
    // The finger went 60 to the side and 100 up in all, but the panel follows just the vertical
    // part.
    EXPECT_EQ(panel->getPosition(), eng::Vec2(0, 100));
    EXPECT_EQ(shown(1), "1.20");
    // The rows moved with the panel.
    harness.tap(at(1, 270) + eng::Vec2(0, 100));
    // The tap aimed 100 higher to hit the moved button: 1.2 + 1 = 2.2, capped at 2.
    EXPECT_EQ(shown(1), "2.00");
}

TEST_F(ParamLayerTest, CloseRemovesTheHostOnTheNextStep) {
    // Holds a reference of its own, so that the host can still be asked for its parent after it
    // leaves the scene.
    eng::RefPtr<eng::Node> keep(host);
    harness.tap({1086, 590});
    harness.step(2);
    EXPECT_EQ(host->getParent(), nullptr);
}

}  // namespace
