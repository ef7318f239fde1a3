package com.mintleaf.desktop;

/**
 * Tells the desktop host of every call the native library makes into the activity, as
 * "<JavaMethod> <arguments...>" (texts quoted). The host registers the native method and turns
 * tracing on; until then nothing is sent.
 */
public final class HostTrace {
    private static volatile boolean enabled;
    private static volatile java.util.function.Consumer<String> listener;

    private HostTrace() {}

    /** Called by the host once it has registered {@link #call}. */
    public static void enable(boolean on) {
        enabled = on;
    }

    public static boolean isEnabled() {
        return enabled || listener != null;
    }

    /** For a host in Java (the phone stand-in): every call goes to `l` instead; null stops it. */
    public static void listen(java.util.function.Consumer<String> l) {
        listener = l;
    }

    private static native void call(String line);

    public static String format(String method, Object... args) {
        StringBuilder b = new StringBuilder(method);
        for (Object a : args) {
            b.append(' ');
            if (a instanceof String || a == null) Json.quote(b, a == null ? "" : (String) a);
            else b.append(a);
        }
        return b.toString();
    }

    public static void record(String method, Object... args) {
        java.util.function.Consumer<String> l = listener;
        if (l != null) l.accept(format(method, args));
        else if (enabled) call(format(method, args));
    }
}
