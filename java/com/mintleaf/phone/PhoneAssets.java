package com.mintleaf.phone;

/**
 * Stands in for the activity's AssetManager: the APK's assets/ as a list of roots (folders or zip
 * archives), the first holding a name winning. The native asset manager's stand-in reads the field.
 */
public final class PhoneAssets {
    public final String[] roots;

    public PhoneAssets(String... roots) {
        this.roots = roots.clone();
    }
}
