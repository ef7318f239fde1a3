#pragma once
// A stand-in for the NDK's asset manager (libandroid's AAssetManager_* and AAsset_* functions),
// linked where no Android system library exists: the assets are the files of a list of roots,
// each a folder or a zip archive, the first holding a name winning (as an APK's assets/ merges
// what the build put there). It keeps the documented contract, including its awkward parts: a
// read may return fewer bytes than asked, AAsset_getBuffer may return null (always for a
// compressed zip entry), an unknown open mode opens nothing.
#include <cstddef>
#include <map>
#include <string>
#include <vector>

struct AAssetManager;

namespace ndkdouble {

struct Options {
    // Largest number of bytes one AAsset_read returns (0: as many as asked).
    size_t readChunk = 0;
    // Whether AAsset_getBuffer answers for files of folders and stored (uncompressed) zip entries.
    bool buffers = true;
    // Assets whose reads end early: name -> bytes delivered before the read reports the end,
    // while AAsset_getLength reports the whole length (a damaged APK entry).
    std::map<std::string, size_t> shortReads;
};

// A manager over `roots`; it lives until the process ends.
AAssetManager* makeAssetManager(const std::vector<std::string>& roots, const Options& options = {});
// How many assets are open now, for tests that check every open asset is closed.
int openAssetCount();

}  // namespace ndkdouble
