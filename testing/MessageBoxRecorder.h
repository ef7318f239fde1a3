#pragma once
// Records every message box shown while it lives, in place of a dialog; then puts the previous
// presenter back.
#include <string>
#include <vector>

#include "engine/base/MessageBox.h"

namespace mrtest {

class MessageBoxRecorder {
public:
    struct Box {
        std::string title;
        std::string text;
        bool operator==(const Box& other) const { return title == other.title && text == other.text; }
    };

    MessageBoxRecorder() {
        previous_ = eng::MessageBox::setPresenter(
            [this](const std::string& title, const std::string& text) { shown_.push_back(Box{title, text}); });
    }
    ~MessageBoxRecorder() { eng::MessageBox::setPresenter(previous_); }
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    const std::vector<Box>& shown() const { return shown_; }

private:
    std::vector<Box> shown_;
    eng::MessageBox::Presenter previous_;
};

}  // namespace mrtest
