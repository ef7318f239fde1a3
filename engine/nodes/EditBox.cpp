/*
 * Lets the user edit one line of text, with at most one box at a time holding the focus in
 * g_focused. A touch that ends inside the box calls beginEditing; from then on insertText,
 * deleteBackward and pressReturn take effect, and they do nothing otherwise. New text is filtered
 * and cut before it is stored, and refreshLabel then brings the label in line. Methods that end in
 * a delegate call update their own state first and hold a RefPtr to the box, since the delegate
 * may release it.
 */
#include "engine/nodes/EditBox.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/text/Utf8.h"
#include "engine/textures/FrameUV.h"
#include "engine/textures/SpriteFrameCache.h"

namespace eng {

namespace {

// A plain pointer that does not keep the box alive, so the destructor clears it as well as every
// path that ends editing.
EditBox* g_focused = nullptr;
constexpr float kTextInset = 5.f;  // from the box's left edge to the text

std::string withoutControlCharacters(const std::string& utf8) {
    std::u32string cps = utf8ToCodePoints(utf8);
    std::u32string kept;
    kept.reserve(cps.size());
    for (char32_t cp : cps) {
        // Tabs and line breaks fall below 0x20, which keeps the text on one line: "a\tb\n" becomes
        // "ab".
        if (cp >= 0x20 && cp != 0x7F) kept += cp;
    }
    return codePointsToUtf8(kept);
}

}  // namespace

EditBox* EditBox::create(const Size& size, const std::string& backgroundFrameName) {
    return makeAutoreleased<EditBox>(size, backgroundFrameName);
}

EditBox::EditBox() { anchorPoint_ = Vec2(0.5f, 0.5f); }

EditBox::~EditBox() {
    if (g_focused == this) g_focused = nullptr;
    delegate_ = nullptr;
}

EditBox* EditBox::getFocused() { return g_focused; }

bool EditBox::init(const Size& size, const std::string& backgroundFrameName) {
    if (!backgroundFrameName.empty()) background_ = SpriteFrameCache::instance().getSpriteFrameByName(backgroundFrameName);
    label_ = Label::createWithSystemFont("", "", fontSize_);
    label_->setAnchorPoint(Vec2(0.f, 0.5f));
    addChild(label_, 1);
    // Follows the creation of the label, because setContentSize positions the label only once it
    // exists.
    setContentSize(size);

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch) {
        if (!isShownOnScreen()) return false;
        Vec2 p = convertToNodeSpace(touch->getLocation());
        return Rect(Vec2(), contentSize_).containsPoint(p);
    };
    // The position is tested again, so a finger that slides off the box before lifting does not
    // begin editing.
    listener->onTouchEnded = [this](Touch* touch) {
        Vec2 p = convertToNodeSpace(touch->getLocation());
        if (Rect(Vec2(), contentSize_).containsPoint(p)) beginEditing();
    };
    Director::instance().eventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
    refreshLabel();
    return true;
}

