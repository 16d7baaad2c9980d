/*
 * Reads, inspects and replaces files through POSIX calls. A replacement runs open, write, commit
 * on an AtomicFile: the bytes collect in a temporary beside the target, and the rename happens
 * only after the writes, the fsync and the close succeeded, so the old file stays whole until
 * then. Reads open first and then ask fstat about that same descriptor, so the type and size
 * checked belong to the file being read. A killed process can leave temporaries behind, and
 * removeStaleTemporaries recognises them by the name pattern that AtomicFile::open gives them.
 */
#include "sprig/FileUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

namespace sprig {

namespace {

// "a/b.txt" gives "a", "/b.txt" gives "/" and "b.txt" gives ".", so the result is never empty and
// can be opened as a folder.
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// EINTR counts as closed: Linux has released the descriptor by then, and a second close could hit
// one that another thread has just been given.
bool closeChecked(int fd) { return ::close(fd) == 0 || errno == EINTR; }

// Opens for reading without waiting: a FIFO with no writer would block a plain open for ever.
// The caller checks the type with fstat before reading anything.
int openForReading(const std::string& path) {
    int fd;
    do {
        // O_NOCTTY keeps a terminal device from becoming the controlling terminal, and O_CLOEXEC
        // keeps the descriptor out of programs started by exec.
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// mkstemp's six characters.
bool temporarySuffix(const std::string& s) {
    if (s.size() != 6) return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

// Shared by AtomicFile::open, which builds names with it, and removeStaleTemporaries, which
// searches for it.
constexpr const char kTmpMark[] = ".tmp-";

}  // namespace

// --- atomic writes ------------------------------------------------------------------------------

AtomicFile::AtomicFile(AtomicFile&& o) noexcept { *this = std::move(o); }

// Drops this object's own unfinished temporary before taking over the other's. Setting the
// source's m_fd to -1 leaves the temporary with a single owner, so abandon on the source does
// nothing.
AtomicFile& AtomicFile::operator=(AtomicFile&& o) noexcept {
    if (this != &o) {
        abandon();
        m_fd = std::exchange(o.m_fd, -1);
        m_failed = o.m_failed;
        m_reserved = o.m_reserved;
        m_written = o.m_written;
        m_tmp = std::move(o.m_tmp);
        m_path = std::move(o.m_path);
    }
    return *this;
}

// Starts a new temporary and drops an unfinished earlier one. On failure m_fd stays -1, which
// makes write and commit return false. A reservation lets a full disk show up here, before
// anything is written.
bool AtomicFile::open(const std::string& path, size_t reserveBytes) {
    abandon();
    m_failed = m_reserved = false;
    m_written = 0;
    // Beside the target, so the rename stays within one file system and replaces it in one step.
    std::string tmp = path + kTmpMark + "XXXXXX";
    // mkostemp replaces the X's inside tmp itself, so tmp holds the real name from here on.
    const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fchmod(fd, 0644) == 0;  // mkstemp makes 0600; the files are ordinary user files
    if (ok && reserveBytes > 0) {
        const int err = ::posix_fallocate(fd, 0, off_t(reserveBytes));
        // posix_fallocate returns its error instead of setting errno. EINVAL and EOPNOTSUPP are
        // what a file system without reservation gives, so work goes on without it; a full disk
        // (ENOSPC) fails the open.
        ok = err == 0 || err == EINVAL || err == EOPNOTSUPP;
        m_reserved = err == 0;
    }
    if (!ok) {
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    m_fd = fd;
    m_tmp = std::move(tmp);
    m_path = path;
    return true;
}

bool AtomicFile::write(const void* data, size_t size) {
    if (m_fd < 0 || m_failed) return false;
    const char* p = static_cast<const char*>(data);
    // One write call may take only part of the data, so the loop advances by what was accepted. An
    // error sets m_failed for good, so commit cannot publish a file with a gap.
    while (size > 0) {
        const ssize_t n = ::write(m_fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            m_failed = true;
            return false;
        }
        p += n;
        size -= size_t(n);
        m_written += size_t(n);
    }
    return true;
}

bool AtomicFile::commit() {
    if (m_fd < 0) return false;
    // Space reserved beyond what was written goes back.
    bool ok = !m_failed && (!m_reserved || ::ftruncate(m_fd, off_t(m_written)) == 0);
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // an incomplete file.
    ok = ok && ::fsync(m_fd) == 0;
    // closeChecked stands first so that the descriptor is closed even when an earlier step failed.
    ok = closeChecked(m_fd) && ok;
    m_fd = -1;
    ok = ok && std::rename(m_tmp.c_str(), m_path.c_str()) == 0;
    if (!ok) {
        ::unlink(m_tmp.c_str());
        return false;
    }
    // Make the rename itself durable; failing here cannot tear the file, so it is not an error.
    const int dfd = ::open(folderOf(m_path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

// An m_fd of -1 means there is no temporary to drop, so repeated calls do nothing.
void AtomicFile::abandon() {
    if (m_fd < 0) return;
    ::close(m_fd);
    ::unlink(m_tmp.c_str());
    m_fd = -1;
}

// --- the file utilities -------------------------------------------------------------------------

const char* describe(FileUtils::Read r) {
    switch (r) {
        case FileUtils::Read::Ok:
            return "read";
        case FileUtils::Read::Missing:
            return "missing";
        case FileUtils::Read::NotAFile:
            return "not a regular file";
        case FileUtils::Read::TooLarge:
            return "too large";
        case FileUtils::Read::Failed:
            return "unreadable";
    }
    return "unreadable";
}

FileUtils& FileUtils::instance() {
    static FileUtils f;
    return f;
}

void FileUtils::setAssetRoot(std::string dir) {
    // "data" becomes "data/", so fullPath can append a name directly. An empty root stays empty
    // and names resolve against the current folder, not "/".
    if (!dir.empty() && dir.back() != '/') dir.push_back('/');
    m_assetRoot = std::move(dir);
}

void FileUtils::setWritablePath(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir.push_back('/');
    m_writable = std::move(dir);
    // No name is passed, so temporaries of all targets in the folder go. Call this before an
    // AtomicFile is open there, or its temporary is unlinked and its commit fails.
    if (!m_writable.empty()) removeStaleTemporaries(m_writable);
}

bool FileUtils::isFileExist(const std::string& path) const {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FileUtils::pathExists(const std::string& path) const {
    struct stat st;
    // lstat makes a dangling link count as present, and so does an error such as EACCES. A path
    // that cannot be examined is therefore not taken as free by moveAsideTo.
    return !path.empty() && (::lstat(path.c_str(), &st) == 0 || errno != ENOENT);
}

bool FileUtils::isFolder(const std::string& path) const {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string FileUtils::fullPath(const std::string& name) const {
    if (name.empty()) return {};
    // Asset names are bare file names; a name that tries to leave the asset folder is not one.
    if (name.find("..") != std::string::npos) return {};
    if (name.front() == '/') return isFileExist(name) ? name : std::string();
    std::string p = m_assetRoot + name;
    return isFileExist(p) ? p : std::string();
}

// Fills out only on Read::Ok; other results leave it empty. The limit is inclusive: a file of
// exactly maxBytes is accepted.
FileUtils::Read FileUtils::readFile(const std::string& path, std::string& out, size_t maxBytes) const {
    out.clear();
    const int fd = openForReading(path);
    struct stat st;
    if (fd < 0) {
        // ENOTDIR means that a parent in the path is not a folder, so nothing can exist at that
        // path.
        if (errno == ENOENT || errno == ENOTDIR) return Read::Missing;
        // A socket cannot be opened at all; say what it is rather than that it failed.
        return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) ? Read::NotAFile : Read::Failed;
    }
    Read r = Read::Ok;
    if (::fstat(fd, &st) != 0)
        r = Read::Failed;
    else if (!S_ISREG(st.st_mode))
        r = Read::NotAFile;
    else if (uint64_t(st.st_size) > maxBytes)
        r = Read::TooLarge;
    if (r == Read::Ok) {
        try {
            out.reserve(size_t(st.st_size));
            char buf[65536];
            for (;;) {
                const ssize_t n = ::read(fd, buf, sizeof buf);
                if (n < 0 && errno == EINTR) continue;
                if (n < 0) r = Read::Failed;
                // Zero is the end of the file and leaves r at Ok; a negative count has already set
                // Failed.
                if (n <= 0) break;
                if (out.size() + size_t(n) > maxBytes) {  // it grew while being read
                    r = Read::TooLarge;
                    break;
                }
                out.append(buf, size_t(n));
            }
        } catch (const std::bad_alloc&) {
            r = Read::Failed;
        }
    }
    ::close(fd);
    if (r != Read::Ok) {
        out.clear();
        out.shrink_to_fit();
    }
    return r;
}

bool FileUtils::fileSize(const std::string& path, uint64_t& size) const {
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    size = uint64_t(st.st_size);
    return true;
}

// True only when all size bytes were read. A shorter file gives false and may leave out partly
// filled.
bool FileUtils::readHead(const std::string& path, void* out, size_t size) const {
    const int fd = openForReading(path);
    if (fd < 0) return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    size_t got = 0;
    while (ok && got < size) {
        const ssize_t n = ::read(fd, static_cast<char*>(out) + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ok = false;
        else
            got += size_t(n);
    }
    ::close(fd);
    return ok;
}

bool FileUtils::writeFileAtomically(const std::string& path, const std::string& data) const {
    AtomicFile f;
    // The chain stops at the first failure, so a failed open or write never reaches the rename and
    // path keeps its old contents.
    return f.open(path) && f.write(data.data(), data.size()) && f.commit();
}

void FileUtils::removeStaleTemporaries(const std::string& dir, const std::string& name) const {
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return;
    const std::string folder = dir.empty() ? "./" : dir.back() == '/' ? dir : dir + "/";
    constexpr size_t kMark = sizeof kTmpMark - 1;
    while (const dirent* e = ::readdir(d)) {
        const std::string entry = e->d_name;
        // In "save.json.tmp-a1B2c3" the mark is at 9 and the suffix starts at 14. The last mark is
        // taken because the target's own name may contain one too.
        const size_t mark = entry.rfind(kTmpMark);
        if (mark == std::string::npos || mark == 0 || !temporarySuffix(entry.substr(mark + kMark))) continue;
        if (!name.empty() && entry.compare(0, mark, name) != 0) continue;
        if (!name.empty() && mark != name.size()) continue;
        const std::string path = folder + entry;
        struct stat st;
        // lstat does not follow links, so a symbolic link with a matching name is left alone.
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
    }
    ::closedir(d);
}

bool FileUtils::moveAsideTo(const std::string& from, const std::string& to) const {
    // rename would silently replace an existing file, so a taken name is refused first.
    if (pathExists(to)) return false;
    return std::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace sprig
