#include "engine/base/MessageBox.h"

#include <utility>

#include "engine/base/Log.h"

namespace eng {

namespace {

MessageBox::Presenter& presenter() {
    static MessageBox::Presenter* installed = new MessageBox::Presenter();
    return *installed;
}

}  // namespace

void MessageBox::show(const std::string& title, const std::string& text) {
    log("MessageBox: %s: %s", title.c_str(), text.c_str());
    // A copy: the presenter may replace itself while its box is up.
    if (Presenter shown = presenter()) shown(title, text);
}

MessageBox::Presenter MessageBox::setPresenter(Presenter next) { return std::exchange(presenter(), std::move(next)); }

}  // namespace eng
