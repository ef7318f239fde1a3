#pragma once
// A layer built from a layout file: sub-layers and their elements (pictures, buttons,
// nine-patches, armatures, labels) registered under their keys, raw touches turned into button
// presses, panel taps and drags, and a per-frame update that scrolls the sub-layers sideways
// with wrap-around or turns them about a centre (for backdrops).
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/armature/Armature.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/NinePatchSprite.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "ui/EditorData.h"
#include "ui/EditorDesc.h"
#include "ui/EditorShow.h"
#include "ui/LayoutPlan.h"
#include "ui/TovaSwallow.h"

namespace eng {
class EventListenerTouchOneByOne;
}  // namespace eng

class TovaEditorBaseLayer : public eng::Layer {
public:
    // Told of every lookup by key that finds nothing: the layout, the registry ("armature",
    // "label", "sprite", "9sprite", "btn", "particle", "layer") and the key. Content checks use
    // it to find keys a screen asks for that its layout lacks.
    using MissingKeyObserver =
        std::function<void(const std::string& layoutName, const char* registry, const std::string& key)>;
    static void setMissingKeyObserver(MissingKeyObserver observer);

    // Records the screen size, the layout name and the touch mode; builds nothing yet.
    TovaEditorBaseLayer(const std::string& layoutName, TovaSwallow swallow);
    ~TovaEditorBaseLayer() override;

    // A layer of `layoutName` in mode PassThrough, initialised and autoreleased; null on failure.
    static TovaEditorBaseLayer* create(const std::string& layoutName);

    // Builds the layout from the store, then registers the touch listener.
    bool init() override;
    void initWithUIEditor(const EditorDesc& desc, const std::vector<EditorData>& rows);
    void initOneByOneTouch();

    // Hooks for screens. close(), clickBtn() and clickBtnEnd() do something here.
    virtual void setAramtureEvent(eng::Armature* armature);
    virtual void receiveMsgFromChild(TovaEditorBaseLayer* child, int message);
    // Closes the layer once: it becomes closing (isClosing()), then willClose() and
    // leaveScreen() run. A second call does nothing.
    virtual void close();
    // Routes a touch phase to the hooks below; while the layer takes no buttons
    // (takesButtons()), no phase of a button reaches them.
    virtual void clickBtn(eng::TouchPhase phase, eng::Node* node);
    virtual void clickBtnBegan(eng::Node* button);
    // Runs the handler registered for the button's key (onButton); nothing for a key without
    // one, nor while the layer takes no buttons (also when called directly).
    virtual void clickBtnEnd(eng::Node* button);
    virtual void clickBtnCancelled(eng::Node* button);
    virtual void clickInPanel();
    virtual void clickOutPanel();
    virtual void stopMove();
    virtual void moveOffset(eng::Vec2 delta);
    virtual void moveEnd(eng::Vec2 lastDelta);
    virtual void checkIsInMoveArea(eng::Vec2 point);

    // What a completed press on the button with `key` does (its name is its key). Registering a
    // key again replaces its handler, as a derived layer overrides what its base registered.
    using ButtonHandler = std::function<void()>;
    void onButton(const std::string& key, ButtonHandler handler);
    bool hasButtonHandler(const std::string& key) const { return buttonHandlers.count(key) != 0; }

    // Set by the first close(), for good.
    bool isClosing() const { return closing; }
    // Whether presses reach the button hooks: not while closing. A layer may refuse them for
    // longer (a dialog awaiting an answer).
    virtual bool takesButtons() const { return !closing; }

    // One-by-one touch handlers bound to the listener.
    virtual bool onTouchBegan(eng::Touch* touch);
    virtual void onTouchMoved(eng::Touch* touch);
    virtual void onTouchEnded(eng::Touch* touch);
    virtual void onTouchCancelled(eng::Touch* touch);

    // Scrolls or turns the sub-layers; runs only while the owner has scheduled it.
    void update(float dt) override;

    // Lookups: the registered node, or null.
    eng::Armature* getArmatureByKey(const std::string& key) const;
    eng::Label* getLabelByKey(const std::string& key) const;
    eng::Sprite* getSpriteByKey(const std::string& key) const;  // pictures, not buttons
    eng::NinePatchSprite* get9SpriteByKey(const std::string& key) const;
    eng::Sprite* getBtnByKey(const std::string& key) const;
    eng::ParticleSystem* getParticleByKey(const std::string& key) const;
    // The first sub-layer in number order with this key.
    eng::Node* getLayerByKey(const std::string& key) const;
    // The key `node` is registered under in any registry (empty when it is in none), and whether
    // it is one of the buttons.
    std::string keyOf(const eng::Node* node) const;
    bool isButton(const eng::Node* node) const;

