#pragma once
// Base of the pop-up dialogs: a layout-built layer that claims every touch, darkens what lies
// beneath with a mask in its parent (z 1000), pops in with a stepped scale, centres its design
// rectangle on the screen, closes on a tap outside that rectangle and pops out before it is
// removed. Hiding the dialog hides its mask too.
#include <string>

#include "engine/base/Ref.h"
#include "engine/nodes/Layer.h"
#include "ui/TovaEditorBaseLayer.h"

class KRBaseDlg : public TovaEditorBaseLayer {
public:
    static constexpr int kMaskZOrder = 1000;

    explicit KRBaseDlg(const std::string& layoutName);
    ~KRBaseDlg() override;

    // Builds the layout, plays the dialog-open sound, centres on the next action step and runs
    // the entrance.
    bool init() override;
    void setVisible(bool visible) override;

    // Mask in, scale in (0.05 s steps, ending at 1.16).
    virtual void enterAction();
    // Puts the centre of the design rectangle at the screen centre, and the scale pivot with it.
    virtual void setPositionAndAnchor();
    void clickOutPanel() override;

    eng::LayerColor* getMask() const { return mask.get(); }

protected:
    // How a closing dialog leaves: mask out, scale out, then removal.
    void leaveScreen() override;

    // Held for the dialog's whole life, so that a late close() or setVisible() never reaches a
    // mask its parent has already dropped.
    eng::RefPtr<eng::LayerColor> mask;
};
