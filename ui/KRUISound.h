#pragma once
// The two sounds the layout UI makes on its own: a button pressed and a dialog opened. The sound
// catalogue plays them once it is filled (TovaSound::init); before that they are silent, as the
// catalogue is.
class KRUISound {
public:
    enum Kind { kButton, kDialogOpen };
    using Player = void (*)(Kind kind);

    static void setPlayer(Player player);
    static void play(Kind kind);
};
