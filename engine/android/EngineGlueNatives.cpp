// The native methods of the engine's Java class com.mintleaf.engine.EngineGlue. Each copies what
// Java hands it and passes it to the phone glue; arguments that make no sense (null arrays,
// arrays of different lengths) are logged the first time and ignored.
#include <android/asset_manager_jni.h>
#include <jni.h>

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/android/AAssetSource.h"
#include "engine/android/JniShell.h"
#include "engine/android/JniAudioBackend.h"
#include "engine/android/PhoneGlue.h"
#include "engine/base/Log.h"
#include "engine/jni/Jni.h"
#ifdef MR_PHONE_GLES
#include "engine/android/gles/GlesPhoneRenderer.h"
#endif

namespace {

eng::PhoneGlue& glue() { return eng::PhoneGlue::instance(); }

// Remembers each message text for the life of the process, so a fault repeated on every touch
// cannot flood the log. Two different texts are each logged once.
void badCallOnce(const char* what) {
    static std::mutex mutex;
    static std::set<std::string> said;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // insert reports false in second when the text was already there.
        if (!said.insert(what).second) return;
    }
    // Logged after the lock is released, so a slow log call does not hold up another thread that
    // is reporting.
    eng::log("EngineGlue: %s (ignored; said once)", what);
}

// The pointers of parallel id and coordinate arrays; false when they do not line up.
bool pointers(JNIEnv* env, jintArray ids, jfloatArray xs, jfloatArray ys, std::vector<eng::PhoneGlue::Pointer>& out) {
    // The checks come before anything is added to out, so a refused call leaves it as it was.
    if (!ids || !xs || !ys) return false;
    const jsize n = env->GetArrayLength(ids);
    // Reading a region beyond an array's end would raise a Java exception, so n has to fit all
    // three arrays.
    if (env->GetArrayLength(xs) != n || env->GetArrayLength(ys) != n) return false;
    std::vector<jint> id(static_cast<size_t>(n));
    std::vector<jfloat> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
    // The region calls copy into vectors owned here, so there is nothing to give back to Java.
    // Empty arrays are valid and yield no pointers.
    env->GetIntArrayRegion(ids, 0, n, id.data());
    env->GetFloatArrayRegion(xs, 0, n, x.data());
    env->GetFloatArrayRegion(ys, 0, n, y.data());
    for (size_t i = 0; i < id.size(); ++i) out.push_back({id[i], x[i], y[i]});
    return true;
}

}  // namespace

extern "C" {

// Gathers whatever Java supplied into one Start and makes a single create call. The asset manager,
// sound, shell and launch arguments may each be null; the matching parts of Start are then left as
// they were built.
JNIEXPORT void JNICALL Java_com_mintleaf_engine_EngineGlue_nativeCreate(JNIEnv* env, jclass, jobject shell,
                                                                       jstring filesDir, jobject assetManager,
                                                                       jobject sound, jobjectArray launchArgs) {
    eng::PhoneGlue::Start start;
    start.filesDir = eng::Jni::jstringToStd(env, filesDir);
    const jsize argc = launchArgs ? env->GetArrayLength(launchArgs) : 0;
    for (jsize i = 0; i < argc; ++i) {
        // GetObjectArrayElement makes a new local reference on each round; the holder's scope is
        // one round, so that they do not pile up over a long list.
        eng::JniLocalRef<jstring> arg(env, static_cast<jstring>(env->GetObjectArrayElement(launchArgs, i)));
        start.launchArgs.push_back(eng::Jni::jstringToStd(env, arg.get()));
    }
    if (AAssetManager* manager = assetManager ? AAssetManager_fromJava(env, assetManager) : nullptr) {
        start.assets = std::make_shared<eng::AAssetSource>(manager);
        start.assetMount = eng::AAssetSource::kMount;
    } else {
        // Not fatal: creation goes on without an asset source or mount.
        badCallOnce("no asset manager: assets are read from the file system");
    }
    if (sound) start.audio = std::make_unique<eng::JniAudioBackend>(env, sound);
    if (shell) {
        // One JniShell serves both call-backs, which is why it is a shared pointer.
        auto peer = std::make_shared<eng::JniShell>(env, shell);
        start.messageBox = eng::JniShell::presenter(peer);
        start.backKeyUnused = eng::JniShell::backKeyCall(peer);
    }
#ifdef MR_PHONE_GLES
    // Set before create, so that the factory is already in place when create runs.
    glue().setRendererFactory(eng::makeGlesPhoneRenderer);
#endif
    // Handed over by move, so start must not be read after this.
    glue().create(std::move(start));
}

JNIEXPORT void JNICALL Java_com_mintleaf_engine_EngineGlue_nativePause(JNIEnv*, jclass) { glue().pause(); }
JNIEXPORT void JNICALL Java_com_mintleaf_engine_EngineGlue_nativeResume(JNIEnv*, jclass) { glue().resume(); }

// Began and ended carry a single finger each, while moves and cancels bring a batch in parallel
// arrays.
JNIEXPORT void JNICALL Java_com_mintleaf_engine_EngineGlue_nativeTouchBegan(JNIEnv*, jclass, jint id, jfloat x,
                                                                           jfloat y) {
    glue().touchBegan({id, x, y});
}

JNIEXPORT void JNICALL Java_com_mintleaf_engine_EngineGlue_nativeTouchEnded(JNIEnv*, jclass, jint id, jfloat x,
                                                                           jfloat y) {
    glue().touchEnded({id, x, y});
}

JNIEXPORT void JNICALL Java_com_mintleaf_engine_EngineGlue_nativeTouchesMoved(JNIEnv* env, jclass, jintArray ids,
                                                                             jfloatArray xs, jfloatArray ys) {
    std::vector<eng::PhoneGlue::Pointer> moved;
    // A batch that does not line up is dropped whole; no part of it reaches the glue.
    if (!pointers(env, ids, xs, ys, moved)) return badCallOnce("touches moved with arrays that do not line up");
    // The whole batch goes over in one call, so fingers that moved together are seen together.
    glue().touchesMoved(moved);
}

JNIEXPORT void JNICALL Java_com_mintleaf_engine_EngineGlue_nativeTouchesCancelled(JNIEnv* env, jclass, jintArray ids,
                                                                                 jfloatArray xs, jfloatArray ys) {
    std::vector<eng::PhoneGlue::Pointer> cancelled;
    if (!pointers(env, ids, xs, ys, cancelled))
        return badCallOnce("touches cancelled with arrays that do not line up");
    // The ids are those Java gave, the same numbering as in began and ended, so the glue can match
    // them.
    glue().touchesCancelled(cancelled);
}

JNIEXPORT void JNICALL Java_com_mintleaf_engine_EngineGlue_nativeBackKey(JNIEnv*, jclass) { glue().backKey(); }
JNIEXPORT void JNICALL Java_com_mintleaf_engine_EngineGlue_nativeLowMemory(JNIEnv*, jclass) { glue().lowMemory(); }

JNIEXPORT void JNICALL Java_com_mintleaf_engine_EngineGlue_nativeSurfaceCreated(JNIEnv*, jclass) {
    glue().surfaceCreated();
}

JNIEXPORT void JNICALL Java_com_mintleaf_engine_EngineGlue_nativeSurfaceChanged(JNIEnv*, jclass, jint width,
                                                                               jint height) {
    // The size is passed on as Java reports it, with no scaling here.
    glue().surfaceChanged(width, height);
}

JNIEXPORT void JNICALL Java_com_mintleaf_engine_EngineGlue_nativeDrawFrame(JNIEnv*, jclass) { glue().drawFrame(); }

}  // extern "C"
