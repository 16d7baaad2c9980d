// A test's own asset folder and its event log: a fresh temporary folder as the asset root, every
// log line kept, and the root and log set back afterwards. Fixtures derive from it and call
// openFolder() in SetUp and closeFolder() last in TearDown.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "sprig/FileUtils.h"
#include "sprig/Log.h"

namespace sprig {

class AssetFolderTest : public ::testing::Test {
protected:
    // prefix names the folder (one a test binary, as CTest runs binaries side by side).
    void openFolder(const std::string& prefix) {
        dir = std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        oldRoot = FileUtils::instance().assetRoot();
        FileUtils::instance().setAssetRoot(dir.string());
        EventLog::instance().resetAssetReports();
        EventLog::instance().setSink([this](const std::string& l) { log.push_back(l); });
    }
    void closeFolder() {
        EventLog::instance().setSink(nullptr);
        EventLog::instance().resetAssetReports();
        FileUtils::instance().setAssetRoot(oldRoot);
        std::filesystem::remove_all(dir);
    }
    // How many log lines so far hold needle.
    int count(const std::string& needle) const {
        int n = 0;
        for (auto& l : log) n += l.find(needle) != std::string::npos;
        return n;
    }

    std::filesystem::path dir;
    std::string oldRoot;
    std::vector<std::string> log;
};

}  // namespace sprig
