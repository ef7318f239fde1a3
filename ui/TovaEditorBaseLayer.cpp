/*
 * Builds a screen from layout rows and then routes touches, button presses and closing to
 * overridable hooks. Building goes in two passes, first the sub-layer nodes and then the elements
 * placed in them, and each element with a key is entered in the registry of its kind. The button
 * registry is also the hit-test list, so touch handling depends on what the build registered. A
 * touch is resolved to a button, to the layer itself (its panel) or to null (outside), and this
 * one pointer drives all press, cancel and click decisions. While updates run, sub-layers scroll
 * or turn and their elements wrap around.
 */
#include "ui/TovaEditorBaseLayer.h"

#include <cfloat>
#include <cmath>

#include "engine/actions/InstantActions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventListener.h"
#include "ui/AdapterPos.h"
#include "ui/TovaEditorConfig.h"
#include "ui/UnitType.h"

namespace {

// Created on first use, so it is ready even when called during static initialisation; one observer
// serves all layers.
TovaEditorBaseLayer::MissingKeyObserver& missingKeyObserver() {
    static TovaEditorBaseLayer::MissingKeyObserver observer;
    return observer;
}

// Sub-layer numbers index a list; content beyond this is taken as broken rather than allocated.
constexpr int kMaxSubLayer = 1024;

// Touches that travel this far (squared, in points) become drags.
constexpr float kDragDistanceSquared = 400.f;

// Masking wraps rather than clamps: 256 becomes 0 and -1 becomes 255.
eng::Color3B colorOf(const EditorData& row) {
    return eng::Color3B(uint8_t(row.red & 0xff), uint8_t(row.green & 0xff), uint8_t(row.blue & 0xff));
}

template <class T>
T* lookup(const std::map<std::string, eng::RefPtr<T>>& map, const std::string& key) {
    // find() rather than operator[], which would insert an empty entry for an unknown key. The
    // result is borrowed; the map keeps its reference.
    auto it = map.find(key);
    return it != map.end() ? it->second.get() : nullptr;
}

// A node with a key, registered unless the key is empty or taken (then logged).
template <class Map, class T>
void registerKeyed(Map& map, T* node, const std::string& key, const char* duplicateFormat) {
    if (!node || key.empty()) return;
    // emplace() leaves an existing entry alone, so the first node keeps the key. The later one
    // stays on screen but can't be found by key.
    if (!map.emplace(key, node).second) eng::log(duplicateFormat, key.c_str());
}

}  // namespace

void TovaEditorBaseLayer::setMissingKeyObserver(MissingKeyObserver observer) {
    missingKeyObserver() = std::move(observer);
}

TovaEditorBaseLayer::TovaEditorBaseLayer(const std::string& name, TovaSwallow mode)
    : winSize(eng::Director::instance().getWinSize()), layoutName(name), swallow(mode) {}

TovaEditorBaseLayer::~TovaEditorBaseLayer() = default;

TovaEditorBaseLayer* TovaEditorBaseLayer::create(const std::string& layoutName) {
    auto* layer = new TovaEditorBaseLayer(layoutName, PassThrough);
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    // Balances the new above; after a failed init() nobody else is to receive the layer.
    layer->release();
    return nullptr;
}

bool TovaEditorBaseLayer::init() {
    if (!eng::Layer::init()) return false;
    TovaEditorConfig* config = TovaEditorConfig::getInstance();
    const EditorDesc& layoutDesc = config->getDescByName(layoutName);
    const std::vector<EditorData>& rows = config->getDataByName(layoutName);
    // The plan is matched to these very rows by index, so both must come from the same lookup.
    buildFromPlan(layoutDesc, rows, config->getPlanFor(layoutName, rows));
    initOneByOneTouch();
    return true;
}

// ---- Building ----

void TovaEditorBaseLayer::initWithUIEditor(const EditorDesc& layoutDesc, const std::vector<EditorData>& rows) {
    buildFromPlan(layoutDesc, rows, LayoutPlan::of(rows));
}

