// The user-default store as the disk hands it back: torn by a crash of another program, edited
// by hand, or filled with junk. Any file must load (as what it holds, or as empty with one log
// line, the file kept aside whole), and what the game then writes must read back after a flush,
// whatever else the file held.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "FuzzSupport.h"
#include "sprig/Platform.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::scratchDir() + "/UserDefault.json";
    const std::string aside = path + ".damaged";
    std::filesystem::remove(aside);
    FUZZ_CHECK(fuzz::writeFile(path, data, size));
    sprig::UserDefault& store = sprig::UserDefault::instance();
    store.setFile(path);
    // A file the store could not use is kept, byte for byte.
    if (std::filesystem::exists(aside)) {
        std::ifstream in(aside, std::ios::binary);
        const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        FUZZ_CHECK(kept == std::string(reinterpret_cast<const char*>(data), size));
    }

    // The keys the game reads, and one of the file's own choosing.
    (void)store.integerForKey("IsSeTLanguageManually", 0);
    (void)store.integerForKey("LanguageTag", 0);
    (void)store.stringForKey("LanguageTag", "none");
    const std::string wild(reinterpret_cast<const char*>(data), size < 16 ? size : 16);
    const int before = store.integerForKey(wild, 7);

    store.setIntegerForKey("LanguageTag", 8);
    store.setStringForKey("Name", "Mellow");
    // A file at the size cap may leave no room for the game's own keys; the write is then refused.
    const bool roomLeft = size + 64 <= sprig::UserDefault::kMaxFileBytes;
    FUZZ_CHECK(store.flush() || !roomLeft);
    if (!roomLeft) {
        store.clear();
        return 0;
    }
    store.setFile(path);
    FUZZ_CHECK(store.integerForKey("LanguageTag", 0) == 8);
    FUZZ_CHECK(store.stringForKey("Name") == "Mellow");
    // A key the file held survives the round trip unless it was one the game overwrote.
    if (wild != "LanguageTag" && wild != "Name" && wild.find('\0') == std::string::npos)
        FUZZ_CHECK(store.integerForKey(wild, 7) == before);
    store.clear();
    return 0;
}
