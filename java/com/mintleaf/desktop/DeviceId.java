package com.mintleaf.desktop;

import java.io.IOException;
import java.nio.ByteBuffer;
import java.nio.channels.FileChannel;
import java.nio.channels.SeekableByteChannel;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.nio.file.StandardOpenOption;
import java.nio.file.attribute.BasicFileAttributes;
import java.time.LocalDateTime;
import java.time.format.DateTimeFormatter;
import java.util.UUID;
import java.util.regex.Pattern;

/**
 * The device's identifier, in a file of its own in the data folder, written once and never
 * rewritten: the game's cipher key contains it, so a new one would make its stored values
 * unreadable. Losing or resetting the platform's state keeps it. A folder from before this file
 * gives its "deviceId" from platform.properties; only a folder with neither gets a new one.
 *
 * The file is read as the game's store is: only a regular file of a few bytes, never waiting on
 * a FIFO. One that does not hold a valid id (empty after a full disk, damaged, something else in
 * its place) is kept aside as "device-id.bad-<time>" and replaced by a new id, written to a
 * temporary file, synced and renamed into place. When the id cannot be written, this start's id
 * goes to platform.properties (saved with the platform's state), so that the next start finds it
 * there and keeps it.
 */
public final class DeviceId {
    public static final String FILE_NAME = "device-id";
    static final int MAX_BYTES = 256;
    private static final Pattern VALID = Pattern.compile("[A-Za-z0-9._:-]{1,128}");
    private static final String LEGACY_KEY = "deviceId";

    private DeviceId() {}

    /** What the file gave: the id, or null with the reason it is not one (null when missing). */
    private static final class Found {
        final String id;
        final String problem;

        Found(String id, String problem) {
            this.id = id;
            this.problem = problem;
        }
    }

    /** The identifier of `folder`, made and written the first time. */
    public static String of(Path folder, PlatformState legacy) {
        Path file = folder.resolve(FILE_NAME);
        Found found = read(file);
        if (found.id != null) return found.id;
        String id = legacy.text(LEGACY_KEY, "").trim();
        if (!VALID.matcher(id).matches()) id = UUID.randomUUID().toString();
        if (found.problem != null) note("\"" + file + "\" holds no device id (" + found.problem + ")");
        String failure = write(folder, file, id, found.problem != null);
        if (failure != null) {
            note("cannot write " + file + ": " + failure + "; this start's id is kept in " + PlatformState.FILE_NAME);
            legacy.put(LEGACY_KEY, id);
            legacy.save();
        }
        return id;
    }

    private static Found read(Path file) {
        BasicFileAttributes attributes;
        try {
            attributes = Files.readAttributes(file, BasicFileAttributes.class);
        } catch (NoSuchFileException e) {
            // A link to nothing is not nothing: it is kept aside like any other odd entry.
            return new Found(null, Files.isSymbolicLink(file) ? "a link to nothing" : null);
        } catch (IOException e) {
            return new Found(null, e.toString());
        }
        if (!attributes.isRegularFile()) return new Found(null, "not a regular file");
        if (attributes.size() > MAX_BYTES) return new Found(null, "larger than " + MAX_BYTES + " bytes");
        // At most one byte more than the cap, should it have grown since.
        ByteBuffer buffer = ByteBuffer.allocate(MAX_BYTES + 1);
        try (SeekableByteChannel in = Files.newByteChannel(file, StandardOpenOption.READ)) {
            while (buffer.hasRemaining() && in.read(buffer) > 0) {
            }
        } catch (IOException e) {
            return new Found(null, e.toString());
        }
        if (buffer.position() > MAX_BYTES) return new Found(null, "larger than " + MAX_BYTES + " bytes");
        String text = new String(buffer.array(), 0, buffer.position(), StandardCharsets.UTF_8).trim();
        if (text.isEmpty()) return new Found(null, "empty");
        if (!VALID.matcher(text).matches()) return new Found(null, "not a device id");
        return new Found(text, null);
    }

    /** Writes `id` to `file` atomically, keeping what is there aside first; the failure, or null. */
    private static String write(Path folder, Path file, String id, boolean keepAside) {
        Path temp = folder.resolve(FILE_NAME + ".tmp");
        try {
            Files.createDirectories(folder);
            // Whatever a cut write or anyone else left under the temporary name (a link is
            // removed, not followed); a new file is made.
            Files.deleteIfExists(temp);
            Files.write(temp, (id + "\n").getBytes(StandardCharsets.UTF_8), StandardOpenOption.CREATE_NEW,
                    StandardOpenOption.WRITE, StandardOpenOption.SYNC);
            if (keepAside && Files.exists(file, LinkOption.NOFOLLOW_LINKS)) {
                Path aside = asideName(folder);
                Files.move(file, aside);
                note("kept as " + aside);
            }
            Files.move(temp, file, StandardCopyOption.ATOMIC_MOVE);
            syncFolder(folder);
            return null;
        } catch (IOException | UnsupportedOperationException e) {
            try {
                Files.deleteIfExists(temp);
            } catch (IOException ignored) {
                // A leftover temporary file is removed by the next write.
            }
            return e.toString();
        }
    }

    private static Path asideName(Path folder) {
        String stamp = LocalDateTime.now().format(DateTimeFormatter.ofPattern("yyyyMMdd'T'HHmmss"));
        Path aside = folder.resolve(FILE_NAME + ".bad-" + stamp);
        for (int n = 2; Files.exists(aside, LinkOption.NOFOLLOW_LINKS); n++)
            aside = folder.resolve(FILE_NAME + ".bad-" + stamp + "-" + n);
        return aside;
    }

    /** The rename durable too; where a folder cannot be synced this way, the rename stands as it is. */
    private static void syncFolder(Path folder) {
        try (FileChannel dir = FileChannel.open(folder, StandardOpenOption.READ)) {
            dir.force(true);
        } catch (IOException ignored) {
            // Not every system lets a folder be opened for this.
        }
    }

    private static void note(String text) {
        System.err.println("[platform] " + text);
    }
}
