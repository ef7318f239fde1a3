/*
 * Forwards each sound request to the one registered function, or drops it.
 */
#include "ui/KRUISound.h"

namespace {

KRUISound::Player player = nullptr;

}  // namespace

void KRUISound::setPlayer(Player soundPlayer) { player = soundPlayer; }

void KRUISound::play(Kind kind) {
    if (player) player(kind);
}
