#pragma once
// A single-line text input box. It shows its text, or the placeholder while the text is empty,
// through an inner system-font label, over an optional background frame stretched to its size.
//
// Input comes from the host: a tap inside the box begins editing and makes it the focused box;
// the host sends typed text to the focused box with insertText / deleteBackward / pressReturn,
// and may end editing with endEditing. The delegate is not owned.
#include <string>

#include "engine/base/Ref.h"
#include "engine/events/EventListener.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Node.h"
#include "engine/textures/SpriteFrame.h"

namespace eng {

class EditBox;

class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox* /*box*/) {}
    // After every change the user makes (not after setText).
    virtual void editBoxTextChanged(EditBox* /*box*/, const std::string& /*text*/) {}
    virtual void editBoxEditingDidEnd(EditBox* /*box*/) {}
    virtual void editBoxReturn(EditBox* /*box*/) {}
};

class EditBox : public Node {
public:
    // Stored for the host's keyboard; the box itself accepts any text.
    enum class InputMode { Any, EmailAddress, Numeric, PhoneNumber, Url, Decimal, SingleLine };
    enum class KeyboardReturnType { Default, Done, Send, Search, Go, Next };

    // `backgroundFrameName` names a frame of the sprite frame cache; "" for no background. A
    // missing frame leaves the box without background (the cache logs it).
    static EditBox* create(const Size& size, const std::string& backgroundFrameName = "");
    EditBox();
    ~EditBox() override;
    bool init(const Size& size, const std::string& backgroundFrameName);
    // An empty box without background.
    bool init() override { return init(Size(), std::string()); }

    // The box taking keyboard input now, or null.
    static EditBox* getFocused();

    void setDelegate(EditBoxDelegate* delegate) { delegate_ = delegate; }
    EditBoxDelegate* getDelegate() const { return delegate_; }

    // UTF-8; malformed bytes and control characters are dropped, the rest cut to the maximum length.
    void setText(const std::string& text);
    const std::string& getText() const { return text_; }
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return placeHolder_; }

    void setFontName(const std::string& fontName);
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    void setFontColor(const Color3B& color) { setFontColor(Color4B(color.r, color.g, color.b, 255)); }
    void setFontColor(const Color4B& color);
    const Color4B& getFontColor() const { return fontColor_; }
    void setPlaceholderFontSize(float size);
    void setPlaceholderFontColor(const Color3B& color) {
        setPlaceholderFontColor(Color4B(color.r, color.g, color.b, 255));
    }
    void setPlaceholderFontColor(const Color4B& color);
    const Color4B& getPlaceholderFontColor() const { return placeholderColor_; }

    // Most characters (code points) the text may hold; 0 or less: no limit. A longer text is cut.
    void setMaxLength(int length);
    int getMaxLength() const { return maxLength_; }
    void setInputMode(InputMode mode) { inputMode_ = mode; }
    InputMode getInputMode() const { return inputMode_; }
    void setReturnType(KeyboardReturnType type) { returnType_ = type; }
    KeyboardReturnType getReturnType() const { return returnType_; }

    // Editing. Beginning takes the focus from any other box (which ends its editing first).
    void beginEditing();
    bool isEditing() const { return editing_; }
    // While editing: appends the text (control characters dropped, cut at the maximum length).
    void insertText(const std::string& utf8);
    // While editing: removes the last character.
    void deleteBackward();
    // While editing: ends editing, then tells the delegate of the return and of the end.
    void pressReturn();
    void endEditing();

    // The inner label (showing the text or the placeholder).
    Label* getLabel() const { return label_; }
    bool isShowingPlaceHolder() const { return text_.empty(); }

    void setContentSize(const Size& size) override;
    void onExit() override;
    void draw(Renderer& renderer, const Affine& nodeToWorld) override;

private:
    void refreshLabel();
    void notifyTextChanged();
    bool isShownOnScreen() const;
    std::string clampToMaxLength(const std::string& text) const;

    EditBoxDelegate* delegate_ = nullptr;
    Label* label_ = nullptr;  // child
    RefPtr<SpriteFrame> background_;
    std::string text_;
    std::string placeHolder_;
    float fontSize_ = 20.f;
    float placeholderFontSize_ = 0.f;  // 0: the font size
    Color4B fontColor_;
    Color4B placeholderColor_{128, 128, 128, 255};
    int maxLength_ = 0;
    InputMode inputMode_ = InputMode::Any;
    KeyboardReturnType returnType_ = KeyboardReturnType::Default;
    bool editing_ = false;
};

}  // namespace eng
