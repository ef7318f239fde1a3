/*
 * Shows the live parameters as rows of labels and turns a press on a step label into a new value.
 * init() builds the rows once from the values present at that moment, so a key added later gets no
 * row. A touch remembers the label it began on and acts only if it ends on that label without
 * becoming a drag. The new value goes to ParamHelper first and then to the row's value label,
 * which is never read back.
 */
#include "app/ParamLayer.h"

#include <algorithm>
#include <cstdio>

#include "app/ParamHelper.h"
#include "engine/actions/InstantActions.h"
#include "engine/director/Director.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"

namespace {

constexpr float kTextSize = 24.f;
constexpr float kButtonSize = 72.f;
// A touch that travels further than this (in points) is a drag, not a press.
constexpr float kPressSlop = 10.f;

struct StepButton {
    const char* text;
    float dx;
    bool large;
    float sign;
};
// applyStep() recognises a button by its text, so the texts here must stay distinct.
constexpr StepButton kSteps[] = {
    {"--", 180.f, true, -1.f},
    {"++", 270.f, true, +1.f},
    {"-", 360.f, false, -1.f},
    {"+", 450.f, false, +1.f},
};

std::string formatValue(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", double(value));
    return text;
}

}  // namespace

eng::Node* ParamLayer::createLayer() {
    eng::LayerColor* host = eng::LayerColor::create(eng::Color4B(0, 0, 0, 255));
    ParamLayer* panel = eng::makeAutoreleased<ParamLayer>();
    if (!host || !panel) return nullptr;
    host->addChild(panel);
    return host;
}

bool ParamLayer::init() {
    if (!eng::Layer::init()) return false;
    winSize_ = eng::Director::instance().getWinSize();
    ParamHelper* params = ParamHelper::getInstance();
    int index = 0;
    for (const auto& [id, value] : params->getValues())
        addRow(index++, id, value, params->getAdjustByKey(id).desc);

    // hitLabel() uses this label without a null check, so it has to exist before touches arrive.
    // As a child of the panel it scrolls with the rows.
    closeLabel_ = addText("Close", kTextSize, eng::Vec2(winSize_.width - 50.f, winSize_.height - 50.f),
                          eng::Vec2(0.5f, 0.5f));
    closeLabel_->setColor(eng::Color3B(255, 0, 0));

    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](eng::Touch* t) { return onTouchBegan(t); };
    listener->onTouchMoved = [this](eng::Touch* t) { onTouchMoved(t); };
    listener->onTouchEnded = [this](eng::Touch* t) { onTouchEnded(t); };
    eng::Director::instance().eventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

eng::Label* ParamLayer::addText(const std::string& text, float size, eng::Vec2 position, eng::Vec2 anchor) {
    eng::Label* label = eng::Label::createWithSystemFont(text, "", size);
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    addChild(label);
    return label;
}

// `index` must equal the row's position in valueLabels_, because the buttons keep it as their tag.
// With a height of 640, row 2 sits at y = 640 - 100 - 120 = 420.
void ParamLayer::addRow(int index, const std::string& id, float value, const std::string& desc) {
    const eng::Vec2 origin(200.f, winSize_.height - 100.f - 60.f * float(index));
    addText(id, kTextSize, origin, eng::Vec2(1.f, 0.5f));
    valueLabels_.push_back(addText(formatValue(value), kTextSize, origin + eng::Vec2(90.f, 0.f), eng::Vec2(0.5f, 0.5f)));
    for (const StepButton& step : kSteps) {
        eng::Label* button = addText(step.text, kButtonSize, origin + eng::Vec2(step.dx, 0.f), eng::Vec2(0.5f, 0.5f));
        button->setName(id);
        button->setTag(index);
        buttons_.push_back(button);
    }
    addText(desc, kTextSize, origin + eng::Vec2(540.f, 0.f), eng::Vec2(0.f, 0.5f));
}

// The upper bound is applied first, so `min` wins if the bounds cross. With bounds 0 to 12, 5 + 10
// gives 12 and 1 - 3 gives 0.
float ParamLayer::steppedValue(float value, float step, float min, float max) {
    const float v = std::min(value + step, max);
    return v <= min ? min : v;
}

// Rejects null, a tag that is no row, and a label whose text is not a step. The old value comes
// from the table, so changes made since the label was drawn count.
bool ParamLayer::applyStep(eng::Label* button) {
    if (!button || button->getTag() < 0 || size_t(button->getTag()) >= valueLabels_.size()) return false;
    const StepButton* kind = nullptr;
    for (const StepButton& step : kSteps)
        if (button->getString() == step.text) kind = &step;
    if (!kind) return false;
    ParamHelper* params = ParamHelper::getInstance();
    const std::string& id = button->getName();
    const ParameAdjust& adjust = params->getAdjustByKey(id);
    const float step = kind->sign * (kind->large ? adjust.larger : adjust.smaller);
    const float value = steppedValue(params->getValueByKey(id), step, adjust.min, adjust.max);
    params->setValueByKey(id, value);
    valueLabels_[size_t(button->getTag())]->setString(formatValue(value));
    return true;
}

// Child boxes are in panel coordinates, so the point is converted first and hits stay right after
// scrolling. Where boxes overlap, "Close" wins, then the button created first.
eng::Label* ParamLayer::hitLabel(eng::Vec2 point) const {
    const eng::Vec2 local = convertToNodeSpace(point);
    if (closeLabel_->getBoundingBox().containsPoint(local)) return closeLabel_;
    for (eng::Label* button : buttons_)
        if (button->getBoundingBox().containsPoint(local)) return button;
    return nullptr;
}

bool ParamLayer::onTouchBegan(eng::Touch* touch) {
    pressed_ = hitLabel(touch->getLocation());
    dragged_ = false;
    // Accepting a touch that hit nothing lets a drag start on an empty spot.
    return true;
}

void ParamLayer::onTouchMoved(eng::Touch* touch) {
    setPositionY(getPositionY() + touch->getDelta().y);
    // The flag stays set for the rest of the touch, so moving back to the start does not make it a
    // press again. Sideways travel counts too, though only y scrolls.
    if ((touch->getLocation() - touch->getStartLocation()).length() > kPressSlop) dragged_ = true;
}

void ParamLayer::onTouchEnded(eng::Touch* touch) {
    eng::Label* pressed = pressed_;
    pressed_ = nullptr;
    if (dragged_ || !pressed || hitLabel(touch->getLocation()) != pressed) return;
    if (pressed == closeLabel_) {
        // Removal waits for the next action step, outside this touch.
        if (eng::Node* host = getParent()) host->runAction(eng::RemoveSelf::create());
        return;
    }
    applyStep(pressed);
}
