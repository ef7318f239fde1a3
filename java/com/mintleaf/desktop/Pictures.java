package com.mintleaf.desktop;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

/**
 * The platform's pictures (avatars, game icons, advertisements), answered from local files.
 * Addresses look like "desktop://avatar/3.png"; only that form is accepted, so an address can
 * never name a file outside the picture folder. Each picture is drawn once, the first time it
 * is asked for.
 */
public final class Pictures {
    private static final Pattern ADDRESS = Pattern.compile("desktop://(avatar|icon|ad)/([a-z0-9_]{1,32})\\.png");

    private final Path folder;

    public Pictures(Path dataFolder) {
        this.folder = dataFolder.resolve("pictures");
    }

    public static String address(String kind, String name) {
        return "desktop://" + kind + "/" + name + ".png";
    }

    /** The local file for `url`, drawn if needed; null for an address of another form. */
    public synchronized Path localFile(String url) {
        if (url == null) return null;
        Matcher m = ADDRESS.matcher(url);
        if (!m.matches()) return null;
        String kind = m.group(1);
        String name = m.group(2);
        Path file = folder.resolve(kind + "_" + name + ".png");
        if (Files.isRegularFile(file)) return file;
        int[] size = kind.equals("ad") ? new int[] {400, 240} : new int[] {96, 96};
        byte[] png = PngWriter.encode(size[0], size[1], draw(kind, name, size[0], size[1]));
        try {
            Files.createDirectories(folder);
            Path temp = folder.resolve(file.getFileName() + ".tmp");
            Files.write(temp, png);
            Files.move(temp, file, StandardCopyOption.REPLACE_EXISTING, StandardCopyOption.ATOMIC_MOVE);
            return file;
        } catch (IOException e) {
            System.err.println("[platform] cannot write " + file + ": " + e);
            return null;
        }
    }

    /** A flat colour from the name with a lighter disc (avatars, icons) or band (advertisements). */
    private static int[] draw(String kind, String name, int w, int h) {
        int hash = name.hashCode() * 0x9E3779B1;
        int base = 0xff000000 | (0x40 + ((hash >>> 16) & 0x7f)) << 16 | (0x40 + ((hash >>> 8) & 0x7f)) << 8
                | (0x40 + (hash & 0x7f));
        int light = 0xff000000 | (base & 0xfefefe) >> 1 | 0x808080;
        int[] px = new int[w * h];
        for (int y = 0; y < h; y++) {
            for (int x = 0; x < w; x++) {
                boolean mark;
                if (kind.equals("ad")) {
                    mark = y > h / 3 && y < 2 * h / 3;
                } else {
                    int dx = 2 * x - w, dy = 2 * y - h;
                    mark = dx * dx + dy * dy < (w * w) / 3;
                }
                px[y * w + x] = mark ? light : base;
            }
        }
        return px;
    }
}
