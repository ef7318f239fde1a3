package com.mintleaf.desktop;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.FileAlreadyExistsException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardOpenOption;
import java.util.UUID;

/**
 * The device's identifier, in a file of its own in the data folder, written once and never
 * rewritten: the game's cipher key contains it, so a new one would make its stored values
 * unreadable. Losing or resetting the platform's state keeps it. A folder from before this file
 * gives its "deviceId" from platform.properties; only a folder with neither gets a new one.
 */
public final class DeviceId {
    public static final String FILE_NAME = "device-id";

    private DeviceId() {}

    /** The identifier of `folder`, made and written the first time. */
    public static String of(Path folder, PlatformState legacy) {
        Path file = folder.resolve(FILE_NAME);
        String kept = read(file);
        if (kept != null) return kept;
        String id = legacy.text("deviceId", "").trim();
        if (id.isEmpty()) id = UUID.randomUUID().toString();
        try {
            Files.createDirectories(folder);
            Files.write(file, (id + "\n").getBytes(StandardCharsets.UTF_8), StandardOpenOption.CREATE_NEW,
                    StandardOpenOption.WRITE, StandardOpenOption.SYNC);
        } catch (FileAlreadyExistsException e) {
            // Another start wrote it first (or it is unreadable): its text, when there is one, wins.
            String other = read(file);
            if (other != null) return other;
        } catch (IOException e) {
            System.err.println("[platform] cannot write " + file + ": " + e);
        }
        return id;
    }

    private static String read(Path file) {
        try {
            String text = Files.readString(file, StandardCharsets.UTF_8).trim();
            return text.isEmpty() ? null : text;
        } catch (IOException e) {
            return null;
        }
    }
}