void TovaEditorBaseLayer::buildFromPlan(const EditorDesc& layoutDesc, const std::vector<EditorData>& rows,
                                        const LayoutPlan& plan) {
    // Stored before the passes, which read the ring settings and the design size from it; the
    // elements in turn need the sub-layer nodes to exist.
    desc = layoutDesc;
    buildSubLayers(rows, plan);
    buildElements(rows, plan);
}

void TovaEditorBaseLayer::buildSubLayers(const std::vector<EditorData>& rows, const LayoutPlan& plan) {
    for (size_t r = 0; r < rows.size(); ++r) {
        const EditorData& row = rows[r];
        if (!plan.rows[r].subLayer) continue;
        if (row.layer < 0 || row.layer > kMaxSubLayer) {
            eng::log("%s: sub-layer number %d out of range, skipped", layoutName.c_str(), row.layer);
            continue;
        }
        eng::Node* node = eng::Node::create();
        if (desc.sphere) node->setPosition(desc.circleX * winSize.width, desc.circleY);
        // The tag carries the sub-layer number, by which buildElements() matches rows to this
        // node.
        node->setTag(row.layer);
        addChild(node, row.zorder);
        // Numbers may have gaps: rows 0 and 2 give three entries, with shows[1] left without a
        // node. That is why loops over shows test the node first.
        if (shows.size() < size_t(row.layer) + 1) shows.resize(size_t(row.layer) + 1);
        EditorShow& show = shows[size_t(row.layer)];
        // When two rows carry the same number, the later one takes the entry and receives the
        // elements; the earlier node remains a child.
        show.node = node;
        show.speed = row.speed;
        show.key = row.key;
    }
}

void TovaEditorBaseLayer::buildElements(const std::vector<EditorData>& rows, const LayoutPlan& plan) {
    // Layouts hold a few sub-layers and rows: a pass over the rows for each sub-layer, with
    // nothing to allocate, beats grouping them first.
    for (size_t i = 0; i < shows.size(); ++i) {
        EditorShow& show = shows[i];
        if (!show.node) {
            eng::log("%s: no sub-layer %d, skipped", layoutName.c_str(), int(i));
            continue;
        }
        const int number = show.node->getTag();
        size_t count = 0;
        // Each comparison adds 0 or 1, giving the number of element rows for this sub-layer, so
        // that both lists grow at most once.
        for (size_t r = 0; r < rows.size(); ++r) count += rows[r].layer == number && !plan.rows[r].subLayer;
        show.node->reserveChildren(show.node->getChildrenCount() + count);
        show.elements.reserve(show.elements.size() + count);
        for (size_t r = 0; r < rows.size(); ++r) {
            const EditorData& row = rows[r];
            if (row.layer != number || plan.rows[r].subLayer) continue;
            eng::Node* element = createElement(row, plan.rows[r].kind);
            // A missing frame, armature or font, or a kind not built from rows, costs only this
            // element and not the layout.
            if (!element) continue;
            element->setPosition(getAdapterPositionHelper(row.adapter, row.posx, row.posy,
                                                          eng::Size(desc.width, desc.height), winSize));
            element->setLocalZOrder(row.zorder);
            element->setScale(row.scale);
            element->setOpacity(uint8_t(row.opacity & 0xff));
            element->setRotation(row.rotate);
            show.node->addChild(element);
            show.elements.emplace_back(element);
        }
    }
    // Builds nothing: rows that matched no sub-layer above were passed over silently, and are
    // reported here.
    for (size_t r = 0; r < rows.size(); ++r) {
        const EditorData& row = rows[r];
        if (plan.rows[r].subLayer) continue;
        // Sub-layer N is shows[N].
        const bool placed = row.layer >= 0 && size_t(row.layer) < shows.size() && shows[size_t(row.layer)].node;
        if (!placed)
            eng::log("%s: row \"%s\" names missing sub-layer %d, skipped", layoutName.c_str(), row.key.c_str(),
                     row.layer);
    }
}

