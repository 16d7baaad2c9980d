// Asset lookup and the writable folder.
#pragma once
#include <string>

namespace sprig {

class FileUtils {
public:
    static FileUtils& instance();
    void setAssetRoot(std::string dir);
    const std::string& assetRoot() const { return m_assetRoot; }
    // Full path of an asset name; empty when no such file exists.
    std::string fullPath(const std::string& name) const;
    bool isFileExist(const std::string& path) const;
    // Per-user data folder, ending with '/'.
    void setWritablePath(std::string dir);
    const std::string& writablePath() const { return m_writable; }
    // Whole file; false when it cannot be read.
    bool readFile(const std::string& path, std::string& out) const;
    // Through a temporary file in the same folder and a rename; the old file survives a failure.
    bool writeFileAtomically(const std::string& path, const std::string& data) const;

private:
    std::string m_assetRoot;
    std::string m_writable;
};

}  // namespace sprig
