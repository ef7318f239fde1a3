/*
 * Forwards two requests to a Java object: showing a message with a title, and handling a back key
 * that nothing used. The static functions wrap them as plain callables, so the code that holds
 * these needs no knowledge of JNI.
 */
#include "engine/android/JniShell.h"

#include "engine/jni/Jni.h"

namespace eng {

JniShell::JniShell(JNIEnv* env, jobject shell) : peer_(env, shell, "EngineShell") {}

void JniShell::showMessageBox(const std::string& title, const std::string& text) {
    JNIEnv* env = JavaPeer::env();
    if (!env) return;
    JniLocalRef<jstring> t(env, Jni::newStringUTF(env, title));
    JniLocalRef<jstring> m(env, Jni::newStringUTF(env, text));
    // Both strings must have been made; if either conversion fails, no box is shown.
    if (t && m) peer_.callVoid("showMessageBox", "(Ljava/lang/String;Ljava/lang/String;)V", t.get(), m.get());
}

void JniShell::backKeyUnused() { peer_.callVoid("backKeyUnused", "()V"); }

MessageBox::Presenter JniShell::presenter(std::shared_ptr<JniShell> shell) {
    return [shell](const std::string& title, const std::string& text) { shell->showMessageBox(title, text); };
}

std::function<void()> JniShell::backKeyCall(std::shared_ptr<JniShell> shell) {
    return [shell] { shell->backKeyUnused(); };
}

}  // namespace eng