eng::Node* TovaEditorBaseLayer::createElement(const EditorData& row, UnitType kind) {
    // There is no default case, so a compiler can point out a newly added kind; the return below
    // covers values outside the enum.
    switch (kind) {
        case UnitTypePng:
        case UnitTypeBtn: return createSprite(row, kind == UnitTypeBtn);
        case UnitType9Sprite: return create9Sprite(row);
        case UnitTypeArmature: return createArmature(row);
        case UnitTypeFontBM: return createLabel(UnitTypeFontBM, row);
        case UnitTypeFontTTF: return createLabel(UnitTypeFontTTF, row);
        case UnitTypeXiaoguotu:
        case UnitTypeParticle: return nullptr;  // not built from rows
    }
    return nullptr;
}

// For callers that have a row but no plan: the kind is read from the keyword here.
eng::Sprite* TovaEditorBaseLayer::createSprite(const EditorData& row) { return createSprite(row, row.type == "btn"); }

eng::Sprite* TovaEditorBaseLayer::createSprite(const EditorData& row, bool button) {
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(row.fullpath);
    if (!sprite) return nullptr;
    sprite->setFlippedX(row.flipx != 0);
    sprite->setFlippedY(row.flipy != 0);
    // A button is entered only among the buttons, so getSpriteByKey() does not find it.
    if (button) addBtn(sprite, row.key);
    else addSprite(sprite, row.key);
    return sprite;
}

eng::NinePatchSprite* TovaEditorBaseLayer::create9Sprite(const EditorData& row) {
    eng::NinePatchSprite* sprite = eng::NinePatchSprite::createWithSpriteFrameName(row.fullpath);
    if (!sprite) return nullptr;
    sprite->setContentSize(eng::Size(float(row.width), float(row.height)));
    add9Sprite(sprite, row.key);
    return sprite;
}

eng::Armature* TovaEditorBaseLayer::createArmature(const EditorData& row) {
    eng::Armature* armature = eng::Armature::create(row.fullpath);
    if (!armature) return nullptr;
    // Called before play(), so that an override can attach its handlers before the animation
    // starts.
    setAramtureEvent(armature);
    armature->getAnimation()->play(row.name, -1, -1);
    addArmature(armature, row.key);
    return armature;
}

eng::Label* TovaEditorBaseLayer::createLabel(int kind, const EditorData& row) {
    eng::Label* label = nullptr;
    if (kind == UnitTypeFontBM) {
        // The row's font size is not used for bitmap fonts.
        label = eng::Label::createWithBMFont(row.fullpath, row.value, eng::TextHAlignment::Left, 0.f);
    } else if (row.fullpath.find("system.ttf") != std::string::npos ||
               row.fullpath.find("systemBold.ttf") != std::string::npos) {
        // The path only selects this branch and is not passed on. The test finds the name anywhere
        // in the path, so a folder in front of it makes no difference.
        label = eng::Label::createWithSystemFont(row.value, "xxx", float(row.extension), eng::Size(),
                                                 eng::TextHAlignment::Left, eng::TextVAlignment::Top);
    } else {
        label = eng::Label::createWithTTF(row.value, row.fullpath, float(row.extension), eng::Size(),
                                          eng::TextHAlignment::Left, eng::TextVAlignment::Top);
    }
    if (!label) return nullptr;
    // Code 4 gives (0.5, 0.5); code 3 gives (0, 0.5), so a label whose text changes grows to the
    // right from a fixed left edge.
    label->setAnchorPoint(getAnchorPointByAdapterPos(row.anchor));
    label->setColor(colorOf(row));
    addLabel(label, row.key);
    return label;
}

// ---- Registries ----

void TovaEditorBaseLayer::addArmature(eng::Armature* node, const std::string& key) {
    registerKeyed(armatures, node, key, "multi Armature : %s");
}

void TovaEditorBaseLayer::addLabel(eng::Label* node, const std::string& key) {
    registerKeyed(labels, node, key, "multi Label : %s");
}

void TovaEditorBaseLayer::addSprite(eng::Sprite* node, const std::string& key) {
    registerKeyed(sprites, node, key, "multi Sprite : %s");
}

void TovaEditorBaseLayer::add9Sprite(eng::NinePatchSprite* node, const std::string& key) {
    registerKeyed(sprites9, node, key, "multi 9Sprite : %s");
}

