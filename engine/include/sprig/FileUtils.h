// Asset lookup, the writable folder, and every file operation of the engine: the one place that
// talks to the operating system's file calls, so the rest of the core reads and writes files
// only through these.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace sprig {

// A file written in full or not at all: the bytes go to a temporary file beside the target
// ("<path>.tmp-" and six characters), which is synced, renamed over the target in one step and
// the folder synced so the rename lasts. An earlier file at the target stays as it was on any
// failure, and an AtomicFile destroyed before commit() removes its temporary. Movable, so one
// thread may open it and another write and commit it.
class AtomicFile {
public:
    AtomicFile() = default;
    AtomicFile(AtomicFile&& o) noexcept;
    AtomicFile& operator=(AtomicFile&& o) noexcept;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    ~AtomicFile() { abandon(); }

    // Makes the temporary file (mode 0644), with reserveBytes of disk set aside for it so that a
    // full disk is found here rather than by a later write (a file system that cannot reserve is
    // not an error; what the writes leave unused goes back on commit). False when it cannot be
    // made (missing or read-only folder, no room); nothing is left behind then.
    bool open(const std::string& path, size_t reserveBytes = 0);
    bool isOpen() const { return m_fd >= 0; }
    // Appends bytes; false once any write has failed (later calls do nothing).
    bool write(const void* data, size_t size);
    // Syncs, renames over the target and syncs the folder. False, with the temporary removed
    // and the target untouched, when a write failed or any step fails.
    bool commit();
    // Removes the temporary file without touching the target.
    void abandon();
    const std::string& path() const { return m_path; }

private:
    int m_fd = -1;
    bool m_failed = false;
    bool m_reserved = false;
    size_t m_written = 0;
    std::string m_tmp, m_path;
};

class FileUtils {
public:
    // The most any reader takes in whole: an uncompressed picture at the size cap (4096 x 4096
    // RGBA with its filter bytes and the compressor's stored-block framing, 67.2 MB). Larger
    // files are refused unread; readers of smaller formats pass their own, smaller cap.
    static constexpr size_t kMaxReadBytes = size_t(68) << 20;

    enum class Read {
        Ok,
        Missing,   // nothing at the path
        NotAFile,  // a folder, a FIFO, a device, a socket: never opened for reading in full
        TooLarge,  // more than the cap; nothing was read
        Failed,    // there, but it cannot be opened or read
    };

    static FileUtils& instance();
    void setAssetRoot(std::string dir);
    const std::string& assetRoot() const { return m_assetRoot; }
    // Full path of an asset name; empty when no such file exists.
    std::string fullPath(const std::string& name) const;
    // A regular file (following symbolic links) is at path.
    bool isFileExist(const std::string& path) const;
    // Anything at all is at path (a dangling symbolic link counts).
    bool pathExists(const std::string& path) const;
    // A folder (following symbolic links) is at path.
    bool isFolder(const std::string& path) const;
    // Per-user data folder, ending with '/'. Setting it removes the temporary files that writes
    // killed half way left in it (see removeStaleTemporaries).
    void setWritablePath(std::string dir);
    const std::string& writablePath() const { return m_writable; }

    // The whole file, of at most maxBytes. Never blocks: the file is opened without waiting and
    // its type checked before any read, so a FIFO or a device in place of a file is refused
    // instead of hanging the caller. out is empty unless Ok.
    Read readFile(const std::string& path, std::string& out, size_t maxBytes) const;
    bool readFile(const std::string& path, std::string& out) const {
        return readFile(path, out, kMaxReadBytes) == Read::Ok;
    }
    // The size of the regular file at path; false when there is none.
    bool fileSize(const std::string& path, uint64_t& size) const;
    // The first size bytes of a regular file; false when it is shorter or not one. Never blocks.
    bool readHead(const std::string& path, void* out, size_t size) const;
    // Through an AtomicFile; the old file survives a failure.
    bool writeFileAtomically(const std::string& path, const std::string& data) const;

    // Removes what AtomicFile writes killed half way left behind: regular files in dir named
    // "<name>.tmp-" and six letters or digits; when name is given, only those of that name.
    // Every other file is left alone.
    void removeStaleTemporaries(const std::string& dir, const std::string& name = {}) const;
    // Renames from to to, only when nothing is at to; false otherwise.
    bool moveAsideTo(const std::string& from, const std::string& to) const;

private:
    std::string m_assetRoot;
    std::string m_writable;
};

// What a Read result says in a log line: "missing", "not a regular file", ...
const char* describe(FileUtils::Read r);

}  // namespace sprig
