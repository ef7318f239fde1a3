package com.mintleaf.phone;

import com.mintleaf.engine.EngineGlue;
import java.util.concurrent.ConcurrentLinkedQueue;
import java.util.concurrent.atomic.AtomicLong;
import java.util.concurrent.locks.LockSupport;

/**
 * Does what a GL surface view does for the engine: on resume a GL thread of its own with a new
 * context, surface created and changed with the size in pixels, then frames at 60 Hz; on pause
 * the thread stops after its frame and the context is destroyed. Events queued from other threads
 * run on the GL thread before the next frame.
 */
final class PhoneSurface {
    /** Told around every frame, on the GL thread; frames are counted across pauses from 1. */
    interface Frames {
        void beforeFrame(long frame);

        void afterFrame(long frame);
    }

    private static final long PERIOD_NANOS = 1_000_000_000L / 60;

    private final int width;
    private final int height;
    private final Frames frames;
    private final ConcurrentLinkedQueue<Runnable> events = new ConcurrentLinkedQueue<>();
    private final AtomicLong frame = new AtomicLong();
    private volatile boolean running;
    private volatile boolean failed;
    private Thread glThread;

    PhoneSurface(int width, int height, Frames frames) {
        this.width = width;
        this.height = height;
        this.frames = frames;
    }

    int width() {
        return width;
    }

    int height() {
        return height;
    }

    /** The last frame drawn (0 before the first). */
    long frame() {
        return frame.get();
    }

    boolean failed() {
        return failed;
    }

    void queueEvent(Runnable event) {
        events.add(event);
    }

    /** UI thread. */
    synchronized void onResume() {
        if (glThread != null) return;
        running = true;
        glThread = new Thread(this::run, "GLThread");
        glThread.start();
    }

    /** UI thread: returns once the GL thread has stopped and its context is gone. */
    synchronized void onPause() {
        if (glThread == null) return;
        running = false;
        LockSupport.unpark(glThread);
        try {
            glThread.join();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
        glThread = null;
    }

    private void run() {
        long context = PhoneGl.createContext(width, height);
        if (context == 0) {
            System.err.println("phone: no OpenGL ES context");
            failed = true;
            return;
        }
        EngineGlue.nativeSurfaceCreated();
        EngineGlue.nativeSurfaceChanged(width, height);
        long next = System.nanoTime();
        while (running) {
            runEvents();
            long n = frame.get() + 1;
            frames.beforeFrame(n);
            EngineGlue.nativeDrawFrame();
            frame.set(n);
            frames.afterFrame(n);
            runEvents();
            next += PERIOD_NANOS;
            long now = System.nanoTime();
            if (next < now - 5 * PERIOD_NANOS) next = now;  // far behind: no catching up
            while (running && (now = System.nanoTime()) < next) LockSupport.parkNanos(next - now);
        }
        runEvents();
        PhoneGl.destroyContext(context);
    }

    private void runEvents() {
        Runnable event;
        while ((event = events.poll()) != null) event.run();
    }
}
