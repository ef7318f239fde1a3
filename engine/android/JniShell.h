#pragma once
// What the engine asks of the activity on a phone, through its shell object
// (com.mintleaf.engine.EngineShell): the message box, shown by the activity on its UI thread,
// and the back key that found nothing to close. Called on the GL thread.
#include <jni.h>

#include <memory>
#include <string>

#include "engine/android/JavaPeer.h"
#include "engine/base/MessageBox.h"

namespace eng {

class JniShell {
public:
    JniShell(JNIEnv* env, jobject shell);

    void showMessageBox(const std::string& title, const std::string& text);
    void backKeyUnused();

    // A message-box presenter and a back-key call that keep the shell alive.
    static MessageBox::Presenter presenter(std::shared_ptr<JniShell> shell);
    static std::function<void()> backKeyCall(std::shared_ptr<JniShell> shell);

private:
    JavaPeer peer_;
};

}  // namespace eng
