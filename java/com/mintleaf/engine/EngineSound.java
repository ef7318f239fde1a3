package com.mintleaf.engine;

/**
 * The engine's sound helper: effects through a sound pool, the one music track through a media
 * player. Names are "/android_asset/<asset>" for the APK's assets (open them with
 * AssetManager.openFd) or file paths. Called on the GL thread.
 */
public interface EngineSound {
    void preloadEffect(String name);

    void unloadEffect(String name);

    /** The stream id (at least 1), or 0 when it cannot play. Preloads the effect if needed. */
    int playEffect(String name, boolean loop, float pitch, float pan, float gain);

    void stopEffect(int streamId);

    void pauseEffect(int streamId);

    void resumeEffect(int streamId);

    void pauseAllEffects();

    void resumeAllEffects();

    void stopAllEffects();

    void setEffectsVolume(float volume);

    void playMusic(String name, boolean loop);

    void stopMusic();

    void pauseMusic();

    void resumeMusic();

    void setMusicVolume(float volume);
}
