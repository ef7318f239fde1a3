/*
 * Logs the backend's commands in call order while the silent base class keeps the music state,
 * volumes and effect ids. An override whose base version holds state calls that first, then
 * appends an entry through record and fills in the remaining fields. The log is read back whole,
 * filtered by kind, or as text; the getters leave no entry.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include <cstdio>

namespace eng {

using Kind = AudioCall::Kind;

const char* toString(Kind kind) {
    // There is no default case, so compilers that warn about unhandled enumerators can point out a
    // kind without a name.
    switch (kind) {
        case Kind::PlayMusic: return "PlayMusic";
        case Kind::StopMusic: return "StopMusic";
        case Kind::PauseMusic: return "PauseMusic";
        case Kind::ResumeMusic: return "ResumeMusic";
        case Kind::SetMusicVolume: return "SetMusicVolume";
        case Kind::PlayEffect: return "PlayEffect";
        case Kind::StopEffect: return "StopEffect";
        case Kind::PauseEffect: return "PauseEffect";
        case Kind::ResumeEffect: return "ResumeEffect";
        case Kind::PauseAllEffects: return "PauseAllEffects";
        case Kind::ResumeAllEffects: return "ResumeAllEffects";
        case Kind::StopAllEffects: return "StopAllEffects";
        case Kind::PreloadEffect: return "PreloadEffect";
        case Kind::UnloadEffect: return "UnloadEffect";
        case Kind::SetEffectsVolume: return "SetEffectsVolume";
    }
    return "?";
}

// The returned reference points into calls_ and may dangle after the next push_back, so callers
// fill in their fields at once.
AudioCall& RecordingAudioBackend::record(Kind kind, const std::string& path, unsigned id) {
    AudioCall call;
    call.kind = kind;
    call.path = path;
    call.id = id;
    calls_.push_back(std::move(call));
    return calls_.back();
}

void RecordingAudioBackend::playMusic(const std::string& path, bool loop) {
    SilentAudioBackend::playMusic(path, loop);
    record(Kind::PlayMusic, path).loop = loop;
}

void RecordingAudioBackend::stopMusic() {
    SilentAudioBackend::stopMusic();
    record(Kind::StopMusic);
}

void RecordingAudioBackend::pauseMusic() {
    SilentAudioBackend::pauseMusic();
    // The call is logged even when the base class ignored it, for example a pause while no music
    // plays.
    record(Kind::PauseMusic);
}

void RecordingAudioBackend::resumeMusic() {
    SilentAudioBackend::resumeMusic();
    record(Kind::ResumeMusic);
}

void RecordingAudioBackend::setMusicVolume(float volume) {
    SilentAudioBackend::setMusicVolume(volume);
    // The value is stored as received. Clamping happens in AudioEngine, so a direct call can log a
    // volume outside 0 to 1.
    record(Kind::SetMusicVolume).volume = volume;
}

AudioBackend::EffectId RecordingAudioBackend::playEffect(const std::string& path, bool loop, float pitch, float pan,
                                                         float gain) {
    // The base class chooses the id, so a fresh backend logs 1, 2, 3 for its first three effects.
    EffectId id = SilentAudioBackend::playEffect(path, loop, pitch, pan, gain);
    AudioCall& call = record(Kind::PlayEffect, path, id);
    call.loop = loop;
    call.pitch = pitch;
    call.pan = pan;
    call.gain = gain;
    return id;
}

// The base versions of the stop, pause, resume and preload calls are empty, so logging is all the
// work there is. Ids are not checked: one that was never given out is logged like any other.
void RecordingAudioBackend::stopEffect(EffectId id) { record(Kind::StopEffect, "", id); }
void RecordingAudioBackend::pauseEffect(EffectId id) { record(Kind::PauseEffect, "", id); }
void RecordingAudioBackend::resumeEffect(EffectId id) { record(Kind::ResumeEffect, "", id); }
void RecordingAudioBackend::pauseAllEffects() { record(Kind::PauseAllEffects); }
void RecordingAudioBackend::resumeAllEffects() { record(Kind::ResumeAllEffects); }
void RecordingAudioBackend::stopAllEffects() { record(Kind::StopAllEffects); }
void RecordingAudioBackend::preloadEffect(const std::string& path) { record(Kind::PreloadEffect, path); }
void RecordingAudioBackend::unloadEffect(const std::string& path) { record(Kind::UnloadEffect, path); }

void RecordingAudioBackend::setEffectsVolume(float volume) {
    SilentAudioBackend::setEffectsVolume(volume);
    record(Kind::SetEffectsVolume).volume = volume;
}

std::vector<AudioCall> RecordingAudioBackend::callsOf(Kind kind) const {
    // The result holds copies, so it stays valid after clear() or further calls.
    std::vector<AudioCall> out;
    for (const auto& c : calls_) {
        if (c.kind == kind) out.push_back(c);
    }
    return out;
}

std::vector<std::string> RecordingAudioBackend::describe() const {
    std::vector<std::string> out;
    for (const auto& c : calls_) {
        std::string line = toString(c.kind);
        char buf[96];
        switch (c.kind) {
            case Kind::PlayMusic:
                line += " " + c.path + (c.loop ? " loop=1" : " loop=0");
                break;
            case Kind::PlayEffect:
                // Only the numbers go through the fixed buffer. The path is appended as a string,
                // so a long one cannot be cut off.
                std::snprintf(buf, sizeof buf, " loop=%d id=%u", c.loop ? 1 : 0, c.id);
                line += " " + c.path + buf;
                break;
            case Kind::StopEffect:
            case Kind::PauseEffect:
            case Kind::ResumeEffect:
                line += " id=" + std::to_string(c.id);
                break;
            case Kind::PreloadEffect:
            case Kind::UnloadEffect:
                line += " " + c.path;
                break;
            case Kind::SetMusicVolume:
            case Kind::SetEffectsVolume:
                // %g drops trailing zeros, so a volume of 0.5 prints as 0.5 and a full volume as
                // 1.
                std::snprintf(buf, sizeof buf, " %g", static_cast<double>(c.volume));
                line += buf;
                break;
            // The remaining kinds carry no details, so their line is the name alone.
            default:
                break;
        }
        out.push_back(line);
    }
    return out;
}

}  // namespace eng