void TovaEditorBaseLayer::addBtn(eng::Sprite* node, const std::string& key) {
    if (!node) return;
    // The name links a press to its handler: clickBtnEnd() looks it up in buttonHandlers.
    node->setName(key);
    // Unlike the other registries this one accepts an empty key, since a button outside the map is
    // never hit. For the same reason a second button with a taken key is drawn but does not react.
    if (!buttons.emplace(key, node).second) eng::log("multi btn : %s", key.c_str());
}

void TovaEditorBaseLayer::addParticle(eng::ParticleSystem* node, const std::string& key) {
    registerKeyed(particles, node, key, "multi Particle : %s");
}

void TovaEditorBaseLayer::reportMissing(const char* registry, const std::string& key) const {
    // Without an observer a missing key goes unreported; the getter returns null either way.
    if (missingKeyObserver()) missingKeyObserver()(layoutName, registry, key);
}

eng::Armature* TovaEditorBaseLayer::getArmatureByKey(const std::string& key) const {
    eng::Armature* node = lookup(armatures, key);
    if (!node) reportMissing("armature", key);
    return node;
}

eng::Label* TovaEditorBaseLayer::getLabelByKey(const std::string& key) const {
    eng::Label* node = lookup(labels, key);
    if (!node) reportMissing("label", key);
    return node;
}

eng::Sprite* TovaEditorBaseLayer::getSpriteByKey(const std::string& key) const {
    eng::Sprite* node = lookup(sprites, key);
    if (!node) reportMissing("sprite", key);
    return node;
}

eng::NinePatchSprite* TovaEditorBaseLayer::get9SpriteByKey(const std::string& key) const {
    eng::NinePatchSprite* node = lookup(sprites9, key);
    if (!node) reportMissing("9sprite", key);
    return node;
}

eng::Sprite* TovaEditorBaseLayer::getBtnByKey(const std::string& key) const {
    eng::Sprite* node = lookup(buttons, key);
    if (!node) reportMissing("btn", key);
    return node;
}

eng::ParticleSystem* TovaEditorBaseLayer::getParticleByKey(const std::string& key) const {
    eng::ParticleSystem* node = lookup(particles, key);
    if (!node) reportMissing("particle", key);
    return node;
}

eng::Node* TovaEditorBaseLayer::getLayerByKey(const std::string& key) const {
    // A linear search in number order: if two sub-layers share a key, the lower number is
    // returned.
    for (const EditorShow& show : shows)
        if (show.node && show.key == key) return show.node.get();
    reportMissing("layer", key);
    return nullptr;
}

namespace {

template <class Registry>
const std::string* findKey(const Registry& registry, const eng::Node* node) {
    // The maps are sorted by key, so finding a node means walking them. The returned pointer
    // refers to the key inside the map and holds as long as that entry does.
    for (const auto& [key, registered] : registry)
        if (registered.get() == node) return &key;
    return nullptr;
}

}  // namespace

std::string TovaEditorBaseLayer::keyOf(const eng::Node* node) const {
    // The order decides for a node found in more than one registry: its button key comes first. An
    // unregistered node gives an empty string, as does a button registered with an empty key.
    for (const std::string* key : {findKey(buttons, node), findKey(labels, node), findKey(sprites, node),
                                   findKey(sprites9, node), findKey(armatures, node), findKey(particles, node)})
        if (key) return *key;
    return {};
}

bool TovaEditorBaseLayer::isButton(const eng::Node* node) const { return findKey(buttons, node) != nullptr; }

// ---- Hooks ----

void TovaEditorBaseLayer::setAramtureEvent(eng::Armature*) {}
void TovaEditorBaseLayer::receiveMsgFromChild(TovaEditorBaseLayer*, int) {}
void TovaEditorBaseLayer::clickBtnBegan(eng::Node*) {}
void TovaEditorBaseLayer::clickBtnCancelled(eng::Node*) {}
void TovaEditorBaseLayer::clickInPanel() {}
void TovaEditorBaseLayer::clickOutPanel() {}
// These four follow a touch: stopMove() when a new one lands, checkIsInMoveArea() once its target
// is known, moveOffset() for each step of a drag and moveEnd() with the last step on release.
void TovaEditorBaseLayer::stopMove() {}
void TovaEditorBaseLayer::moveOffset(eng::Vec2) {}
void TovaEditorBaseLayer::moveEnd(eng::Vec2) {}
void TovaEditorBaseLayer::checkIsInMoveArea(eng::Vec2) {}
void TovaEditorBaseLayer::willClose() {}