    // Registration (also for nodes a screen makes itself). An empty key is not registered,
    // except for buttons, whose key also becomes the node's name. A taken key stays with its
    // first node and is logged.
    void addArmature(eng::Armature* node, const std::string& key);
    void addLabel(eng::Label* node, const std::string& key);
    void addSprite(eng::Sprite* node, const std::string& key);
    void add9Sprite(eng::NinePatchSprite* node, const std::string& key);
    void addBtn(eng::Sprite* node, const std::string& key);
    void addParticle(eng::ParticleSystem* node, const std::string& key);

    // Element factories for one row; null when the resource cannot be made.
    eng::Sprite* createSprite(const EditorData& row);
    eng::NinePatchSprite* create9Sprite(const EditorData& row);
    eng::Armature* createArmature(const EditorData& row);
    eng::Label* createLabel(int kind, const EditorData& row);

    // The button under `point` (screen coordinates; first in key order), this layer when the
    // point is inside the design rectangle, or null.
    eng::Node* clickBtnCheckHelper(eng::Vec2 point);
    // Cancels the button still pressed, if any, and forgets it.
    void setUnSelectBtn();
    // Tells the parent, when it is a layout-built layer, with receiveMsgFromChild(this, message).
    void sendMsgToParent(int message);
    void closeHandle();

    const std::string& getLayoutName() const { return layoutName; }
    const EditorDesc& getDesc() const { return desc; }
    const std::vector<EditorShow>& getShows() const { return shows; }
    eng::Size getWinSize() const { return winSize; }
    TovaSwallow getSwallow() const { return swallow; }
    void setSpeedFactor(float factor) { speedFactor = factor; }
    float getSpeedFactor() const { return speedFactor; }
    eng::Node* getSelectedBtn() const { return selectedBtn; }
    void setCanMove(bool can) { canMove = can; }
    bool getCanMove() const { return canMove; }
    eng::EventListenerTouchOneByOne* getTouchListener() const { return touchListener_; }

protected:
    // Called once, by the first close(), before the layer leaves: tell the opener, stop timers.
    virtual void willClose();
    // How a closing layer leaves: here removal on the next action step, never inside the call
    // that asked (nothing to do off any parent).
    virtual void leaveScreen();

    eng::Size winSize;
    std::string layoutName;
    EditorDesc desc;
    float speedFactor = 1.f;
    std::vector<EditorShow> shows;
    std::map<std::string, eng::RefPtr<eng::Armature>> armatures;
    std::map<std::string, eng::RefPtr<eng::Label>> labels;
    std::map<std::string, eng::RefPtr<eng::Sprite>> sprites;
    std::map<std::string, eng::RefPtr<eng::NinePatchSprite>> sprites9;
    std::map<std::string, eng::RefPtr<eng::Sprite>> buttons;
    std::map<std::string, eng::RefPtr<eng::ParticleSystem>> particles;
    eng::Node* selectedBtn = nullptr;  // a button, this layer, or null
    bool moved = false;
    bool dragging = false;
    eng::Vec2 touchStart;
    eng::Vec2 touchLast;
    eng::Vec2 lastDelta;
    bool canMove = true;
    TovaSwallow swallow;

private:
    std::map<std::string, ButtonHandler> buttonHandlers;
    bool closing = false;

    void buildFromPlan(const EditorDesc& desc, const std::vector<EditorData>& rows, const LayoutPlan& plan);
    void buildSubLayers(const std::vector<EditorData>& rows, const LayoutPlan& plan);
    void buildElements(const std::vector<EditorData>& rows, const LayoutPlan& plan);
    eng::Node* createElement(const EditorData& row, UnitType kind);
    eng::Sprite* createSprite(const EditorData& row, bool button);
    void scrollSubLayers(float dt);
    void turnSubLayers(float dt);
    void reportMissing(const char* registry, const std::string& key) const;

    eng::EventListenerTouchOneByOne* touchListener_ = nullptr;  // owned by the dispatcher
};
