// Font rows of the asset table: files copied from the system's Debian font packages.
#pragma once

#include <string>
#include <vector>

namespace assetgen {

struct FontRow {
    const char* name;                  // file name in the asset folder
    std::vector<std::string> sources;  // first existing one is copied
};

const std::vector<FontRow>& fontTable();

}  // namespace assetgen
