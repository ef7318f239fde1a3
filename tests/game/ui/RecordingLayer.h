/*
 * Test double for a layout-built layer: the overridden hooks append to four vectors and do not
 * call the base class, so a test sends touches or child messages and then compares what was
 * stored. Order is kept within a vector, not between them, and nothing clears them between steps.
 */
#pragma once
// A layout-built layer that writes down every hook call, for the touch and message tests.
#include <string>
#include <vector>

#include "ui/TovaEditorBaseLayer.h"

namespace uitest {

class RecordingLayer : public TovaEditorBaseLayer {
public:
    RecordingLayer(const std::string& layout, TovaSwallow mode) : TovaEditorBaseLayer(layout, mode) {}

    static RecordingLayer* make(const std::string& layout, TovaSwallow mode) {
        return eng::initAutoreleased(new RecordingLayer(layout, mode));
    }

    void clickBtnBegan(eng::Node* b) override { events.push_back("began " + b->getName()); }
    void clickBtnEnd(eng::Node* b) override { events.push_back("end " + b->getName()); }
    void clickBtnCancelled(eng::Node* b) override { events.push_back("cancelled " + b->getName()); }
    void clickInPanel() override { events.push_back("in panel"); }
    void clickOutPanel() override { events.push_back("out panel"); }
    void moveOffset(eng::Vec2 d) override { offsets.push_back(d); }
    void moveEnd(eng::Vec2 d) override { ends.push_back(d); }
    void receiveMsgFromChild(TovaEditorBaseLayer* child, int message) override {
        messages.emplace_back(child, message);
    }

    std::vector<std::string> events;
    std::vector<eng::Vec2> offsets;
    std::vector<eng::Vec2> ends;
    // Holds bare child pointers, so a recorded child may be dereferenced only while something else
    // keeps it alive.
    std::vector<std::pair<TovaEditorBaseLayer*, int>> messages;
};

}  // namespace uitest
