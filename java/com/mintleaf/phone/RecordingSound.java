package com.mintleaf.phone;

import com.mintleaf.engine.EngineSound;
import java.util.ArrayList;
import java.util.List;

/** The engine's sound helper as a recorder: every call as "<method> <arguments...>", and stream ids from 1. */
public final class RecordingSound implements EngineSound {
    private final List<String> calls = new ArrayList<>();
    private int nextStream = 1;

    public synchronized List<String> calls() {
        return new ArrayList<>(calls);
    }

    public synchronized void clear() {
        calls.clear();
    }

    private synchronized void record(String call) {
        calls.add(call);
    }

    @Override
    public void preloadEffect(String name) {
        record("preloadEffect " + name);
    }

    @Override
    public void unloadEffect(String name) {
        record("unloadEffect " + name);
    }

    @Override
    public synchronized int playEffect(String name, boolean loop, float pitch, float pan, float gain) {
        int stream = nextStream++;
        calls.add("playEffect " + name + " " + loop + " " + pitch + " " + pan + " " + gain + " -> " + stream);
        return stream;
    }

    @Override
    public void stopEffect(int streamId) {
        record("stopEffect " + streamId);
    }

    @Override
    public void pauseEffect(int streamId) {
        record("pauseEffect " + streamId);
    }

    @Override
    public void resumeEffect(int streamId) {
        record("resumeEffect " + streamId);
    }

    @Override
    public void pauseAllEffects() {
        record("pauseAllEffects");
    }

    @Override
    public void resumeAllEffects() {
        record("resumeAllEffects");
    }

    @Override
    public void stopAllEffects() {
        record("stopAllEffects");
    }

    @Override
    public void setEffectsVolume(float volume) {
        record("setEffectsVolume " + volume);
    }

    @Override
    public void playMusic(String name, boolean loop) {
        record("playMusic " + name + " " + loop);
    }

    @Override
    public void stopMusic() {
        record("stopMusic");
    }

    @Override
    public void pauseMusic() {
        record("pauseMusic");
    }

    @Override
    public void resumeMusic() {
        record("resumeMusic");
    }

    @Override
    public void setMusicVolume(float volume) {
        record("setMusicVolume " + volume);
    }
}
