/*
 * Serves assets to the code under test from folders and zip archives, through the NDK's own
 * function names. A manager holds the list of roots and the options that make reads awkward;
 * opening a name walks the roots in order and copies the first match whole into a new AAsset. From
 * then on reads, seeks and lengths work on that copy and its offset, so the folder or archive is
 * not touched again. Opening raises a global counter and closing lowers it, which lets a test see
 * an asset left open.
 */
#include "testing/ndk/NdkAssetDouble.h"

#include <android/asset_manager.h>
#include <android/asset_manager_jni.h>
#include <minizip/unzip.h>
#include <sys/stat.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>

struct AAssetManager {
    std::vector<std::string> roots;
    ndkdouble::Options options;
};

// The offset may pass `readable` but not `length`, and `readable` is never above `length`: a
// shortened asset can be sought past the point where its reads end.
struct AAsset {
    std::string bytes;
    size_t length = 0;      // what getLength reports
    size_t readable = 0;    // what reads deliver before the end
    size_t offset = 0;
    bool buffer = false;    // getBuffer answers
    size_t chunk = 0;
};

namespace {

std::atomic<int> g_open{0};
std::mutex g_zipMutex;  // minizip handles are not shared between threads

bool endsWith(const std::string& s, const char* suffix) {
    const size_t n = std::strlen(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// The bytes of `name` in the zip at `archive`; `stored` tells whether the entry is uncompressed.
bool readZipEntry(const std::string& archive, const std::string& name, std::string& bytes, bool& stored) {
    std::lock_guard<std::mutex> lock(g_zipMutex);
    unzFile zip = unzOpen64(archive.c_str());
    if (!zip) return false;
    bool ok = false;
    unz_file_info64 info{};
    // The last argument 1 asks minizip for a case-sensitive match, so "A.png" does not find
    // "a.png" on any host.
    if (unzLocateFile(zip, name.c_str(), 1) == UNZ_OK &&
        unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK &&
        unzOpenCurrentFile(zip) == UNZ_OK) {
        bytes.resize(static_cast<size_t>(info.uncompressed_size));
        size_t got = 0;
        int n = 1;
        // One call may deliver less than asked, so the loop goes on until the entry is full. An
        // error or an early end leaves `got` short and fails the check below; an empty entry skips
        // the loop and still succeeds with 0 == 0.
        while (got < bytes.size() && (n = unzReadCurrentFile(zip, &bytes[got], unsigned(bytes.size() - got))) > 0)
            got += size_t(n);
        // Closing comes first in the condition so that it happens even after a short read. It also
        // reports a CRC mismatch once the entry was read to its end.
        ok = unzCloseCurrentFile(zip) == UNZ_OK && got == bytes.size();
        stored = info.compression_method == 0;
    }
    unzClose(zip);
    return ok;
}

bool readFolderFile(const std::string& folder, const std::string& name, std::string& bytes) {
    const std::string path = folder + "/" + name;
    struct stat st {};
    // Opening a directory as a stream can succeed on Linux, so the file type is checked first and
    // a name that is a folder counts as not found.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream all;
    // For an empty file this sets the fail bit of `all`, which is deliberately not consulted: the
    // string is then empty and the file still counts as found.
    all << in.rdbuf();
    bytes = all.str();
    return true;
}

}  // namespace

namespace ndkdouble {

AAssetManager* makeAssetManager(const std::vector<std::string>& roots, const Options& options) {
    static std::mutex mutex;
    // Holding pointers keeps each manager at its address when the vector grows, so those handed
    // out earlier stay valid.
    static std::vector<std::unique_ptr<AAssetManager>> managers;
    std::lock_guard<std::mutex> lock(mutex);
    managers.push_back(std::make_unique<AAssetManager>(AAssetManager{roots, options}));
    return managers.back().get();
}

int openAssetCount() { return g_open.load(); }

}  // namespace ndkdouble

extern "C" {

// The Java object is the stand-in's asset manager: its field "roots" (String[]) lists the roots.
AAssetManager* AAssetManager_fromJava(JNIEnv* env, jobject assetManager) {
    if (!env || !assetManager) return nullptr;
    jclass cls = env->GetObjectClass(assetManager);
    jfieldID field = env->GetFieldID(cls, "roots", "[Ljava/lang/String;");
    env->DeleteLocalRef(cls);
    if (!field) {
        // A missing field leaves a NoSuchFieldError pending, and it has to be cleared before
        // further JNI calls; the caller sees just the null.
        env->ExceptionClear();
        return nullptr;
    }
    auto array = static_cast<jobjectArray>(env->GetObjectField(assetManager, field));
    std::vector<std::string> roots;
    const jsize n = array ? env->GetArrayLength(array) : 0;
    for (jsize i = 0; i < n; ++i) {
        auto s = static_cast<jstring>(env->GetObjectArrayElement(array, i));
        if (!s) continue;
        const char* chars = env->GetStringUTFChars(s, nullptr);
        if (chars) roots.emplace_back(chars);
        env->ReleaseStringUTFChars(s, chars);
        // Dropping the reference inside the loop keeps the number of live local references
        // constant, however many roots are listed.
        env->DeleteLocalRef(s);
    }
    if (array) env->DeleteLocalRef(array);
    // Each call makes a new manager, with default options: buffers on, no read limit and no short
    // reads.
    return ndkdouble::makeAssetManager(roots);
}

AAsset* AAssetManager_open(AAssetManager* mgr, const char* filename, int mode) {
    if (!mgr || !filename || mode < AASSET_MODE_UNKNOWN || mode > AASSET_MODE_BUFFER) return nullptr;
    const std::string name(filename);
    // Names are relative to a root, so an absolute one opens nothing.
    if (name.empty() || name.front() == '/') return nullptr;
    for (const std::string& root : mgr->roots) {
        std::string bytes;
        bool stored = true;
        const bool found = endsWith(root, ".zip") || endsWith(root, ".apk") ? readZipEntry(root, name, bytes, stored)
                                                                            : readFolderFile(root, name, bytes);
        if (!found) continue;
        auto* asset = new AAsset;
        asset->length = bytes.size();
        asset->readable = bytes.size();
        auto shortRead = mgr->options.shortReads.find(name);
        // For a 10-byte asset, an entry of 4 gives length 10 but readable 4; an entry of 10 or
        // more changes nothing.
        if (shortRead != mgr->options.shortReads.end() && shortRead->second < bytes.size())
            asset->readable = shortRead->second;
        asset->bytes = std::move(bytes);
        // A shortened asset offers no buffer, because the buffer would hand out the bytes that its
        // reads hold back.
        asset->buffer = mgr->options.buffers && stored && asset->readable == asset->length;
        asset->chunk = mgr->options.readChunk;
        ++g_open;
        return asset;
    }
    return nullptr;
}

int AAsset_read(AAsset* asset, void* buf, size_t count) {
    if (!asset || !buf) return -1;
    // After a seek the offset can lie beyond `readable`, where the unsigned subtraction would
    // wrap: with readable 4 and offset 6 the result must be 0.
    size_t n = asset->offset < asset->readable ? asset->readable - asset->offset : 0;
    if (count < n) n = count;
    // With 10 bytes left, a count of 8 and a chunk of 3, successive calls return 3, 3, 3, 1 and
    // then 0 for the end.
    if (asset->chunk && asset->chunk < n) n = asset->chunk;
    std::memcpy(buf, asset->bytes.data() + asset->offset, n);
    asset->offset += n;
    return static_cast<int>(n);
}

off64_t AAsset_seek64(AAsset* asset, off64_t offset, int whence) {
    if (!asset) return -1;
    off64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? off64_t(asset->offset) : off64_t(asset->length);
    if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return -1;
    const off64_t to = base + offset;
    // The exact end is a valid target, and a refused seek leaves the offset where it was.
    if (to < 0 || to > off64_t(asset->length)) return -1;
    asset->offset = size_t(to);
    return to;
}

off_t AAsset_seek(AAsset* asset, off_t offset, int whence) { return off_t(AAsset_seek64(asset, offset, whence)); }

void AAsset_close(AAsset* asset) {
    if (!asset) return;
    --g_open;
    delete asset;
}

const void* AAsset_getBuffer(AAsset* asset) { return asset && asset->buffer ? asset->bytes.data() : nullptr; }

off64_t AAsset_getLength64(AAsset* asset) { return asset ? off64_t(asset->length) : -1; }
off_t AAsset_getLength(AAsset* asset) { return off_t(AAsset_getLength64(asset)); }

off64_t AAsset_getRemainingLength64(AAsset* asset) {
    // Counted from the full length, so a shortened asset still reports bytes remaining after its
    // reads have begun to return 0.
    return asset ? off64_t(asset->length) - off64_t(asset->offset) : -1;
}
off_t AAsset_getRemainingLength(AAsset* asset) { return off_t(AAsset_getRemainingLength64(asset)); }

int AAsset_isAllocated(AAsset* asset) { return asset && !asset->buffer ? 1 : 0; }

}  // extern "C"
