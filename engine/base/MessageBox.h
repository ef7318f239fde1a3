#pragma once
// The system message box: a title, a text and one button that closes it. A host with a window
// installs a presenter that shows a real dialog; without one the box is only logged.
#include <functional>
#include <string>

namespace eng {

class MessageBox {
public:
    // Shows the box; may wait until its button is pressed. Game thread.
    using Presenter = std::function<void(const std::string& title, const std::string& text)>;

    // Logs "MessageBox: <title>: <text>", then hands the box to the presenter, if there is one.
    static void show(const std::string& title, const std::string& text);
    // Replaces the presenter; an empty one leaves only the log line. Returns the previous one.
    static Presenter setPresenter(Presenter presenter);
};

}  // namespace eng
