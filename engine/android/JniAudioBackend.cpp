/*
 * Turns the engine's sound requests into calls on a Java object made through JavaPeer. Sounds
 * given by path are first resolved to a full file name, then made into a Java string, and a
 * failure at either step ends the request before Java is called. Effects are addressed by the id
 * that Java returned, while music has no id and is followed by a small state: stopped, playing or
 * paused.
 */
#include "engine/android/JniAudioBackend.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/jni/Jni.h"

namespace eng {

namespace {
constexpr const char* kString = "(Ljava/lang/String;)V";
}  // namespace

JniAudioBackend::JniAudioBackend(JNIEnv* env, jobject helper) : helper_(env, helper, "EngineSound") {}

std::string JniAudioBackend::locate(const std::string& path) const {
    const std::string full = FileUtils::instance().fullPathForFilename(path);
    if (full.empty()) log("JniAudioBackend: no sound file \"%s\"", path.c_str());
    return full;
}

void JniAudioBackend::callWithName(const char* method, const std::string& name) {
    JNIEnv* env = JavaPeer::env();
    if (!env) return;
    JniLocalRef<jstring> text(env, Jni::newStringUTF(env, name));
    if (text) helper_.callVoid(method, kString, text.get());
}

void JniAudioBackend::playMusic(const std::string& path, bool loop) {
    const std::string full = locate(path);
    // A track that is not found leaves the music state as it was, so music that was already
    // playing still counts as playing.
    if (full.empty()) return;
    JNIEnv* env = JavaPeer::env();
    if (!env) return;
    JniLocalRef<jstring> text(env, Jni::newStringUTF(env, full));
    if (!text) return;
    // Variable arguments promote small integers to int and float to double, so the casts spell out
    // the types that really travel; the signature string must match them in order.
    helper_.callVoid("playMusic", "(Ljava/lang/String;Z)V", text.get(), static_cast<int>(loop ? JNI_TRUE : JNI_FALSE));
    music_ = Music::Playing;
}

void JniAudioBackend::stopMusic() {
    helper_.callVoid("stopMusic", "()V");
    music_ = Music::Stopped;
}

void JniAudioBackend::pauseMusic() {
    // Pausing twice, or pausing stopped music, does nothing, so a later resume cannot start a
    // track that was not playing.
    if (music_ != Music::Playing) return;
    helper_.callVoid("pauseMusic", "()V");
    music_ = Music::Paused;
}

void JniAudioBackend::resumeMusic() {
    if (music_ != Music::Paused) return;
    helper_.callVoid("resumeMusic", "()V");
    music_ = Music::Playing;
}

void JniAudioBackend::setMusicVolume(float volume) {
    musicVolume_ = volume;
    helper_.callVoid("setMusicVolume", "(F)V", static_cast<double>(volume));
}

AudioBackend::EffectId JniAudioBackend::playEffect(const std::string& path, bool loop, float pitch, float pan,
                                                   float gain) {
    const std::string full = locate(path);
    // A name that was not found takes the same exit as a missing VM: env stays null and the result
    // is 0.
    JNIEnv* env = full.empty() ? nullptr : JavaPeer::env();
    if (!env) return 0;
    JniLocalRef<jstring> text(env, Jni::newStringUTF(env, full));
    if (!text) return 0;
    const jint id = helper_.callInt("playEffect", "(Ljava/lang/String;ZFFF)I", text.get(),
                                    static_cast<int>(loop ? JNI_TRUE : JNI_FALSE), static_cast<double>(pitch),
                                    static_cast<double>(pan), static_cast<double>(gain));
    // Zero and negative results from Java all become 0, the id for "nothing is playing": -1 gives
    // 0, 7 stays 7.
    return id > 0 ? static_cast<EffectId>(id) : 0;
}

void JniAudioBackend::stopEffect(EffectId id) {
    // The result of a failed playEffect can be passed here as it is, because id 0 makes no call.
    if (id) helper_.callVoid("stopEffect", "(I)V", static_cast<jint>(id));
}
void JniAudioBackend::pauseEffect(EffectId id) {
    if (id) helper_.callVoid("pauseEffect", "(I)V", static_cast<jint>(id));
}
void JniAudioBackend::resumeEffect(EffectId id) {
    if (id) helper_.callVoid("resumeEffect", "(I)V", static_cast<jint>(id));
}
void JniAudioBackend::pauseAllEffects() { helper_.callVoid("pauseAllEffects", "()V"); }
void JniAudioBackend::resumeAllEffects() { helper_.callVoid("resumeAllEffects", "()V"); }
void JniAudioBackend::stopAllEffects() { helper_.callVoid("stopAllEffects", "()V"); }

void JniAudioBackend::preloadEffect(const std::string& path) {
    const std::string full = locate(path);
    if (!full.empty()) callWithName("preloadEffect", full);
}

void JniAudioBackend::unloadEffect(const std::string& path) {
    // Searches directly instead of through locate(), so unloading a name that is not found stays
    // silent. The full name matches the one preloadEffect passes to Java.
    const std::string full = FileUtils::instance().fullPathForFilename(path);
    if (!full.empty()) callWithName("unloadEffect", full);
}

void JniAudioBackend::setEffectsVolume(float volume) {
    effectsVolume_ = volume;
    helper_.callVoid("setEffectsVolume", "(F)V", static_cast<double>(volume));
}

}  // namespace eng