// ---- Buttons and closing ----

void TovaEditorBaseLayer::onButton(const std::string& key, ButtonHandler handler) {
    // Registering a key again replaces its handler.
    buttonHandlers[key] = std::move(handler);
}

void TovaEditorBaseLayer::clickBtnEnd(eng::Node* button) {
    // clickBtn() tests takesButtons() too; testing it here covers direct calls.
    if (!button || !takesButtons()) return;
    auto it = buttonHandlers.find(button->getName());
    if (it == buttonHandlers.end() || !it->second) return;
    // A copy: the handler may register its key again.
    const ButtonHandler handler = it->second;
    handler();
}

void TovaEditorBaseLayer::close() {
    if (closing) return;
    // Set before the hooks run, so a close() called from willClose() or during the exit animation
    // returns at once.
    closing = true;
    willClose();
    leaveScreen();
}

void TovaEditorBaseLayer::leaveScreen() {
    // Off any parent there is nothing to remove from; the action, never run off the screen,
    // would only keep the layer alive.
    if (!getParent()) return;
    // Removal waits for an action step, so the code that called close() finishes while the layer
    // is still in the tree.
    runAction(eng::CallFunc::create([this] { closeHandle(); }));
}

void TovaEditorBaseLayer::closeHandle() { removeFromParent(); }

void TovaEditorBaseLayer::sendMsgToParent(int message) {
    // Only the direct parent is asked; if it is no layer of this family, or there is none, the
    // message is dropped.
    if (auto* parent = dynamic_cast<TovaEditorBaseLayer*>(getParent())) parent->receiveMsgFromChild(this, message);
}

// ---- Touches ----

void TovaEditorBaseLayer::initOneByOneTouch() {
    auto* listener = eng::EventListenerTouchOneByOne::create();
    // Swallowing affects only touches that onTouchBegan() claims, so SwallowOnHit and
    // SwallowOnButton still let their misses through.
    listener->setSwallowTouches(swallow != PassThrough);
    // Each handler keeps the layer alive for its own duration: a hook may take the layer out of
    // the tree.
    listener->onTouchBegan = [this](eng::Touch* t) {
        eng::RefPtr<TovaEditorBaseLayer> keep(this);
        return onTouchBegan(t);
    };
    listener->onTouchMoved = [this](eng::Touch* t) {
        eng::RefPtr<TovaEditorBaseLayer> keep(this);
        onTouchMoved(t);
    };
    listener->onTouchEnded = [this](eng::Touch* t) {
        eng::RefPtr<TovaEditorBaseLayer> keep(this);
        onTouchEnded(t);
    };
    listener->onTouchCancelled = [this](eng::Touch* t) {
        eng::RefPtr<TovaEditorBaseLayer> keep(this);
        onTouchCancelled(t);
    };
    eng::Director::instance().eventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
    touchListener_ = listener;
    // A layer that claims every touch is modal: the back key does to it what a tap outside its
    // panel does (a dialog closes), and nothing beneath it hears the key.
    if (swallow == SwallowAll) {
        eng::Director::instance().eventDispatcher().addEventListenerWithSceneGraphPriority(
            eng::EventListenerBackKey::create([this] {
                // A hidden modal layer leaves the key to whatever lies beneath it.
                if (!isVisible()) return false;
                eng::RefPtr<TovaEditorBaseLayer> keep(this);
                setUnSelectBtn();
                stopMove();
                // Null with Ended is how clickBtn() is told of a tap outside the panel. The press
                // and any movement are ended first, as a new touch would do.
                clickBtn(eng::TouchPhase::Ended, nullptr);
                return true;
            }),
            this);
    }
}

