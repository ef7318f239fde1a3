#pragma once
// The one-time guide over the HUD of the very first run: it swallows every touch, so no jump is
// asked for while it is shown, until its "ok" button closes it.
#include <string>

#include "ui/TovaEditorBaseLayer.h"

class KRGuideTips : public TovaEditorBaseLayer {
public:
    static constexpr const char* kLayoutName = "GuideTips.xml";

    static KRGuideTips* create();
    KRGuideTips();

private:
    std::string okKey_ = "ok";
};
