package com.mintleaf.desktop;

import java.io.ByteArrayOutputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.util.zip.Adler32;
import java.util.zip.CRC32;

/**
 * Writes RGBA pictures as PNG files with stored (uncompressed) deflate blocks: small pictures
 * only, and no native compressor state to clean up.
 */
public final class PngWriter {
    private PngWriter() {}

    /** `argb` holds width * height pixels, rows top first, 0xAARRGGBB. */
    public static byte[] encode(int width, int height, int[] argb) {
        try {
            ByteArrayOutputStream raw = new ByteArrayOutputStream();
            for (int y = 0; y < height; y++) {
                raw.write(0);  // no filter
                for (int x = 0; x < width; x++) {
                    int p = argb[y * width + x];
                    raw.write((p >> 16) & 0xff);
                    raw.write((p >> 8) & 0xff);
                    raw.write(p & 0xff);
                    raw.write((p >>> 24) & 0xff);
                }
            }
            byte[] scanlines = raw.toByteArray();

            ByteArrayOutputStream png = new ByteArrayOutputStream();
            DataOutputStream out = new DataOutputStream(png);
            out.write(new byte[] {(byte) 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'});
            ByteArrayOutputStream ihdr = new ByteArrayOutputStream();
            DataOutputStream h = new DataOutputStream(ihdr);
            h.writeInt(width);
            h.writeInt(height);
            h.write(new byte[] {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter set, no interlace
            chunk(out, "IHDR", ihdr.toByteArray());
            chunk(out, "IDAT", zlibStored(scanlines));
            chunk(out, "IEND", new byte[0]);
            return png.toByteArray();
        } catch (IOException e) {
            throw new IllegalStateException(e);
        }
    }

    private static byte[] zlibStored(byte[] data) throws IOException {
        ByteArrayOutputStream z = new ByteArrayOutputStream();
        DataOutputStream out = new DataOutputStream(z);
        out.write(0x78);
        out.write(0x01);
        int pos = 0;
        do {
            int n = Math.min(65535, data.length - pos);
            boolean last = pos + n >= data.length;
            out.write(last ? 1 : 0);
            out.write(n & 0xff);
            out.write((n >> 8) & 0xff);
            out.write(~n & 0xff);
            out.write((~n >> 8) & 0xff);
            out.write(data, pos, n);
            pos += n;
        } while (pos < data.length);
        Adler32 adler = new Adler32();
        adler.update(data, 0, data.length);
        out.writeInt((int) adler.getValue());
        return z.toByteArray();
    }

    private static void chunk(DataOutputStream out, String type, byte[] body) throws IOException {
        byte[] name = type.getBytes(StandardCharsets.US_ASCII);
        out.writeInt(body.length);
        out.write(name);
        out.write(body);
        CRC32 crc = new CRC32();
        crc.update(name);
        crc.update(body);
        out.writeInt((int) crc.getValue());
    }
}
