#pragma once
// Developer panel over the parameter table: one row per live value with its id, value, four
// step buttons ("--" / "++" large step, "-" / "+" small step) and description, a "Close" label
// and vertical dragging. Changes go straight into the live values.
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Layer.h"

namespace eng {
class Touch;
}

class ParamLayer : public eng::Layer {
public:
    // The panel inside an opaque black full-screen colour layer, to be added over a screen.
    static eng::Node* createLayer();

    bool init() override;

    // Applies the button `label` (one of the four steps) to its row's value; false for any
    // other node.
    bool applyStep(eng::Label* button);
    // New value of a step: the result clamped to [min, max], `min` whenever it would not exceed it.
    static float steppedValue(float value, float step, float min, float max);

    const std::vector<eng::Label*>& getValueLabels() const { return valueLabels_; }
    const std::vector<eng::Label*>& getButtons() const { return buttons_; }
    eng::Label* getCloseLabel() const { return closeLabel_; }

private:
    void addRow(int index, const std::string& id, float value, const std::string& desc);
    eng::Label* addText(const std::string& text, float size, eng::Vec2 position, eng::Vec2 anchor);
    eng::Label* hitLabel(eng::Vec2 point) const;
    bool onTouchBegan(eng::Touch* touch);
    void onTouchMoved(eng::Touch* touch);
    void onTouchEnded(eng::Touch* touch);

    eng::Size winSize_;
    std::vector<eng::Label*> valueLabels_;  // by row; children of the panel
    std::vector<eng::Label*> buttons_;      // children of the panel
    eng::Label* closeLabel_ = nullptr;
    eng::Label* pressed_ = nullptr;         // label under the touch when it began
    bool dragged_ = false;
};