eng::Node* TovaEditorBaseLayer::clickBtnCheckHelper(eng::Vec2 point) {
    // Buttons are tried in key order, not drawing order: where two overlap, the one whose key
    // sorts first wins. Visibility is tested on the button and its direct parent, no further up.
    for (const auto& [key, button] : buttons) {
        eng::Node* parent = button->getParent();
        if (!parent || !button->isVisible() || !parent->isVisible()) continue;
        // The bounding box is in the parent's coordinates, so the point is converted to those and
        // not to the button's own.
        if (button->getBoundingBox().containsPoint(parent->convertToNodeSpace(point))) return button.get();
    }
    // A rectangle without area (a layout that failed to load) holds no point, not even its corner.
    const eng::Rect panel(0, 0, desc.width, desc.height);
    // Converting into the layer's own space makes the panel follow its position and scale. Buttons
    // were tried before, so a button on the panel is never taken for the panel.
    if (desc.width > 0.f && desc.height > 0.f && panel.containsPoint(convertToNodeSpace(point))) return this;
    return nullptr;
}

void TovaEditorBaseLayer::setUnSelectBtn() {
    // With nothing selected, or only the panel, this calls no hook.
    clickBtn(eng::TouchPhase::Cancelled, selectedBtn);
    selectedBtn = nullptr;
}

void TovaEditorBaseLayer::clickBtn(eng::TouchPhase phase, eng::Node* node) {
    // The layer itself stands for its panel, which has no began or cancelled hook; only real
    // buttons do.
    const bool isButton = node && node != this;
    switch (phase) {
        case eng::TouchPhase::Ended:
            if (!node) clickOutPanel();
            else if (node == this) clickInPanel();
            else if (takesButtons()) clickBtnEnd(node);
            break;
        case eng::TouchPhase::Began:
            if (isButton && takesButtons()) clickBtnBegan(node);
            break;
        case eng::TouchPhase::Cancelled:
            if (isButton && takesButtons()) clickBtnCancelled(node);
            break;
        case eng::TouchPhase::Moved: break;
    }
}

bool TovaEditorBaseLayer::onTouchBegan(eng::Touch* touch) {
    if (!isVisible()) return false;
    const eng::Vec2 point = touch->getLocation();
    // A drag or a cancelled touch leaves selectedBtn set after its cancel hook, so that hook can
    // run once more here; overrides of clickBtnCancelled() must bear a repeat.
    setUnSelectBtn();
    stopMove();
    touchStart = point;
    touchLast = point;
    moved = false;
    dragging = false;
    selectedBtn = clickBtnCheckHelper(point);
    clickBtn(eng::TouchPhase::Began, selectedBtn);
    checkIsInMoveArea(point);
    // A claimed touch also gets its move and end events. PassThrough therefore claims a hit as
    // SwallowOnHit does, and differs only in that the listener lets the touch go on to others.
    switch (swallow) {
        case SwallowAll: return true;
        case SwallowOnHit:
        case PassThrough: return selectedBtn != nullptr;
        case SwallowOnButton: return selectedBtn != nullptr && selectedBtn != this;
    }
    return false;
}

void TovaEditorBaseLayer::onTouchMoved(eng::Touch* touch) {
    const eng::Vec2 point = touch->getLocation();
    if (!moved) {
        // Compared squared, which saves the root: a move of (12, 16) gives 144 + 256 = 400, just
        // enough for a drag. Smaller jitters leave the press alive.
        if ((point - touchStart).lengthSquared() < kDragDistanceSquared) return;
        moved = true;
        dragging = true;
        clickBtn(eng::TouchPhase::Cancelled, selectedBtn);  // a drag cancels the press
    }
    if (dragging && canMove) {
        // touchLast still holds the start point on the first step, so that step includes the
        // distance travelled before the drag was recognised and the content catches up with the
        // finger.
        lastDelta = point - touchLast;
        moveOffset(lastDelta);
        touchLast = point;
    }
}

void TovaEditorBaseLayer::onTouchEnded(eng::Touch* touch) {
    // The press was cancelled when the drag began, so releasing over a button doesn't click it.
    if (dragging) {
        if (canMove) moveEnd(lastDelta);
        return;
    }
    eng::Node* pressed = selectedBtn;
    eng::Node* hit = clickBtnCheckHelper(touch->getLocation());
    // Cleared before the hooks run, so that a handler which ends up in setUnSelectBtn() does not
    // cancel the press being finished.
    selectedBtn = nullptr;
    // A click needs press and release on the same target. Null equals null, so in SwallowAll mode
    // a tap that starts and ends outside reaches clickOutPanel(), while a press on a button
    // released elsewhere is cancelled.
    clickBtn(hit == pressed ? eng::TouchPhase::Ended : eng::TouchPhase::Cancelled, pressed);
}

