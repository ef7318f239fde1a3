package jnitest;

// The Java side of the JNI facility's tests.
public final class Probe {
    private static final Probe INSTANCE = new Probe("probe");
    private final String name;

    private Probe(String name) {
        this.name = name;
    }

    public static Object getInstance() {
        return INSTANCE;
    }

    public String name() {
        return name;
    }

    public static int add(int a, int b) {
        return a + b;
    }

    public static String nothing() {
        return null;
    }

    // Non-ASCII in every UTF-8 length, a character beyond U+FFFF and a NUL.
    public static String sample() {
        return "h\u00e9llo \u4e16\u754c \ud83d\ude00 \u0000end";
    }

    // The UTF-16 code units of s in hex, so native code can check what Java received.
    public static String codeUnits(String s) {
        StringBuilder b = new StringBuilder();
        for (int i = 0; i < s.length(); i++) {
            if (i > 0) b.append(' ');
            b.append(Integer.toHexString(s.charAt(i)));
        }
        return b.toString();
    }

    public static Thread currentThread() {
        return Thread.currentThread();
    }
}
