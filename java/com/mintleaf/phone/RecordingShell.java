package com.mintleaf.phone;

import com.mintleaf.engine.EngineShell;
import java.util.ArrayList;
import java.util.List;

/** The activity's shell as a recorder: "messagebox <title>: <text>" and "backunused", with the calling thread. */
public final class RecordingShell implements EngineShell {
    private final List<String> calls = new ArrayList<>();

    public synchronized List<String> calls() {
        return new ArrayList<>(calls);
    }

    @Override
    public synchronized void showMessageBox(String title, String text) {
        calls.add("messagebox " + title + ": " + text);
    }

    @Override
    public synchronized void backKeyUnused() {
        calls.add("backunused");
    }
}
