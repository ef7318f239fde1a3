package com.mintleaf.phone;

import com.mintleaf.PocketLeap.AppActivity;
import com.mintleaf.desktop.HostTrace;
import com.mintleaf.desktop.PngWriter;
import com.mintleaf.engine.EngineGlue;
import com.mintleaf.engine.EngineShell;
import java.io.IOException;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.TimeUnit;

/**
 * Plays the game as a phone does: libMarbleRush.so loaded with System.loadLibrary, the activity's
 * calls on a UI thread, frames on a GL thread with an OpenGL ES context and no window, touches and
 * the back key from the UI thread, pauses that destroy the context and resumes with a new one.
 *
 * Usage: PhoneSession --data DIR --assets ROOT[:ROOT...] --script FILE [--out DIR] [--size WxH]
 *        [--seed N] [--param ID=VALUE]... [--lang en|zh] [--platform-scenario NAME] [--events FILE]
 *        (--seed and --param are the application object's launch arguments; the scenario is the
 *        simulated platform's, as the desktop host's option of that name)
 * Script: one "<frame> <command> [arguments]" a line ("#" comments); points are design points
 * (height 640, origin bottom-left) and become surface pixels here:
 *   tap X Y | left | right | back | lowmemory | screenshot NAME.png | quit
 *   pause MS [BEFORE.png AFTER.png]   pause, stay away MS milliseconds, resume; the pictures are
 *                                     the last one drawn before and the first one after; the
 *                                     store's file as it is on disk when the pause has returned
 *                                     is copied to "paused-<n>.dat" (n counts the pauses from 1)
 * Prints "<frame> <event> ..." lines: "call <JavaMethod> <arguments>" for every platform call,
 * "paused", "resumed", "shot NAME", "messagebox TITLE: TEXT", "backunused", "quit" (on stdout, or
 * into the events file). The exit status is 0 when the script ran to its quit.
 */
public final class PhoneSession implements PhoneSurface.Frames, EngineShell {
    private static final float DESIGN_HEIGHT = 640f;

    private final ExecutorService ui = Executors.newSingleThreadExecutor(r -> new Thread(r, "UiThread"));
    private final Map<Long, List<String[]>> script;
    private final Path out;
    private final PhoneSurface surface;
    private final CountDownLatch quit = new CountDownLatch(1);
    private volatile String afterResumeShot;
    private volatile boolean failed;

    private PhoneSession(Map<Long, List<String[]>> script, Path out, int width, int height) {
        this.script = script;
        this.out = out;
        this.surface = new PhoneSurface(width, height, this);
    }

    public static void main(String[] args) throws Exception {
        System.exit(run(args));
    }

    /** Plays one session (a process holds one game): the exit status main would give. */
    public static int run(String[] args) throws Exception {
        Map<String, String> o = new TreeMap<>();
        List<String> launchArgs = new ArrayList<>();
        for (int i = 0; i + 1 < args.length; i += 2) {
            // Launch arguments of the application object; "--param" may come more than once.
            if (args[i].equals("--seed") || args[i].equals("--param")) {
                launchArgs.add(args[i]);
                launchArgs.add(args[i + 1]);
            } else {
                o.put(args[i], args[i + 1]);
            }
        }
        if (!o.containsKey("--data") || !o.containsKey("--assets") || !o.containsKey("--script")) {
            System.err.println("usage: PhoneSession --data DIR --assets ROOT[:ROOT...] --script FILE [--out DIR]"
                    + " [--size WxH] [--seed N] [--param ID=VALUE]... [--lang en|zh] [--platform-scenario NAME]"
                    + " [--events FILE]");
            return 2;
        }
        String[] size = o.getOrDefault("--size", "1420x800").split("x");
        Path out = Paths.get(o.getOrDefault("--out", "."));
        Files.createDirectories(out);
        PhoneSession session = new PhoneSession(readScript(Paths.get(o.get("--script"))), out,
                Integer.parseInt(size[0]), Integer.parseInt(size[1]));
        if (o.containsKey("--platform-scenario") && !AppActivity.setPlatformScenario(o.get("--platform-scenario")))
            return 2;
        PrintStream events = o.containsKey("--events")
                ? new PrintStream(Files.newOutputStream(Paths.get(o.get("--events"))), true, "UTF-8")
                : System.out;
        session.events = events;
        try {
            return session.play(o.get("--data"), o.get("--assets").split(":"), o.getOrDefault("--lang", "en"),
                    launchArgs.toArray(new String[0]));
        } finally {
            if (events != System.out) events.close();
        }
    }

    private static Map<Long, List<String[]>> readScript(Path file) throws IOException {
        Map<Long, List<String[]>> commands = new TreeMap<>();
        for (String line : Files.readAllLines(file, StandardCharsets.UTF_8)) {
            String text = line.replaceAll("#.*", "").trim();
            if (text.isEmpty()) continue;
            String[] words = text.split("\\s+");
            String[] command = new String[words.length - 1];
            System.arraycopy(words, 1, command, 0, command.length);
            commands.computeIfAbsent(Long.parseLong(words[0]), k -> new ArrayList<>()).add(command);
        }
        return commands;
    }

    private int play(String data, String[] roots, String language, String[] launchArgs) throws Exception {
        this.data = Paths.get(data);
        Files.createDirectories(this.data);
        HostTrace.listen(line -> say("call " + line));
        // The activity's onCreate and onResume, on the UI thread, as Android calls them.
        ui.submit(() -> {
            System.loadLibrary("MarbleRush");
            AppActivity.startDesktop(data, language, 12, 120);
            EngineGlue.nativeCreate(this, data, new PhoneAssets(roots), new RecordingSound(), launchArgs);
            EngineGlue.nativeResume();
            surface.onResume();
        }).get();
        boolean ended = quit.await(10, TimeUnit.MINUTES);
        ui.shutdown();
        AppActivity.shutdownDesktop();
        HostTrace.listen(null);
        if (!ended) System.err.println("phone: the script did not quit");
        return !ended || failed || surface.failed() ? 1 : 0;
    }

