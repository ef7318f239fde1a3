/*
 * Tracks the music state without making sound and numbers the effects.
 */
#include "engine/audio/AudioBackend.h"

namespace eng {

void SilentAudioBackend::playMusic(const std::string& path, bool) {
    musicPath_ = path;
    musicState_ = MusicState::Playing;
}

void SilentAudioBackend::stopMusic() {
    musicPath_.clear();
    musicState_ = MusicState::Stopped;
}

void SilentAudioBackend::pauseMusic() {
    // Stopped music stays stopped, so a later resume cannot start it.
    if (musicState_ == MusicState::Playing) musicState_ = MusicState::Paused;
}

void SilentAudioBackend::resumeMusic() {
    if (musicState_ == MusicState::Paused) musicState_ = MusicState::Playing;
}

AudioBackend::EffectId SilentAudioBackend::playEffect(const std::string&, bool, float, float, float) {
    EffectId id = nextEffectId_++;
    // After the unsigned counter wraps, 0 is skipped because it stands for no effect.
    if (nextEffectId_ == 0) nextEffectId_ = 1;
    return id;
}

}  // namespace eng
