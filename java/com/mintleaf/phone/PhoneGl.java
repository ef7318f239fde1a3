package com.mintleaf.phone;

/**
 * The phone stand-in's own native library (libPhoneStandIn.so, not the game's): an OpenGL ES 2.0
 * context without a window, as the GL thread of a surface view has, and the picture read back.
 */
final class PhoneGl {
    static {
        System.loadLibrary("PhoneStandIn");
    }

    private PhoneGl() {}

    /** Creates a context with a width x height surface, current on the calling thread; 0 when it cannot. */
    static native long createContext(int width, int height);

    /** Un-currents and destroys it: every GL name made in it is gone. */
    static native void destroyContext(long context);

    /** The framebuffer's pixels, ARGB, top row first; null when nothing is current. */
    static native int[] readPixels(int width, int height);
}
