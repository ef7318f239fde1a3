package com.mintleaf.desktop;

import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.util.Properties;
import java.util.TreeSet;

/**
 * What the simulated platform remembers between runs, as a properties file in the data folder.
 * Every change is written at once; the file is replaced atomically (temporary file, then rename).
 * A file that cannot be read is kept aside as "<name>.bad" and the platform starts afresh.
 */
public final class PlatformState {
    public static final String FILE_NAME = "platform.properties";

    private final Path file;
    private final Properties values = new Properties();

    public PlatformState(Path folder) {
        this.file = folder.resolve(FILE_NAME);
        load();
    }

    private void load() {
        if (!Files.isRegularFile(file)) return;
        try (InputStream in = Files.newInputStream(file)) {
            values.load(in);
        } catch (IOException | IllegalArgumentException e) {
            values.clear();
            try {
                Files.move(file, file.resolveSibling(FILE_NAME + ".bad"), StandardCopyOption.REPLACE_EXISTING);
            } catch (IOException ignored) {
                // Nothing more to keep.
            }
            System.err.println("[platform] unreadable " + file + " kept aside: " + e);
        }
    }

    public synchronized String text(String key, String fallback) {
        return values.getProperty(key, fallback);
    }

    public synchronized int integer(String key, int fallback) {
        String v = values.getProperty(key);
        if (v == null) return fallback;
        try {
            return Integer.parseInt(v.trim());
        } catch (NumberFormatException e) {
            return fallback;
        }
    }

    public synchronized long number(String key, long fallback) {
        String v = values.getProperty(key);
        if (v == null) return fallback;
        try {
            return Long.parseLong(v.trim());
        } catch (NumberFormatException e) {
            return fallback;
        }
    }

    public synchronized boolean flag(String key, boolean fallback) {
        String v = values.getProperty(key);
        return v == null ? fallback : Boolean.parseBoolean(v.trim());
    }

    public synchronized boolean has(String key) {
        return values.containsKey(key);
    }

    public synchronized void put(String key, Object value) {
        values.setProperty(key, String.valueOf(value));
    }

    public synchronized void remove(String key) {
        values.remove(key);
    }

    /** Keys that start with `prefix`, sorted. */
    public synchronized TreeSet<String> keysWithPrefix(String prefix) {
        TreeSet<String> out = new TreeSet<>();
        for (String k : values.stringPropertyNames())
            if (k.startsWith(prefix)) out.add(k);
        return out;
    }

    /** Writes the file; false (logged) when it cannot. */
    public synchronized boolean save() {
        Path temp = file.resolveSibling(FILE_NAME + ".tmp");
        try {
            Files.createDirectories(file.getParent());
            try (OutputStream out = Files.newOutputStream(temp)) {
                values.store(out, "MarbleRush desktop platform");
            }
            Files.move(temp, file, StandardCopyOption.REPLACE_EXISTING, StandardCopyOption.ATOMIC_MOVE);
            return true;
        } catch (IOException e) {
            System.err.println("[platform] cannot write " + file + ": " + e);
            return false;
        }
    }
}
