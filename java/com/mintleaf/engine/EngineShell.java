package com.mintleaf.engine;

/** What the engine asks of the activity. Called on the GL thread; the activity moves the work to its UI thread. */
public interface EngineShell {
    /** Shows a box with a title, a text and one button that closes it. */
    void showMessageBox(String title, String text);

    /** The back key found no dialog to close: the activity goes to the background (moveTaskToBack). */
    void backKeyUnused();
}