void TovaEditorBaseLayer::onTouchCancelled(eng::Touch*) {
    // In a drag the cancel has already been sent.
    if (!dragging && selectedBtn) clickBtn(eng::TouchPhase::Cancelled, selectedBtn);
}

// ---- Per-frame update ----

void TovaEditorBaseLayer::update(float dt) {
    if (desc.sphere) turnSubLayers(dt);
    else scrollSubLayers(dt);
}

void TovaEditorBaseLayer::scrollSubLayers(float dt) {
    for (EditorShow& show : shows) {
        if (!show.node) continue;
        // A speed of 60 with a factor of 1 moves the sub-layer 30 points in half a second; a
        // negative speed scrolls left.
        show.node->setPositionX(show.node->getPositionX() + dt * show.speed * speedFactor);
    }
    const float left = getPositionX();
    const float right = left + desc.width;
    for (EditorShow& show : shows) {
        if (!show.node) continue;
        // Taken after the sub-layer has moved, so that the edge tests see this frame's positions.
        const eng::Affine toWorld = show.node->getNodeToWorldTransform();
        for (const auto& element : show.elements) {
            const float ax = element->getAnchorPoint().x;
            const float w = element->getContentSize().width;
            const float wx = toWorld.apply(element->getPosition()).x;
            // An element wraps once it is wholly outside. With left 0, a design width of 1000, w
            // 100 and anchor 0.5, one at x -51 ends at -1 and moves by 1100 to 1049. It then
            // starts at 999, inside the right edge, so the second test won't send it back. The
            // figures assume an unscaled sub-layer.
            if (wx + (1.f - ax) * w < left) element->setPositionX(element->getPositionX() + desc.width + w);
            else if (wx - ax * w > right) element->setPositionX(element->getPositionX() - (desc.width + w));
        }
    }
}

void TovaEditorBaseLayer::turnSubLayers(float dt) {
    for (EditorShow& show : shows) {
        if (!show.node) continue;
        // Speed counts as degrees per second here.
        show.node->setRotation(show.node->getRotation() + dt * show.speed * speedFactor);
    }
    const float beginRadians = desc.rotationBegin * eng::kPi / 180.f;
    // The sign is turned because the angle below grows clockwise from straight up, while a
    // positive rotation of a point runs counter-clockwise. With begin -60 and end 60 this is -120
    // degrees, which takes an element at -61 to 59.
    const float wrapRadians = eng::degToRad(-(desc.rotationEnd - desc.rotationBegin));
    const eng::Vec2 up(0.f, 1.f);
    for (EditorShow& show : shows) {
        if (!show.node) continue;
        const eng::Affine toWorld = show.node->getNodeToWorldTransform();
        const eng::Vec2 origin = toWorld.apply(eng::Vec2());
        for (const auto& element : show.elements) {
            const eng::Vec2 v = toWorld.apply(element->getPosition()) - origin;
            float angle = 0.f;
            // An element on the centre has no direction, and normalising its zero vector would be
            // meaningless; it keeps angle 0, and turning it about the centre would not move it
            // anyway.
            if (v.length() >= FLT_EPSILON) {
                const eng::Vec2 a = v.normalized();
                // For a unit vector this is atan2(x, y): 0 straight up, 90 degrees to the right,
                // -90 to the left. Results lie between -180 and 180 degrees, so the begin angle
                // has to be given in that range.
                angle = std::atan2(a.cross(up), a.dot(up));
            }
            // Only the begin side is tested, so elements wrap when turning counter-clockwise. The
            // turn is made about the sub-layer's own origin, which keeps the distance from the
            // centre.
            if (angle < beginRadians) element->setPosition(element->getPosition().rotatedAbout(eng::Vec2(), wrapRadians));
        }
    }
}
