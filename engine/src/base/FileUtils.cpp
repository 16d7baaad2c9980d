/*
 * Resolves asset names to existing files and reads or replaces whole files. Both folder setters
 * end a non-empty path with a slash, which lets fullPath() join folder and name by plain
 * concatenation; failures come back as an empty string or false.
 */
#include "sprig/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace sprig {

FileUtils& FileUtils::instance() {
    static FileUtils f;
    return f;
}

void FileUtils::setAssetRoot(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir.push_back('/');
    m_assetRoot = std::move(dir);
}

void FileUtils::setWritablePath(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir.push_back('/');
    m_writable = std::move(dir);
}

bool FileUtils::isFileExist(const std::string& path) const {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string FileUtils::fullPath(const std::string& name) const {
    if (name.empty()) return {};
    // Asset names are bare file names; a name that tries to leave the asset folder is not one.
    if (name.find("..") != std::string::npos) return {};
    if (name.front() == '/') return isFileExist(name) ? name : std::string();
    std::string p = m_assetRoot + name;
    return isFileExist(p) ? p : std::string();
}

// out changes only on success; an empty file succeeds with an empty string.
bool FileUtils::readFile(const std::string& path, std::string& out) const {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return false;
    out = ss.str();
    return true;
}

bool FileUtils::writeFileAtomically(const std::string& path, const std::string& data) const {
    // The temporary sits beside the target because rename() cannot replace a file across file
    // systems.
    std::string tmp = path + ".tmp-XXXXXX";
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) return false;
    const char* p = data.data();
    size_t left = data.size();
    bool ok = true;
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        p += n;
        left -= size_t(n);
    }
    // mkstemp() creates the file as 0600, hence the wider mode; the data is synced before the
    // rename so the new name does not appear ahead of its contents.
    ok = ok && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
    // close() stands first so that it runs even after a failure.
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(tmp.c_str());
    return ok;
}

}  // namespace sprig