    private PrintStream events = System.out;

    private void say(String event) {
        synchronized (this) {
            events.println(Math.max(1, surface.frame()) + " " + event);
            events.flush();
        }
    }

    // ---- GL thread ----

    @Override
    public void beforeFrame(long frame) {
        AppActivity.advanceFrame(frame);
        List<Runnable> due = later.remove(frame);
        if (due != null) for (Runnable call : due) onUi(call);
        List<String[]> commands = script.get(frame);
        if (commands == null) return;
        for (String[] c : commands) {
            switch (c[0]) {
                case "tap": {
                    float[] p = pixels(Float.parseFloat(c[1]), Float.parseFloat(c[2]));
                    onUi(() -> EngineGlue.nativeTouchBegan(0, p[0], p[1]));
                    later(frame + 1, () -> EngineGlue.nativeTouchEnded(0, p[0], p[1]));
                    break;
                }
                case "left":
                case "right": {
                    // A quarter or three quarters of the width, mid-height.
                    float x = surface.width() * (c[0].equals("left") ? 0.25f : 0.75f);
                    float y = surface.height() * 0.5f;
                    onUi(() -> EngineGlue.nativeTouchBegan(0, x, y));
                    later(frame + 1, () -> EngineGlue.nativeTouchEnded(0, x, y));
                    break;
                }
                case "back":
                    onUi(EngineGlue::nativeBackKey);
                    break;
                case "lowmemory":
                    onUi(EngineGlue::nativeLowMemory);
                    break;
                case "pause":
                    // Not waited for: the pause waits for this thread's next frame.
                    ui.submit(() -> pauseAndResume(Long.parseLong(c[1]), c.length > 2 ? c[2] : null,
                            c.length > 3 ? c[3] : null));
                    break;
                case "quit":
                    ui.submit(this::quit);
                    break;
                case "screenshot":
                    break;
                default:
                    System.err.println("phone: unknown command " + c[0]);
                    failed = true;
            }
        }
    }

    @Override
    public void afterFrame(long frame) {
        String shot = afterResumeShot;
        if (shot != null) {
            afterResumeShot = null;
            screenshot(shot);
            say("resumed");
        }
        List<String[]> commands = script.get(frame);
        if (commands == null) return;
        for (String[] c : commands)
            if (c[0].equals("screenshot")) screenshot(c[1]);
    }

    private void screenshot(String name) {
        int[] argb = PhoneGl.readPixels(surface.width(), surface.height());
        if (argb == null || name.contains("/") || !name.endsWith(".png")) {
            System.err.println("phone: no screenshot " + name);
            failed = true;
            return;
        }
        try {
            Files.write(out.resolve(name), PngWriter.encode(surface.width(), surface.height(), argb));
            say("shot " + name);
        } catch (IOException e) {
            System.err.println("phone: " + e.getMessage());
            failed = true;
        }
    }

    private float[] pixels(float x, float y) {
        float scale = surface.height() / DESIGN_HEIGHT;
        return new float[] {x * scale, surface.height() - y * scale};
    }

    // Runs `call` on the UI thread and waits, so that it reaches the glue before this frame.
    private void onUi(Runnable call) {
        try {
            ui.submit(call).get();
        } catch (Exception e) {
            throw new IllegalStateException(e);
        }
    }

    // Touch ends due at a later frame (GL thread only).
    private final Map<Long, List<Runnable>> later = new TreeMap<>();

    private void later(long frame, Runnable call) {
        later.computeIfAbsent(frame, k -> new ArrayList<>()).add(call);
    }

    // ---- UI thread ----

    private int pauses;
    private Path data;

    private void pauseAndResume(long awayMillis, String before, String after) {
        EngineGlue.nativePause();  // returns once the progress is on disk
        // What a kill right now would leave behind.
        try {
            Path store = data.resolve("UserDefaults.dat");
            if (Files.exists(store)) Files.copy(store, out.resolve("paused-" + (++pauses) + ".dat"),
                    java.nio.file.StandardCopyOption.REPLACE_EXISTING);
        } catch (IOException e) {
            System.err.println("phone: " + e.getMessage());
            failed = true;
        }
        say("paused");
        if (before != null) {
            // The picture the surface holds: the last frame drawn before the game stopped.
            CountDownLatch shot = new CountDownLatch(1);
            surface.queueEvent(() -> {
                screenshot(before);
                shot.countDown();
            });
            await(shot);
        }
        surface.onPause();  // the GL thread stops; its context is destroyed
        try {
            Thread.sleep(awayMillis);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
        afterResumeShot = after;
        EngineGlue.nativeResume();
        surface.onResume();  // a new GL thread with a new context
        if (after == null) say("resumed");
    }

    private void quit() {
        EngineGlue.nativePause();
        surface.onPause();
        say("quit");
        quit.countDown();
    }

    private static void await(CountDownLatch latch) {
        try {
            latch.await();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    // ---- The shell, called on the GL thread ----

    @Override
    public void showMessageBox(String title, String text) {
        ui.submit(() -> say("messagebox " + title + ": " + text));
    }

    @Override
    public void backKeyUnused() {
        ui.submit(() -> say("backunused"));
    }
}
