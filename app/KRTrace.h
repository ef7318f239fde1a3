#pragma once
// The game's event trace: one line per noteworthy moment of play ("jump small 12", "gameover 40
// 57"), for reproducible runs and scripted checks. Emitting costs nothing unless a sink is
// installed; the desktop host installs one that prints "<frame> <event> <values...>" lines.
//
// Events the game sends, with their values:
//   scene <launch|opensound|mainmenu|run|result>   a screen has come up
//   jump <small|large> <score>                      a scoring jump, with the new score
//   gap <small|large>                               a jump that lands in a gap
//   gold <purse>                                    gold collected, with the new purse
//   timeout                                         the step allowance ran out
//   limit <score>                                   the run reached the score limit
//   revive-offer                                    the revive dialog is shown
//   revive                                          the character came back
//   gameover <score> <best>                         the run has ended
//   messagebox <title key> <text key>               a system message box is shown
//   dialog <challenge-invitation|challenge-accept|challenge-wait|challenge-result>
//                                                   a challenge dialog has opened
//   grant <revive|role> <credits> [<role id>]       credits the platform took are granted
// The host adds "call <JavaMethod> <arguments...>" for calls into the Java side, "background" and
// "foreground" when it sends the game there, and the store's lines (desktop/host/TraceOutput.h).
#include <functional>
#include <sstream>
#include <string>

class KRTrace {
public:
    // Receives the event name and its values joined by single spaces ("" when there are none).
    using Sink = std::function<void(const std::string& event, const std::string& values)>;

    // Installs the sink (an empty one removes it). Game thread.
    static void setSink(Sink sink);
    static bool isActive();

    // Sends `event` with `values` (anything a stream can print) to the sink, if there is one.
    template <class... V>
    static void emit(const char* event, const V&... values) {
        if (!isActive()) return;
        if constexpr (sizeof...(V) == 0) {
            send(event, std::string());
        } else {
            std::ostringstream out;
            int n = 0;
            ((out << (n++ ? " " : "") << values), ...);
            send(event, out.str());
        }
    }

private:
    static void send(const char* event, const std::string& values);
};
