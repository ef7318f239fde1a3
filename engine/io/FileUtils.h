#pragma once
// File access for the engine: ordered search paths for assets, whole-file reads, the writable
// folder and atomic file replacement. Used on the game thread; writeFileAtomically of an absolute
// path also from the store's writer thread.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/AssetSource.h"

namespace eng {

class FileUtils {
public:
    // Called after the temporary file is written and synced, just before it is renamed over the
    // target. Returning false stops the write there, as a crash at that moment would.
    using BeforeRenameHook = std::function<bool(const std::string& tempPath, const std::string& finalPath)>;

    static FileUtils& instance();

    // Folders searched in order for relative names; each is stored with a trailing "/".
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // The full path of the first regular file found for `name`: an absolute name is returned as it
    // is, a relative one is tried in every search path in order. "" when no such file exists.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    // The whole file's bytes; "" and one log line when it is missing or unreadable.
    std::string getDataFromFile(const std::string& name) const;

    // Lookup and read in one pass, for readers that touch many files: the file fullPathForFilename
    // would find, read whole into `bytes`; `fullPath`, when given, gets its path once it is open.
    // Nothing is logged; `bytes` is empty unless the result is kRead.
    enum class ReadResult { kRead, kMissing, kUnreadable };
    ReadResult readFile(const std::string& name, std::string& bytes, std::string* fullPath = nullptr) const;

    // A file open for reading, for readers that take it in pieces; closed when dropped.
    class InputFile {
    public:
        InputFile() = default;
        ~InputFile();
        InputFile(const InputFile&) = delete;
        InputFile& operator=(const InputFile&) = delete;

        // Its size when it was opened; 0 also for special files that report none.
        size_t size() const { return size_; }
        // Up to `length` bytes into `into`: how many, 0 at the end, -1 on a read error.
        long read(char* into, size_t length);

    private:
        friend class FileUtils;
        void close();

        int fd_ = -1;
        size_t size_ = 0;
        // A file of the asset source, read whole when it was opened.
        bool inMemory_ = false;
        std::string memory_;
        size_t offset_ = 0;
    };
    // Opens the file fullPathForFilename would find (as readFile does); kRead means open.
    ReadResult openFile(const std::string& name, InputFile& file, std::string* fullPath = nullptr) const;

    // Files are looked for in `source` first and then in the file system; none (folders only) by
    // default. An Android build sets the APK's assets here.
    void setAssetSource(std::shared_ptr<const AssetSource> source) { assetSource_ = std::move(source); }
    // Whether `path` (a full path) is a file of the asset source, for readers that would
    // otherwise hand the path to a library that opens files itself.
    bool isInAssetSource(const std::string& path) const { return assetSource_ && assetSource_->isFile(path); }

    // The folder for files the app writes, made absolute (against the current directory) when it
    // is set; created (with its parents) if missing. Returns false, logs and keeps the previous
    // folder when it cannot be created. Until set, the current directory is used.
    bool setWritablePath(const std::string& dir);
    // Always ends in "/".
    std::string getWritablePath() const;

    // Replaces `path` (relative paths are taken inside the writable folder) by `bytes` so that a
    // crash at any moment leaves either the old or the new contents: write "<path>.tmp", fsync it,
    // rename it over `path`, fsync the folder, each through Storage::current(). Returns false on
    // any failure, with the reason logged, or stored in `error` instead when it is given.
    bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string* error = nullptr);

    void setBeforeRenameHookForTests(BeforeRenameHook hook) { beforeRename_ = std::move(hook); }

    // Hears the full path of every file readFile, openFile or getDataFromFile opens, for tools
    // that record what a run reads. None by default.
    using OpenObserver = std::function<void(const std::string& fullPath)>;
    void setOpenObserver(OpenObserver observer) { openObserver_ = std::move(observer); }

    // Back to the initial state: no search paths, writable folder the current directory, no hooks,
    // no asset source.
    void reset();

private:
    FileUtils() = default;

    bool isFile(const std::string& path) const;

    std::vector<std::string> searchPaths_;
    std::shared_ptr<const AssetSource> assetSource_;
    std::string writablePath_;
    BeforeRenameHook beforeRename_;
    OpenObserver openObserver_;
};

}  // namespace eng
