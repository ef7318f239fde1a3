/*
 * Keeps a backend installed at all times and clamps volumes before they reach it.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
float clampVolume(float v) {
    // NaN is tested first because its comparisons are false and clamp would pass it through.
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}
}  // namespace

AudioEngine::AudioEngine() : backend_(std::make_unique<SilentAudioBackend>()) {}

AudioEngine& AudioEngine::instance() {
    static AudioEngine engine;
    return engine;
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    // The inline forwarders dereference backend_ unchecked, so it must never become null.
    backend_ = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
}

void AudioEngine::setMusicVolume(float volume) {
    backend_->setMusicVolume(clampVolume(volume));
}

void AudioEngine::setEffectsVolume(float volume) {
    backend_->setEffectsVolume(clampVolume(volume));
}

}  // namespace eng
