package com.mintleaf.desktop;

import java.util.PriorityQueue;

/**
 * Delivers answers on its own thread, as a real SDK's network threads would, after a delay
 * counted in frames of the game. The host tells the clock each frame before it steps it, and
 * waits until the answers due by then have been handed over, so that a run with the same
 * input gets every answer at the same frame.
 */
public final class AnswerClock {
    private static final long WAIT_LIMIT_MS = 10_000;

    private static final class Job implements Comparable<Job> {
        final long due;
        final long order;
        final Runnable task;

        Job(long due, long order, Runnable task) {
            this.due = due;
            this.order = order;
            this.task = task;
        }

        @Override
        public int compareTo(Job o) {
            if (due != o.due) return Long.compare(due, o.due);
            return Long.compare(order, o.order);
        }
    }

    private final PriorityQueue<Job> jobs = new PriorityQueue<>();
    private final Thread worker;
    private long frame;
    private long nextOrder;
    private boolean running = true;
    private boolean busy;
    private volatile String lastAnswerThread = "";

    public AnswerClock() {
        worker = new Thread(this::work, "PlatformAnswers");
        worker.setDaemon(true);
        worker.start();
    }

    /** Runs `task` on the answer thread once the frame `delay` frames (at least 1) from now comes. */
    public synchronized void schedule(int delay, Runnable task) {
        // Due in a later frame at the earliest: advanceTo wakes the answer thread then.
        jobs.add(new Job(frame + Math.max(1, delay), nextOrder++, task));
    }

    /**
     * Moves the clock to `newFrame` and waits until every answer due by then has been delivered.
     * A frame with nothing due returns at once and leaves the answer thread asleep.
     */
    public synchronized void advanceTo(long newFrame) {
        if (newFrame > frame) frame = newFrame;
        if (!busy && !hasDueJob()) return;
        notifyAll();
        long end = System.currentTimeMillis() + WAIT_LIMIT_MS;
        while (running && (busy || hasDueJob())) {
            long left = end - System.currentTimeMillis();
            if (left <= 0) {
                System.err.println("[platform] answers still pending after " + WAIT_LIMIT_MS + " ms");
                return;
            }
            try {
                wait(left);
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
                return;
            }
        }
    }

    public synchronized long frame() {
        return frame;
    }

    public synchronized int pending() {
        return jobs.size();
    }

    /** The name of the thread that delivered the latest answer. */
    public String lastAnswerThread() {
        return lastAnswerThread;
    }

    public synchronized void stop() {
        running = false;
        notifyAll();
    }

    private boolean hasDueJob() {
        Job head = jobs.peek();
        return head != null && head.due <= frame;
    }

    private void work() {
        while (true) {
            Job job;
            synchronized (this) {
                while (running && !hasDueJob()) {
                    try {
                        wait();
                    } catch (InterruptedException e) {
                        return;
                    }
                }
                if (!running) return;
                job = jobs.poll();
                busy = true;
            }
            try {
                lastAnswerThread = Thread.currentThread().getName();
                job.task.run();
            } catch (RuntimeException | LinkageError e) {
                System.err.println("[platform] answer failed: " + e);
            } finally {
                synchronized (this) {
                    busy = false;
                    notifyAll();
                }
            }
        }
    }
}