// Walks up to the root, because a hidden ancestor hides the box even when its own visible flag is
// set.
bool EditBox::isShownOnScreen() const {
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

void EditBox::setContentSize(const Size& size) {
    Node::setContentSize(size);
    if (label_) label_->setPosition(kTextInset, size.height * 0.5f);
}

std::string EditBox::clampToMaxLength(const std::string& text) const {
    if (maxLength_ <= 0) return text;
    std::u32string cps = utf8ToCodePoints(text);
    // Counts code points, not bytes: with a maximum of 2, "éab" is four bytes and is cut to "éa".
    if (cps.size() <= size_t(maxLength_)) return text;
    cps.resize(size_t(maxLength_));
    return codePointsToUtf8(cps);
}

void EditBox::setText(const std::string& text) {
    // Filtering comes first so that dropped characters do not use up the limit: with a maximum of
    // 2, "a\nbc" becomes "ab".
    text_ = clampToMaxLength(withoutControlCharacters(text));
    refreshLabel();
}

void EditBox::setPlaceHolder(const std::string& text) {
    placeHolder_ = withoutControlCharacters(text);
    refreshLabel();
}

void EditBox::setFontName(const std::string& fontName) {
    // The name is kept by the label alone, so init must have created it before this is called.
    label_->setSystemFontName(fontName);
    refreshLabel();
}

void EditBox::setFontSize(float size) {
    // Written as a negation so that NaN is refused along with zero and negative sizes.
    if (!(size > 0.f)) return;
    fontSize_ = size;
    refreshLabel();
}

void EditBox::setFontColor(const Color4B& color) {
    fontColor_ = color;
    refreshLabel();
}

void EditBox::setPlaceholderFontSize(float size) {
    if (!(size > 0.f)) return;
    placeholderFontSize_ = size;
    refreshLabel();
}

void EditBox::setPlaceholderFontColor(const Color4B& color) {
    placeholderColor_ = color;
    refreshLabel();
}

void EditBox::setMaxLength(int length) {
    maxLength_ = length;
    std::string clamped = clampToMaxLength(text_);
    // The label is rebuilt only if something was cut. The delegate is not told, as the user did
    // not make this change.
    if (clamped != text_) {
        text_ = clamped;
        refreshLabel();
    }
}

void EditBox::refreshLabel() {
    if (!label_) return;
    bool placeholder = text_.empty();
    // A placeholder size of 0 falls back to fontSize_, so the placeholder then follows later
    // changes of the font size.
    label_->setSystemFontSize(placeholder && placeholderFontSize_ > 0.f ? placeholderFontSize_ : fontSize_);
    label_->setTextColor(placeholder ? placeholderColor_ : fontColor_);
    label_->setString(placeholder ? placeHolder_ : text_);
}

void EditBox::beginEditing() {
    if (editing_) return;
    RefPtr<EditBox> keepAlive(this);
    // The other box ends first, so its delegate hears of the end before this one's hears of the
    // beginning.
    if (g_focused && g_focused != this) g_focused->endEditing();
    editing_ = true;
    g_focused = this;
    if (delegate_) delegate_->editBoxEditingDidBegin(this);
}

void EditBox::endEditing() {
    if (!editing_) return;
    RefPtr<EditBox> keepAlive(this);
    // Cleared before the delegate is called, so a nested endEditing from the callback returns at
    // once and the end is reported once.
    editing_ = false;
    if (g_focused == this) g_focused = nullptr;
    if (delegate_) delegate_->editBoxEditingDidEnd(this);
}

void EditBox::notifyTextChanged() {
    refreshLabel();
    if (delegate_) delegate_->editBoxTextChanged(this, text_);
}

void EditBox::insertText(const std::string& utf8) {
    if (!editing_) return;
    std::string updated = clampToMaxLength(text_ + withoutControlCharacters(utf8));
    // Typing into a full box changes nothing and notifies no one: with a maximum of 3, "abc" plus
    // "d" is cut back to "abc".
    if (updated == text_) return;
    RefPtr<EditBox> keepAlive(this);
    text_ = updated;
    notifyTextChanged();
}

void EditBox::deleteBackward() {
    if (!editing_ || text_.empty()) return;
    std::u32string cps = utf8ToCodePoints(text_);
    // Removes one code point, so a letter followed by a separate combining mark loses just the
    // mark.
    cps.pop_back();
    RefPtr<EditBox> keepAlive(this);
    text_ = codePointsToUtf8(cps);
    notifyTextChanged();
}

void EditBox::pressReturn() {
    if (!editing_) return;
    RefPtr<EditBox> keepAlive(this);
    editing_ = false;
    if (g_focused == this) g_focused = nullptr;
    // Remembered before the callback to tell a box that left the screen during it from one that
    // was never on screen; the latter still reports the end.
    bool wasRunning = running_;
    if (delegate_) delegate_->editBoxReturn(this);
    // A delegate that took the box (and perhaps itself) off the screen hears no more from it.
    if (wasRunning && !running_) return;
    if (delegate_) delegate_->editBoxEditingDidEnd(this);
}

void EditBox::onExit() {
    // Leaving the screen drops the focus without telling the delegate, which may be going away too.
    if (editing_) {
        editing_ = false;
        if (g_focused == this) g_focused = nullptr;
    }
    Node::onExit();
}

void EditBox::draw(Renderer& renderer, const Affine& m) {
    // Concerns the background alone; the label is a child node and is not drawn here.
    if (!background_ || !background_->getTexture() || displayedOpacity_ == 0) return;
    const SpriteFrame& frame = *background_;
    Quad q;
    float w = contentSize_.width, h = contentSize_.height;
    q.corners[0] = m.apply({0, 0});
    q.corners[1] = m.apply({w, 0});
    q.corners[2] = m.apply({w, h});
    q.corners[3] = m.apply({0, h});
    // The source is the whole frame at its own size while the corners span the content size, so a
    // 20 by 20 frame on a 200 by 40 box is stretched ten times in width and twice in height.
    frameCornerUVs(frame, Rect(Vec2(), frame.getRect().size), false, false, q.uv);
    q.color = Color4B(displayedColor_.r, displayedColor_.g, displayedColor_.b, displayedOpacity_);
    renderer.drawQuad(frame.getTexture(), q);
}

}  // namespace eng
