package com.mintleaf.engine;

/**
 * The engine's native side on a phone (libMarbleRush.so, loaded first with
 * System.loadLibrary("MarbleRush")). Two threads call it: the UI thread (create, pause, resume,
 * touches, the back key, low memory), whose calls the engine hands to the GL thread; and the GL
 * thread (surface created, surface changed, draw frame), which is the game thread. Coordinates are
 * surface pixels, origin top-left. A call that makes no sense at that moment is logged once and
 * ignored.
 */
public final class EngineGlue {
    private EngineGlue() {}

    /**
     * UI thread, once, in the activity's onCreate: the writable folder (getFilesDir()), the
     * activity's AssetManager, the sound helper and the shell (each may be null) and the launch
     * arguments (may be null). The game starts at the first surface with a size.
     */
    public static native void nativeCreate(EngineShell shell, String filesDir, Object assetManager, EngineSound sound,
            String[] launchArgs);

    /** UI thread, onPause, before the GL thread stops: returns once the game's progress is on disk. */
    public static native void nativePause();

    /** UI thread, onResume. */
    public static native void nativeResume();

    /** UI thread: ACTION_DOWN and ACTION_POINTER_DOWN. */
    public static native void nativeTouchBegan(int pointerId, float x, float y);

    /** UI thread: ACTION_MOVE, every pointer down. */
    public static native void nativeTouchesMoved(int[] pointerIds, float[] xs, float[] ys);

    /** UI thread: ACTION_UP and ACTION_POINTER_UP. */
    public static native void nativeTouchEnded(int pointerId, float x, float y);

    /** UI thread: ACTION_CANCEL, every pointer down. */
    public static native void nativeTouchesCancelled(int[] pointerIds, float[] xs, float[] ys);

    /** UI thread: the back key. The front dialog closes; with none, EngineShell.backKeyUnused follows. */
    public static native void nativeBackKey();

    /** UI thread: onTrimMemory / onLowMemory. */
    public static native void nativeLowMemory();

    /** GL thread: onSurfaceCreated, with a new context current. */
    public static native void nativeSurfaceCreated();

    /** GL thread: onSurfaceChanged, the surface's size in pixels. */
    public static native void nativeSurfaceChanged(int width, int height);

    /** GL thread: onDrawFrame. */
    public static native void nativeDrawFrame();
}
